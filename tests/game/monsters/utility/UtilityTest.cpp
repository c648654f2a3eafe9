// Trigger relays, the delayed invoker, the start message and the damage volumes, in physics
// worlds of one fixed step per frame.
#include <gtest/gtest.h>

#include "framework/damage/DamageHandler.h"
#include "framework/effects/VideoTapeFilter.h"
#include "game/monsters/utility/Relays.h"
#include "game/monsters/utility/TriggerDamage.h"
#include "support/Game.h"
#include "support/Scenes.h"

using namespace engine;

namespace {

// With one physics step per frame, a number of ticks is also a number of steps, which the damage
// counts rely on. `registered` is declared before `w` because members are built in that order, so
// it exists before the world does.
struct Volumes : ::testing::Test {
    sensortest::Registered registered;
    test::TestWorld w{phystest::OneStepPerFrame()};

    // The box is centred on {0, 1, 0}, the very spot to which Enter moves a walker. Parked walkers
    // stand at x 10, well clear of its 2-unit width.
    GameObject& Volume(const std::string& name) {
        return phystest::Box(w, name, {0, 1, 0}, {2, 2, 2}, true);
    }
    // Something that walks (sets off triggers), outside the volume at first.
    GameObject& Walker(const std::string& name, const std::string& tag, int layer = 0) {
        auto& go = w.Create(name);
        go.tag = tag;
        go.layer = layer;
        // Moved before the body is added, so that the walker does not begin at the origin, in
        // reach of the volume, and set it off early.
        go.transform().SetPosition({10, 1, 0});
        sensortest::Body(go);
        return go;
    }
    void Enter(GameObject& go) {
        go.transform().SetPosition({0, 1, 0});
        w.Tick(2);
    }
    void Leave(GameObject& go) {
        go.transform().SetPosition({10, 1, 0});
        w.Tick(2);
    }
};

// The listeners capture `this`, so a Counts must stay where it is for as long as the relay can
// still call it.
struct Counts {
    int enter = 0, stay = 0, exit = 0;
    template <class R>
    void Listen(R& relay) {
        relay.onEnter.AddListener([this](Collider*) { ++enter; });
        relay.onStay.AddListener([this](Collider*) { ++stay; });
        relay.onExit.AddListener([this](Collider*) { ++exit; });
    }
};

// Takes one walker in and out of a volume carrying relay R and returns what was forwarded. The two
// frames before Enter pass with the walker outside, so the enter that is counted comes from the
// move.
template <class R>
Counts RunRelay(Volumes& v, const std::string& tag) {
    auto& volume = v.Volume("Volume");
    Counts counts;
    counts.Listen(volume.Add<R>());
    auto& walker = v.Walker("Walker", tag);
    v.w.Tick(2);
    v.Enter(walker);
    v.w.Tick(3);
    v.Leave(walker);
    // The volume goes before the function returns: its relay holds listeners that point at the
    // local `counts`. The frame after it lets both removals take effect before the next case puts
    // a new volume in the same place.
    v.w.world().Destroy(volume);
    v.w.world().Destroy(walker);
    v.w.Tick();
    return counts;
}

}  // namespace

TEST_F(Volumes, RelaysForwardOnlyTheirTag) {
    struct Case {
        const char* relay;
        std::string tag;
        bool forwarded;
    };
    using Run = Counts (*)(Volumes&, const std::string&);
    // Picks the template instance for a relay's name. A name that matches none of the three tests
    // falls through to PlayerCameraTOFF, so a misspelt table entry would run that relay.
    auto runner = [](const std::string& relay) -> Run {
        if (relay == "Trigger") return &RunRelay<Utility::Trigger>;
        if (relay == "PlayerTrigger") return &RunRelay<Utility::PlayerTrigger>;
        if (relay == "PlayerCameraT") return &RunRelay<Utility::PlayerCameraT>;
        return &RunRelay<Utility::PlayerCameraTOFF>;
    };
    const Case cases[] = {
        {"Trigger", "Monstr", true},
        {"Trigger", "Untagged", true},
        {"PlayerTrigger", "Player", true},
        {"PlayerTrigger", "Monstr", false},
        {"PlayerCameraT", "CameraT", true},
        {"PlayerCameraT", "Player", false},
        {"PlayerCameraTOFF", "CameraTOFF", true},
        {"PlayerCameraTOFF", "CameraT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.relay) + " with " + c.tag);
        Counts n = runner(c.relay)(*this, c.tag);
        EXPECT_EQ(n.enter, c.forwarded ? 1 : 0);
        EXPECT_EQ(n.exit, c.forwarded ? 1 : 0);
        if (c.forwarded) {
            // A lower bound, since the frames inside Enter and Leave may add stays to the three
            // ticks between them.
            EXPECT_GE(n.stay, 3);
        } else {
            EXPECT_EQ(n.stay, 0);
        }
    }
}

// Two calls at the same moment give two separate raises, so a second Invoke neither replaces nor
// restarts the first. The checks at 0.4 and 0.6 seconds lie on either side of the 0.5 delay.
TEST_F(Volumes, DelayedInvokerRaisesOncePerInvokeAfterItsDelay) {
    auto& go = w.Create("Invoker");
    auto& inv = go.Add<DelayedInvoker>();
    std::vector<double> raised;
    inv.events.AddListener([&] { raised.push_back(w.time()); });
    inv.SetDelay(0.5f);
    double start = w.time();
    inv.Invoke();
    inv.Invoke();
    w.RunFor(0.4);
    EXPECT_TRUE(raised.empty());
    w.RunFor(0.2);
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_NEAR(raised[0] - start, 0.5, 0.03);
}

// A DelayedInvoker serves as the receiver because its DoInvoke raises `events` at once, which
// makes an arriving message countable.
TEST_F(Volumes, TargetMSendsItsMessageWhenItStarts) {
    auto& target = w.Create("Target");
    auto& receiver = target.Add<DelayedInvoker>();
    int raised = 0;
    receiver.events.AddListener([&] { ++raised; });
    struct Case {
        std::string message;
        int calls;
    };
    // Of the three messages, just DoInvoke reaches the receiver; the other two raise nothing and
    // log no error. Earlier senders stay in the world, so the exact counts also show that they do
    // not send again.
    for (const Case& c : {Case{"DoInvoke", 1}, Case{"", 0}, Case{"Nothing", 0}}) {
        SCOPED_TRACE(c.message);
        raised = 0;
        auto& go = w.Create("Sender");
        auto& m = go.Add<TargetM>();
        m.Target = &target;
        m.TargetMessage = c.message;
        EXPECT_EQ(raised, 0);  // not before it starts
        w.Tick();
        EXPECT_EQ(raised, c.calls);
        w.Tick();
        EXPECT_EQ(raised, c.calls);  // once
        EXPECT_EQ(w.log().ErrorCount(), 0u);
    }
}

// Both damage components go through the same cases, since they share the rule for layers.
TEST_F(Volumes, DamageVolumesHurtPerStepAndSpareTheIgnoredLayers) {
    struct Case {
        const char* name;
        int layer;
        uint32_t ignoreMask;
        bool hurt;
    };
    // A layer is spared when its bit is set in the mask: 1u << 9 covers layer 9, while 1u << 8
    // covers layer 8 and leaves 9 to be hurt. Layer 31 is the exception, hurt even with all 32
    // bits set.
    const Case cases[] = {
        {"default layer, empty mask", 0, 0, true},
        {"its layer ignored", 9, 1u << 9, false},
        {"another layer ignored", 9, 1u << 8, true},
        {"layer 31 is never in the mask", 31, 0xFFFFFFFFu, true},
    };
    for (bool first : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (first ? " Trigger_Damage" : " Trigger_Damage1"));
            auto& volume = Volume("Pain");
            if (first) {
                auto& td = volume.Add<Trigger_Damage>();
                // Without variation the damage stays at the fixed 0.01 that the listener below
                // compares with.
                td.VaryDamage = false;
                td.ignoreMask = c.ignoreMask;
            } else {
                // Trigger_Damage1 also switches a camera filter and a heartbeat object, so it is
                // given both, although this test checks just the damage.
                auto& cam = w.Create("Camera");
                cam.Add<framework::VideoTapeFilter>().SetEnabled(false);
                auto& heart = w.Create("Serdce");
                heart.SetActive(false);
                auto& td = volume.Add<Trigger_Damage1>();
                td.VaryDamage = false;
                td.ignoreMask = c.ignoreMask;
                td.PlayerCamera = &cam;
                td.Serdce = &heart;
            }
            auto& player = Walker("Player", "Player", c.layer);
            auto& health = player.Add<framework::DamageHandler>();
            // At 0.01 a hit, the dozen or so steps spent inside come nowhere near using this up.
            health.health = 1;
            int hits = 0;
            health.OnDamage.AddListener([&](float a) {
                ++hits;
                EXPECT_FLOAT_EQ(a, 0.01f);
            });
            w.Tick(2);
            // Moved by hand, since Enter would run two frames and this count starts after one.
            // That first step may hurt more than once, hence the loose bound on `afterEnter`; the
            // ten steps after it must give exactly ten hits.
            player.transform().SetPosition({0, 1, 0});
            w.Tick(1);
            int afterEnter = hits;
            w.Tick(10);
            if (c.hurt) {
                EXPECT_GE(afterEnter, 1);
                EXPECT_EQ(hits - afterEnter, 10);  // one per physics step while inside
            } else {
                EXPECT_EQ(hits, 0);
            }
            Leave(player);
            // Counted after Leave, whose own frames may still bring a last hit.
            int out = hits;
            w.Tick(5);
            EXPECT_EQ(hits, out);
            // Clears the case's objects, as a leftover volume would hurt the next player at the
            // same spot. It also removes the health whose listener refers to this case's `hits`.
            for (auto* o : w.world().Objects())
                if (o->name != "Floor") w.world().Destroy(*o);
            w.Tick();
        }
    }
}

TEST_F(Volumes, Trigger_Damage1SwitchesTheFilterAndHeartbeatForThePlayer) {
    auto& cam = w.Create("Camera");
    auto& filter = cam.Add<framework::VideoTapeFilter>();
    filter.SetEnabled(false);
    auto& heart = w.Create("Serdce");
    heart.SetActive(false);
    auto& volume = Volume("Pain");
    auto& td = volume.Add<Trigger_Damage1>();
    td.PlayerCamera = &cam;
    td.Serdce = &heart;
    auto& monster = Walker("Monster", "Monstr");
    auto& player = Walker("Player", "Player");
    w.Tick(2);
    // The monster stays inside while the player enters, so that its leaving later happens with the
    // player still in the volume.
    Enter(monster);  // not the player: nothing switched on
    EXPECT_FALSE(filter.enabled());
    EXPECT_FALSE(heart.activeSelf());
    Enter(player);
    EXPECT_TRUE(filter.enabled());
    EXPECT_TRUE(heart.activeSelf());
    // VaryDamage keeps its default here, so the check is for the range and not for one value.
    EXPECT_GE(td.Damage, td.DamageLow);
    EXPECT_LE(td.Damage, td.DamageHigh);
    // Any collider leaving switches both off, though the player is still inside.
    Leave(monster);
    EXPECT_FALSE(filter.enabled());
    EXPECT_FALSE(heart.activeSelf());
}

TEST_F(Volumes, Trigger_DamagePlaysAPainSoundPerContactOnlyWithSounds) {
    for (bool sounds : {false, true}) {
        SCOPED_TRACE(sounds);
        auto& volume = Volume("Pain");
        auto& source = volume.Add<AudioSource>();
        auto& td = volume.Add<Trigger_Damage>();
        if (sounds) td.m_DamageSounds = {&test::AddClip(w.app(), "ouch")};
        auto& player = Walker("Player", "Player");
        auto& health = player.Add<framework::DamageHandler>();
        health.health = 1;
        w.Tick(2);
        // The trace keeps the entries of the round before, so sounds are counted as a difference.
        int before = test::CountOf(w.trace(), "sound-played", "Pain");
        player.transform().SetPosition({0, 1, 0});
        // Six frames are six steps; asking for five sounds allows one step for the contact to
        // begin.
        w.Tick(6);
        int played = test::CountOf(w.trace(), "sound-played", "Pain") - before;
        EXPECT_LT(health.health, 1);
        if (sounds) {
            EXPECT_GE(played, 5);
            EXPECT_GE(source.pitch, 1);
            EXPECT_LE(source.pitch, 1.5f);
        } else {
            EXPECT_EQ(played, 0);
        }
        EXPECT_GE(td.Damage, td.DamageLow);
        EXPECT_LE(td.Damage, td.DamageHigh);
        w.world().Destroy(volume);
        w.world().Destroy(player);
        w.Tick();
    }
}
