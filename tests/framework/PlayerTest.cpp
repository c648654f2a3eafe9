#include <gtest/gtest.h>

#include "PlayerRig.h"

using namespace fwtest;

namespace {
// A weapon-switch listener: counts the end notifications it is called with by name.
class SwitchListener : public Behaviour {
  public:
    int ended = 0;
    void OnStop_SetWeapon() { ++ended; }
    static void Describe(ClassBuilder<SwitchListener>& c) {
        c.method("OnStop_SetWeapon", &SwitchListener::OnStop_SetWeapon);
    }
};

// Writes down, every Update, whether "Attack" went down; presses it itself on one frame.
class AttackProbe : public Behaviour {
  public:
    PlayerEventHandler* player = nullptr;
    int pressOnFrame = -1;
    std::vector<bool> seen;
    void Update() {
        if (Time::frameCount() == pressOnFrame) player->PressButton("Attack");
        seen.push_back(player->ButtonDown("Attack"));
    }
};
}  // namespace

class WeaponSwitch : public ::testing::Test {
  protected:
    WeaponSwitch() { Registry().Register<SwitchListener>("Test.SwitchListener"); }
    Rig r;
    SwitchListener& a = r.w.Create("Lamp").Add<SwitchListener>();
    SwitchListener& b = r.w.Create("Book").Add<SwitchListener>();
    SwitchListener& stranger = r.w.Create("Chair").Add<SwitchListener>();
};

TEST_F(WeaponSwitch, EndsAfterItsTimeAndTellsEveryRegisteredListenerOnce) {
    r.events.weaponSwitchTime = 0.3f;
    r.events.RegisterListener(a.gameObject());
    r.events.RegisterListener(b.gameObject());
    r.events.RegisterListener(a.gameObject());  // counts once
    EXPECT_EQ(r.events.listenerCount(), 2u);
    r.events.SwitchWeapon(2);
    r.w.RunFor(0.25);
    EXPECT_TRUE(r.events.switchingWeapon());
    EXPECT_EQ(r.events.currentWeapon(), 0);
    EXPECT_EQ(a.ended + b.ended, 0);
    r.w.RunFor(0.1);
    EXPECT_FALSE(r.events.switchingWeapon());
    EXPECT_EQ(r.events.currentWeapon(), 2);
    EXPECT_EQ(a.ended, 1);
    EXPECT_EQ(b.ended, 1);
    EXPECT_EQ(stranger.ended, 0);
    EXPECT_EQ(r.Trace("weapon-switch"), std::vector<std::string>{"Player"});
}

TEST_F(WeaponSwitch, ANewRequestReplacesTheRunningOneAndGoneListenersDropOut) {
    r.events.RegisterListener(a.gameObject());
    r.events.RegisterListener(b.gameObject());
    r.events.UnregisterListener(b.gameObject());
    r.events.RegisterListener(stranger.gameObject());
    Destroy(stranger.gameObject());
    r.events.SwitchWeapon(1);
    r.w.Tick();
    r.events.SwitchWeapon(0);
    r.w.RunFor(1);
    EXPECT_EQ(r.events.currentWeapon(), 0);
    EXPECT_EQ(a.ended, 1);
    EXPECT_EQ(b.ended, 0);
    EXPECT_EQ(r.events.listenerCount(), 1u);
}

TEST_F(WeaponSwitch, ANegativeIndexIsRefusedWithAnError) {
    r.events.SwitchWeapon(-1);
    EXPECT_FALSE(r.events.switchingWeapon());
    EXPECT_EQ(r.w.log().ErrorCount(), 1u);
}

struct AttackCase {
    const char* title;
    bool byKey;
};
class AttackButton : public ::testing::TestWithParam<AttackCase> {};

TEST_P(AttackButton, IsDownOnlyInTheFrameItWentDown) {
    Rig r;
    r.in().SetAxes({AxisDef{"Attack", {KeyCode::Mouse0}, {}}});
    auto& probe = r.w.Create("Probe").Add<AttackProbe>();
    probe.player = &r.events;
    r.w.Tick(2);
    if (GetParam().byKey) {
        InputEvent e{InputEvent::Kind::MouseDown};
        r.in().Queue(e);
    } else {
        probe.pressOnFrame = Time::frameCount() + 1;
    }
    r.w.Tick(3);  // held down (the key) for all three frames
    EXPECT_EQ(probe.seen, (std::vector<bool>{false, false, true, false, false}));
}

INSTANTIATE_TEST_SUITE_P(Sources, AttackButton,
                         ::testing::Values(AttackCase{"Key", true}, AttackCase{"Pressed", false}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST(PlayerState, DeadFollowsTheDamageHandlerAndLookDirectionTheCamera) {
    Rig r;
    EXPECT_FALSE(r.events.dead());
    auto& health = r.player.Add<DamageHandler>();
    health.Damage(0.5f);
    EXPECT_FALSE(r.events.dead());
    health.Damage(0.5f);
    EXPECT_TRUE(r.events.dead());
    r.camera.pitchDownLimit = 90;
    r.eye.transform().SetLocalRotation(Quat::Euler(90, 0, 0));
    r.camera.Awake();  // takes up the new pitch
    r.w.Tick();
    const Vec3 d = r.events.lookDirection();
    EXPECT_NEAR(d.y, -1, 1e-4);
    EXPECT_EQ(r.events.velocity().magnitude(), 0.f);
}
