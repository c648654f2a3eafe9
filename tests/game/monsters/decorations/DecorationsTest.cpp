// Health, regeneration and the monsters' animation link.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Assets.h"
#include "game/monsters/decorations/Destructable.h"
#include "game/monsters/decorations/MonsterAnimatorController.h"
#include "support/Game.h"

using namespace engine;
using Decorations::Destructable;
using Decorations::MonsterAnimatorController;
using Decorations::Regenerator;

namespace {

// Holds one object with a Destructable and records what its events report. Members initialise in
// declaration order, so the world must stay above the object made in it, and the object above the
// component added to it.
struct Health : ::testing::Test {
    sensortest::Registered registered;
    test::TestWorld w;
    GameObject& go = w.Create("Crate");
    Destructable& d = go.Add<Destructable>();
    std::vector<std::pair<float, Vec3>> damaged, destroyed;
    int respawned = 0;
    // The listeners only append or count, so a test that runs several cases on the same object has
    // to clear the lists itself between them.
    void SetUp() override {
        d.onDamage.AddListener([this](float a, Vec3 p) { damaged.push_back({a, p}); });
        d.onDestroyed.AddListener([this](float a, Vec3 p) { destroyed.push_back({a, p}); });
        d.onRespawn.AddListener([this] { ++respawned; });
    }
};

}  // namespace

TEST_F(Health, HitsLowerThePercentageAndTheLastOneDestroys) {
    struct Case {
        float maxHealth;
        std::vector<float> hits;
        float percent;
        size_t damageEvents;
        size_t destroyedEvents;
    };
    // Hits are in health units and are turned into a share of maxHealth: two hits of 50 on 200
    // cost 25 per cent each and leave 50. A hit of 99.995 on 100 leaves 0.005, which already
    // counts as destroyed, so the following hit of 1 changes nothing.
    const Case cases[] = {
        {100, {25}, 75, 1, 0},
        {200, {50, 50}, 50, 2, 0},
        {100, {150}, 0, 1, 1},              // more than is left: exactly 0, both raised once
        {100, {100, 10, 10}, 0, 1, 1},      // hits on a destroyed object raise nothing
        {100, {99.995f, 1}, 0.005f, 1, 1},  // at or below 0.01 per cent counts as destroyed
        {100, {-50}, 100, 1, 0},            // healing hits are kept within 100 per cent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxHealth << " first hit " << c.hits[0]);
        d.maxHealth = c.maxHealth;
        // The cases share one component, and an earlier case may have left it destroyed, a state
        // in which hits are ignored.
        d.currentHealthPercent = 100;
        damaged.clear();
        destroyed.clear();
        for (float h : c.hits) d.GetDamage(h, {1, 2, 3});
        EXPECT_NEAR(d.currentHealthPercent, c.percent, 1e-3f);
        EXPECT_EQ(damaged.size(), c.damageEvents);
        EXPECT_EQ(destroyed.size(), c.destroyedEvents);
        EXPECT_EQ(d.IsDestroyed(), c.destroyedEvents == 1);
        if (!destroyed.empty()) {
            EXPECT_EQ(destroyed[0].second, (Vec3{1, 2, 3}));
            // The destroying hit reports the same amount to both events. It is the last damage
            // entry because later hits add none.
            EXPECT_FLOAT_EQ(destroyed[0].first, damaged.back().first);
        }
    }
}

TEST_F(Health, TheAmountIsReadAndWrittenThroughThePercentage) {
    d.maxHealth = 40;
    d.SetHealthAmount(10);
    EXPECT_FLOAT_EQ(d.currentHealthPercent, 25);
    EXPECT_FLOAT_EQ(d.HealthAmount(), 10);
    // 100 out of 40 would be 250 per cent, so the write is capped at 100; the negative amount
    // below stops at 0.
    d.SetHealthAmount(100);
    EXPECT_FLOAT_EQ(d.currentHealthPercent, 100);
    d.SetHealthAmount(-5);
    EXPECT_FLOAT_EQ(d.currentHealthPercent, 0);
    // Restore refills from zero and raises the respawn event. The count of 1 also shows that the
    // earlier writes raised none.
    d.Restore();
    EXPECT_FLOAT_EQ(d.HealthAmount(), 40);
    EXPECT_EQ(respawned, 1);
    EXPECT_TRUE(damaged.empty());
}

TEST_F(Health, RegenerationHealsOverTimeButNeverRevives) {
    struct Case {
        float start;  // health amount, out of 100
        float amount;
        double seconds;
        float expected;
    };
    // The amount is health per second: 50 plus 1 for 2 seconds gives 52, while 99.5 stops at the
    // maximum of 100. An object at 0 stays there.
    const Case cases[] = {{50, 1, 2, 52}, {99.5f, 1, 2, 100}, {0, 1, 2, 0}, {10, 5, 1, 15}};
    auto& regen = go.Add<Regenerator>();
    // Nothing assigns this reference here; the regenerator finds the Destructable on its own
    // object.
    EXPECT_EQ(regen.destructable.get(), &d);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        regen.amount = c.amount;
        // Writing the amount lifts the object off the 0 left by the third case, so the fourth can
        // heal from 10 to 15.
        d.SetHealthAmount(c.start);
        w.RunFor(c.seconds);
        EXPECT_NEAR(d.HealthAmount(), c.expected, 0.05f);
    }
    EXPECT_TRUE(damaged.empty());  // regeneration raises nothing
    EXPECT_EQ(respawned, 0);
}

TEST(MonsterAnimatorControllerTest, TheVelocityParameterCarriesTheSpeedTheObjectMoved) {
    sensortest::RegisterClasses();
    test::TestWorld w;
    auto j = nlohmann::json::parse(R"({"name":"monster",
      "parameters":[{"name":"Velocity","type":"float"}],
      "layers":[{"name":"Base Layer","default":"Idle","states":[{"name":"Idle","length":1}]}]})");
    auto& db = w.app().Get<AssetDatabase>();
    auto owned = AnimatorController::FromJson(j, db);
    // The raw pointer is taken before the move below, which leaves the unique owner empty.
    AnimatorController* controller = owned.get();
    db.Add("controllers", std::move(owned));
    auto& go = w.Create("Monster");
    auto& body = w.Create("Body");
    // The animator sits on a child while the link is on the parent, so the link has to search
    // below its own object.
    body.transform().SetParent(&go.transform());
    auto& animator = body.Add<Animator>();
    animator.controller = controller;
    auto& link = go.Add<MonsterAnimatorController>();
    w.Tick();
    EXPECT_EQ(link.animator.get(), &animator);
    // Pushed 2 m/s along x by game code, whatever moves it.
    for (int i = 0; i < 30; ++i) {
        // Each step covers 2 times the frame length, so distance over frame time is 2 whatever
        // that length is.
        go.transform().SetPosition(go.transform().position() + Vec3{2 * float(test::kFrame), 0, 0});
        w.Tick();
    }
    EXPECT_NEAR(animator.GetFloat("Velocity"), 2, 0.05f);
    EXPECT_EQ(link.previousPosition, go.transform().position());
    // With the object at rest, the position no longer differs from the stored one and the speed
    // drops to 0.
    w.Tick(3);
    EXPECT_NEAR(animator.GetFloat("Velocity"), 0, 1e-4f);
    // A switched-off controller is left alone.
    animator.SetEnabled(false);
    // A jump of 1 within a single frame would give a clearly non-zero speed if it were still
    // passed on.
    go.transform().SetPosition(go.transform().position() + Vec3{1, 0, 0});
    w.Tick();
    EXPECT_NEAR(animator.GetFloat("Velocity"), 0, 1e-4f);
}
