#include <gtest/gtest.h>

#include "PlayerRig.h"
#include "framework/player/WeaponHandler.h"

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

// A weapon handler on the weapon camera with a torch (1) and a knife (2): what shows through a
// switch, and what an item finds of it.
TEST_F(WeaponSwitch, TheHandlerShowsTheWeaponInHandAndPutsItAwayFirst) {
    GameObject& hand = r.w.Create("WeaponCamera");
    hand.transform().SetParent(&r.player.transform());
    GameObject& torch = r.w.Create("Torch");
    GameObject& knife = r.w.Create("Knife");
    torch.transform().SetParent(&hand.transform());
    knife.transform().SetParent(&hand.transform());
    WeaponHandler& weapons = hand.Add<WeaponHandler>();
    weapons.weapons = {&torch, &knife};
    r.w.Tick();
    EXPECT_EQ(r.events.weaponHandler(), &weapons);
    EXPECT_FALSE(torch.activeSelf());  // weapon 0: empty hands
    EXPECT_FALSE(knife.activeSelf());
    struct Step {
        int ask;  // the weapon asked for; -1: nothing asked, time only goes on
        double after;
        bool torch, knife;
        int current;
    };
    const Step steps[] = {
        {1, 0.35, true, false, 1},
        {2, 0.1, false, false, 1},  // the torch is put away at once, the knife not yet out
        {-1, 0.3, false, true, 2},
        {0, 0.35, false, false, 0},
    };
    for (const Step& s : steps) {
        if (s.ask >= 0) r.events.SwitchWeapon(s.ask);
        r.w.RunFor(s.after);
        EXPECT_EQ(torch.activeSelf(), s.torch) << "asked " << s.ask;
        EXPECT_EQ(knife.activeSelf(), s.knife) << "asked " << s.ask;
        EXPECT_EQ(r.events.currentWeapon(), s.current) << "asked " << s.ask;
    }
    // An index the handler has no weapon for is refused: nothing put away, nothing started.
    r.events.SwitchWeapon(1);
    r.w.RunFor(0.35);
    r.events.SwitchWeapon(3);
    EXPECT_FALSE(r.events.switchingWeapon());
    EXPECT_TRUE(torch.activeSelf());
    EXPECT_EQ(r.w.log().ErrorCount(), 1u);
    // An interactable's set-up finds the handler with the rest of the player.
    GameObject& item = r.w.Create("Photo");
    Interactable& photo = item.Add<Interactable>();
    r.w.Tick();
    EXPECT_EQ(photo.weaponHandler.get(), &weapons);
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
