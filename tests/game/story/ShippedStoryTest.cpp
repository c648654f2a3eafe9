// The story as shipped: each level's story zone calls its event once when the player walks in,
// and the story scenes lead on as the game goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Game.h"

using contenttest::ContentRun;

namespace {

struct ZoneCase {
    const char* level;
    const char* zone;
    double after;  // seconds from walking in to the check
    std::vector<std::pair<const char*, bool>> expect;
};

TEST(ShippedStory, EachStoryZoneCallsItsEventOnceWhenThePlayerWalksIn) {
    const std::vector<ZoneCase> cases = {
        {"Level3-R", "AlmaZone", 0, {{"AlmaAppears", true}}},
        {"Level3",
         "IntroZoneL3",
         0,
         {{"IntroL3", true}, {"OldPhotoL3", false}, {"MonsterTargetL3A", true}}},
        {"Level4", "AlmaZoneL4", 0, {{"AlmaAppearsL4", true}, {"AlmaHeartL4", true}}},
        {"Level5", "AlmaZoneL5", 0, {{"AlmaWalkL5", true}}},
        {"Level5", "PictureZoneL5", 0, {{"PictureStartL5", false}, {"PictureDoneL5", true}}},
        {"Level5", "CubeZoneL5", 0.6, {{"CubeL5", false}, {"PictureBurningL5", true}}},
        {"Level6", "DialogZoneL6", 0.6, {{"DialogL6", true}, {"DialogCameraL6", true}}},
        {"Level8", "CupboardZoneL8", 0, {{"CupboardBoardL8", false}}},
        {"Level11", "PhotoZoneL11", 0.6, {{"PhotoL11", false}, {"PhotoBurntL11", true}}},
    };
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.zone);
        ContentRun run;
        ASSERT_TRUE(run.Boot(c.level));
        run.Tick();
        for (auto& [name, on] : c.expect)
            if (run.Object(name)) {
                EXPECT_NE(run.Require(name).activeInHierarchy(), on) << name;
            }
        run.MovePlayerInto(c.zone);
        run.RunFor(c.after);
        for (auto& [name, on] : c.expect)
            EXPECT_EQ(run.Require(name).activeInHierarchy(), on) << name;
        EXPECT_FALSE(run.Require(c.zone).activeSelf()) << "a zone is used once";
        EXPECT_EQ(run.errors(), 0u);
    }
}

// A death while level 6's opening has the controls switched off still ends in the death scene.
TEST(ShippedStory, ADeathDuringLevel6sOpeningEndsInTheDeathScene) {
    ContentRun run;
    ASSERT_TRUE(run.Boot("Level6"));
    run.RunFor(2);
    ASSERT_FALSE(run.Require("Panelroot").activeSelf());
    run.Require("Player").SendMessage("Damage", engine::Value(2.0f),
                                      engine::SendMessageOptions::RequireReceiver);
    ASSERT_TRUE(run.RunUntilSceneChanges(4));
    EXPECT_EQ(run.scene(), "Dead");
    EXPECT_EQ(run.errors(), 0u);
}

}  // namespace
