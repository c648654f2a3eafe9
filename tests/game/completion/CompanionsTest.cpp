/*
 * Exercises the small level-end and monster-gate components on objects made in code, with no scene
 * file and no application run. A test builds its world, wires the component's fields by hand, sets
 * it off through a trigger, a message or an activation, then reads active flags, enabled cameras,
 * playing sounds or the trace. Objects that must begin hidden are switched off before the
 * component is set off, so a change seen afterwards comes from the component.
 */
#include <gtest/gtest.h>

#include "game/flow/LeWin2.h"
#include "game/flow/LevelWinIIDoor.h"
#include "game/flow/MonstrDead.h"
#include "game/flow/MonstrEND.h"
#include "support/Game.h"

using namespace engine;

namespace {

struct MonsterGate {
    // Must stay the first member: the references below are initialised from it in declaration
    // order, and it has to outlive them.
    test::TestWorld w = completiontest::CodeWorld();
    GameObject& onl = w.Create("onl");
    GameObject& offl = w.Create("offl");
    GameObject& gate = w.Create("Gate");
    game::MonstrDead& dead = gate.AddComponent<game::MonstrDead>();
    MonsterGate() {
        onl.SetActive(false);
        gate.AddComponent<BoxCollider>().isTrigger = true;
        dead.onl = &onl;
        dead.offl = &offl;
    }
    Collider& Body(const char* name, const char* tag) {
        auto& go = w.Create(name);
        go.tag = tag;
        return go.AddComponent<CapsuleCollider>();
    }
    // Delivers the trigger message straight to the gate, so the bodies need neither positions nor
    // a physics step.
    void Enter(Collider& c) { w.world().SendTrigger(gate, 0, c); }
};

}  // namespace

TEST(MonstrDead, ThePlayerEnteringDoesNothing) {
    MonsterGate g;
    g.Enter(g.Body("Player", "Player"));
    g.Enter(g.Body("Crate", "Untagged"));
    g.w.Tick();
    EXPECT_FALSE(g.dead.triggerEnter);
    EXPECT_FALSE(g.onl.activeSelf());
    EXPECT_TRUE(g.offl.activeSelf());
    EXPECT_FALSE(g.gate.destroying());
}

TEST(MonstrDead, OnlyTheFirstMonsterSwapsTheObjectsAndTheGateGoes) {
    MonsterGate g;
    // A Ref, because the gate is destroyed during the test: it turns false once the object is
    // gone, while the plain reference g.gate could no longer be used.
    Ref<GameObject> gate = &g.gate;
    g.Enter(g.Body("Monster", "Monstr"));
    EXPECT_TRUE(g.dead.triggerEnter);
    EXPECT_TRUE(g.onl.activeSelf());
    EXPECT_FALSE(g.offl.activeSelf());
    // A second monster in the same frame, before the gate is gone, finds it spent.
    g.onl.SetActive(false);
    g.offl.SetActive(true);
    g.Enter(g.Body("Monster2", "Monstr"));
    EXPECT_FALSE(g.onl.activeSelf());
    EXPECT_TRUE(g.offl.activeSelf());
    // The destruction completes with the frame, which is why the second monster could still reach
    // the gate above.
    g.w.Tick();
    EXPECT_FALSE(gate);
}

TEST(MonstrDead, ReachesTheGateWhileTheComponentIsDisabled) {
    // Trigger messages reach disabled behaviours too.
    MonsterGate g;
    g.dead.SetEnabled(false);
    g.Enter(g.Body("Monster", "Monstr"));
    EXPECT_TRUE(g.onl.activeSelf());
}

TEST(MonstrEND, ShowsTheEndWhenItsObjectIsSwitchedOn) {
    test::TestWorld w = completiontest::CodeWorld();
    auto& end = w.Create("ENDGame");
    end.SetActive(false);
    auto& host = w.Create("MonstrEND");
    host.SetActive(false);
    // Added while the host is off, so nothing of the component can start until the activation
    // below.
    host.AddComponent<game::MonstrEND>().ENDGame = &end;
    w.Tick(10);
    EXPECT_FALSE(end.activeSelf());
    host.SetActive(true);
    w.Tick();
    EXPECT_TRUE(end.activeSelf());
}

TEST(LeWin2, PicapHandsTheViewToTheOutro) {
    test::TestWorld w = completiontest::CodeWorld();
    auto& m = w.Create("LeWin2").Add<game::LeWin2>();
    m.PlayerCamera = &w.Create("PlayerCamera").Add<Camera>();
    auto off = [&](const char* n) {
        auto& go = w.Create(n);
        go.SetActive(false);
        return &go;
    };
    m.Freez = off("Freez");
    m.LevelWin = off("LevelWin");
    m.Intro = off("Intro");
    m.CameraStop = off("CameraStop");
    m.DoorCol = &w.Create("DoorCol");
    w.Tick();
    m.gameObject().SendMessage("Picap");
    EXPECT_FALSE(m.DoorCol->activeSelf());
    EXPECT_TRUE(m.Freez->activeSelf());
    EXPECT_TRUE(m.CameraStop->activeSelf());
    EXPECT_FALSE(m.PlayerCamera->enabled());
    EXPECT_TRUE(m.Intro->activeSelf());
    EXPECT_TRUE(m.LevelWin->activeSelf());
    EXPECT_TRUE(w.trace().Has("camera-off", "PlayerCamera"));
}

TEST(LevelWinIIDoor, DoorWinRemovesTheDoorAndPlaysElisOnce) {
    test::TestWorld w = completiontest::CodeWorld();
    auto& m = w.Create("Exit").Add<game::LevelWinIIDoor>();
    m.DoorClose = &w.Create("DoorClose");
    m.ElisSaund1 = &w.Create("Elis").Add<AudioSource>();
    AudioClip clip;
    clip.name = "elis";
    // Two seconds long, so the one-shot is still playing when it is counted right after the
    // message.
    clip.length = 2;
    m.ElisSound = &clip;
    w.Tick();
    m.gameObject().SendMessage("DoorWin");
    EXPECT_FALSE(m.DoorClose->activeSelf());
    EXPECT_EQ(m.ElisSaund1->oneShotsPlaying(), 1);
    int played = 0;
    // The trace also keeps sounds that have ended, so a repeated play would show here; each match
    // adds 1.
    for (auto& e : w.trace().OfKind("sound-played")) played += e.subject == "Elis";
    EXPECT_EQ(played, 1);
}
