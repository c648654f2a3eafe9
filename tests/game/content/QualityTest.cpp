// The quality the menu stores is applied by each level's quality component when the level
// starts: the platform's quality level, the frame rate, the camera's bloom and glow and the
// two groups of details; and the stored look sensitivity. Play scripts see only the groups and
// the stored values; this looks at the rest.
#include <gtest/gtest.h>

#include "framework/effects/BloomOptimized.h"
#include "framework/effects/ColorGlowFilter.h"
#include "framework/look/TouchLook.h"
#include "support/Game.h"

using contenttest::ContentRun;
using namespace engine;

namespace {

// What a level shows at one stored quality ("seting").
struct Applied {
    int level;  // the platform's quality level
    int frameRate;
    bool bloom;
    bool glow;  // where the camera carries the colour-glow filter
    bool ultra, high;
};

struct Component {
    const char* type;
    Applied low, ultra;  // "seting" 4 and 1
};

const Component kComponents[] = {
    {"GlobalSettingsL1", {0, 30, false, false, false, false}, {5, 60, false, false, true, true}},
    {"GlobalSettingsG", {0, 30, false, false, false, false}, {5, 60, true, false, true, true}},
    {"GlobalSettingsLL", {0, 30, false, false, false, false}, {5, 60, true, true, true, true}},
    {"GSDD", {0, 30, false, false, false, false}, {5, 60, true, true, true, true}},
};

const std::pair<const char*, const char*> kLevels[] = {
    {"Level1", "GlobalSettingsL1"},
    {"Level3-R", "GlobalSettingsG"},
    {"Level3", "GlobalSettingsLL"},
    {"Level4", "GlobalSettingsG"},
    {"Level5", "GlobalSettingsLL"},
    {"Level6", "GlobalSettingsG"},
    {"Level7", "GlobalSettingsLL"},
    {"Level8", "GlobalSettingsG"},
    {"Level9", "GlobalSettingsLL"},
    {"Level10", "GSDD"},
    {"Level11", "GSDD"},
};

const Component& Of(const std::string& type) {
    for (auto& c : kComponents)
        if (type == c.type) return c;
    throw std::runtime_error("no quality component " + type);
}

}  // namespace

TEST(ShippedLevels, ApplyTheStoredQualityWhenTheyStart) {
    for (auto& [level, type] : kLevels) {
        for (int seting : {4, 1}) {
            SCOPED_TRACE(std::string(level) + " at \"seting\" " + std::to_string(seting));
            const Applied& want = seting == 4 ? Of(type).low : Of(type).ultra;
            ContentRun run;
            run.prefs().SetInt("seting", seting);
            ASSERT_TRUE(run.Boot(level));
            run.Tick();
            EXPECT_NE(run.Require("Graphics").GetComponentByName(type), nullptr) << type;
            EXPECT_EQ(QualitySettings::GetQualityLevel(), want.level);
            EXPECT_EQ(Application::targetFrameRate(), want.frameRate);
            GameObject& camera = run.Require("PlayerCamera");
            // Level 6 opens through its intro camera; the player's view is the main one after.
            if (std::string(level) == "Level6") run.RunFor(18);
            EXPECT_EQ(Camera::main(), camera.GetComponent<Camera>());
            auto* bloom = camera.GetComponent<framework::BloomOptimized>();
            ASSERT_NE(bloom, nullptr);
            EXPECT_EQ(bloom->enabled(), want.bloom);
            if (auto* glow = camera.GetComponent<framework::ColorGlowFilter>()) {
                EXPECT_EQ(glow->enabled(), want.glow);
            } else {
                EXPECT_FALSE(want.glow);
            }
            EXPECT_EQ(run.Require("UltraDetails").activeSelf(), want.ultra);
            EXPECT_EQ(run.Require("HighDetails").activeSelf(), want.high);
            EXPECT_EQ(run.errors(), 0u);
        }
    }
}

// With no quality stored the level keeps what its scene sets: effects off, the High details
// shown, the Ultra ones hidden.
TEST(ShippedLevels, KeepTheirOwnLookWithoutAStoredQuality) {
    for (auto& [level, type] : kLevels) {
        SCOPED_TRACE(level);
        ContentRun run;
        ASSERT_TRUE(run.Boot(level));
        run.Tick();
        GameObject& camera = run.Require("PlayerCamera");
        EXPECT_FALSE(camera.GetComponent<framework::BloomOptimized>()->enabled());
        EXPECT_FALSE(run.Require("UltraDetails").activeSelf());
        EXPECT_TRUE(run.Require("HighDetails").activeSelf());
    }
}

// The look sensitivity chosen in the menu ("Sen") reaches the player's touch-look control.
TEST(ShippedLevels, ApplyTheStoredLookSensitivityToThePlayer) {
    struct Case {
        int sen;
        float horizontal, vertical;
    };
    const Case cases[] = {{0, 0.43f, 0.33f}, {1, 0.3f, 0.25f}, {2, 0.53f, 0.4f}, {3, 0.63f, 0.43f}};
    for (auto& [level, type] : kLevels) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(level) + " at \"Sen\" " + std::to_string(c.sen));
            ContentRun run;
            run.prefs().SetInt("Sen", c.sen);
            ASSERT_TRUE(run.Boot(level));
            run.Tick();
            auto* look = run.Require("Player").GetComponentInChildren<framework::TouchLook>(true);
            ASSERT_NE(look, nullptr);
            EXPECT_FLOAT_EQ(look->horizontalSensitivity, c.horizontal);
            EXPECT_FLOAT_EQ(look->verticalSensitivity, c.vertical);
        }
    }
}
