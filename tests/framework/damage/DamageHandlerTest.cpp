/*
 * Pins down how hits turn into lost health, damage events and a single death. The rig puts a
 * handler on a player object and records both of its events through listeners. Hits come in two
 * ways, as a "Damage" message carrying just a number or as a direct call with amount, source and
 * kind, and the tests expect both to obey the same rules. Health starts at 1, so amounts read as
 * fractions of a full life. The last test follows the death event on to another object through a
 * stored call.
 */
#include <gtest/gtest.h>

#include "framework/damage/DamageHandler.h"
#include "framework/damage/ObjectSwitch.h"
#include "support/Framework.h"

using namespace engine;
using framework::DamageData;
using framework::DamageHandler;
using framework::DamageKind;

namespace {

struct Victim {
    test::TestWorld w = test::FrameworkWorld();
    GameObject& player = w.Create("Player");
    DamageHandler& handler = player.AddComponent<DamageHandler>();
    int deaths = 0;
    std::vector<float> hits;
    // The listeners capture `this`, so a Victim must not be copied or moved once it is built.
    Victim() {
        handler.OnDeath.AddListener([this] { ++deaths; });
        handler.OnDamage.AddListener([this](float a) { hits.push_back(a); });
    }
    void Broadcast(float amount) {
        player.SendMessage("Damage", amount, SendMessageOptions::DontRequireReceiver);
    }
};

}  // namespace

TEST(DamageHandler, StartsAtFullHealth) {
    Victim v;
    EXPECT_FLOAT_EQ(v.handler.health, 1);
    EXPECT_FALSE(v.handler.IsDead());
}

TEST(DamageHandler, RunningOutOfHealthRaisesDeathOnce) {
    Victim v;
    v.Broadcast(0.4f);
    v.Broadcast(0.4f);
    // 1 - 0.4 - 0.4 leaves 0.2, compared with a tolerance because 0.4 has no exact binary form.
    EXPECT_NEAR(v.handler.health, 0.2f, 1e-6);
    EXPECT_EQ(v.deaths, 0);
    // Overshoots the remaining 0.2 by 0.1; health is expected to stop at 0, not go below.
    v.Broadcast(0.3f);
    EXPECT_EQ(v.deaths, 1);
    EXPECT_FLOAT_EQ(v.handler.health, 0);
    EXPECT_TRUE(v.handler.IsDead());
    // Tries both ways of dealing damage on the dead player. Neither may add a hit or a second
    // death.
    v.Broadcast(0.3f);
    v.handler.ApplyDamage({1, nullptr, DamageKind::Melee});
    EXPECT_EQ(v.deaths, 1);
    EXPECT_EQ(v.hits.size(), 3u) << "a dead player takes no more hits";
    EXPECT_FLOAT_EQ(v.handler.health, 0);
}

TEST(DamageHandler, ExactlyTheRemainingHealthKills) {
    Victim v;
    // 0.25 is exact in binary, so the subtraction gives exactly 0 and the test sits right on the
    // boundary.
    v.handler.health = 0.25f;
    v.Broadcast(0.25f);
    EXPECT_EQ(v.deaths, 1);
}

TEST(DamageHandler, AHitDealtByADamageListenerStillKillsOnce) {
    // A pain effect that hurts again while the first hit is being reported.
    Victim v;
    // Set before the inner broadcast, so the listener answers just once instead of calling itself
    // again and again. The inner 0.5 arrives while the outer 0.5 is still being reported, and
    // together they use up the full health; only one of the two may raise the death.
    bool echoed = false;
    v.handler.OnDamage.AddListener([&](float) {
        if (!echoed) {
            echoed = true;
            v.Broadcast(0.5f);
        }
    });
    v.Broadcast(0.5f);
    EXPECT_FLOAT_EQ(v.handler.health, 0);
    EXPECT_EQ(v.deaths, 1);
}

TEST(DamageHandler, VolumeSizedHitsAddUpToDeath) {
    // Damage volumes deal a hundredth or less per physics step.
    Victim v;
    int steps = 0;
    // The cap on steps ends the loop if the death never comes, so a failure is reported instead of
    // hanging.
    while (v.deaths == 0 && steps < 1000) {
        v.Broadcast(0.01f);
        ++steps;
    }
    EXPECT_EQ(v.deaths, 1);
    // On paper 100 hits of 0.01 make 1, but rounding may leave a sliver of health that takes one
    // hit more.
    EXPECT_GE(steps, 100);
    EXPECT_LE(steps, 101);
}

TEST(DamageHandler, RecordsTheLastHitWithItsSourceAndKind) {
    Victim v;
    auto& monster = v.w.Create("Monster");
    v.handler.ApplyDamage({0.1f, &monster.transform(), DamageKind::Unspecified});
    EXPECT_FLOAT_EQ(v.handler.lastDamage.amount, 0.1f);
    EXPECT_EQ(v.handler.lastDamage.source.get(), &monster.transform());
    // The message carries no source, so the record must drop the monster left by the hit before
    // it.
    v.Broadcast(0.2f);
    EXPECT_FLOAT_EQ(v.handler.lastDamage.amount, 0.2f);
    EXPECT_FALSE(v.handler.lastDamage.source) << "a message comes from nobody in particular";
    EXPECT_EQ(v.handler.lastDamage.kind, DamageKind::Unspecified);
    EXPECT_EQ((std::vector<float>{0.1f, 0.2f}), v.hits);
    EXPECT_NEAR(v.handler.health, 0.7f, 1e-6);
}

TEST(DamageHandler, NoHarmWhileSwitchedOffOrFromNonPositiveAmounts) {
    Victim v;
    v.handler.SetEnabled(false);
    // Five times the full health, so a handler that ignored being switched off would die here.
    v.Broadcast(5);
    v.handler.SetEnabled(true);
    // Zero and negative amounts must neither count as hits nor heal, and health stays exactly 1.
    v.Broadcast(0);
    v.Broadcast(-1);
    EXPECT_FLOAT_EQ(v.handler.health, 1);
    EXPECT_TRUE(v.hits.empty());
    EXPECT_EQ(v.deaths, 0);
}

TEST(DamageHandler, AnswersTheDamageMessageWithAnIntegerAmountToo) {
    Victim v;
    // The argument is an int where the other tests send a float; it has to arrive as 1.0 and take
    // all the health at once.
    v.player.SendMessage("Damage", 1, SendMessageOptions::RequireReceiver);
    EXPECT_EQ(v.deaths, 1);
    EXPECT_EQ(v.w.log().ErrorCount(), 0u);
}

TEST(DamageHandler, ABroadcastFromADamageVolumeReachesAHandlerOnAChild) {
    Victim v;
    auto& root = v.w.Create("PlayerRoot");
    // The handler now sits one level below the object that gets the broadcast.
    v.player.transform().SetParent(&root.transform());
    root.BroadcastMessage("Damage", 2.f, SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(v.deaths, 1);
}

TEST(ObjectSwitch, SwitchesItsOwnObjectFromAnEventList) {
    Victim v;
    auto& dead = v.w.Create("DeadLevel");
    dead.AddComponent<framework::ObjectSwitch>();
    // The switch sits on the object it switches, so the call has to reach a component whose object
    // is inactive.
    dead.SetActive(false);
    PersistentCall call;
    call.target = &dead;
    call.component = "ObjectSwitch";
    call.method = "SwitchOn";
    v.handler.OnDeath.persistent.push_back(call);
    // The first hit leaves 0.5 and raises no death, so the object must still be off; the second
    // brings health to 0 and runs the stored call.
    v.Broadcast(0.5f);
    EXPECT_FALSE(dead.activeSelf());
    v.Broadcast(0.5f);
    EXPECT_TRUE(dead.activeSelf());
    dead.SendMessage("SwitchOff");
    EXPECT_FALSE(dead.activeSelf());
    EXPECT_EQ(v.w.log().ErrorCount(), 0u);
}
