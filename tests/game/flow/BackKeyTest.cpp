/*
 * Drives the components that answer the Escape and Menu keys, first in small worlds built in code
 * and then on shipped scenes. Key events are queued on the input state and take effect when a
 * frame is ticked, so the tests press first, tick next and read the result last. Listeners report
 * into a list owned by the fixture, which shows who was called, how often and in which order.
 * Escape acts once per press, while Menu acts again in each frame it is held.
 */
#include <gtest/gtest.h>

#include "game/flow/BackKey.h"
#include "game/flow/Ex.h"
#include "support/Game.h"

using namespace engine;

namespace {

// The engine constructs the listeners, so they reach the fixture's list through this pointer. It
// must be set before a broadcast arrives and is cleared in TearDown, because the list dies with
// the fixture.
std::vector<std::string>* g_heard = nullptr;

// Answers the broadcasts of the back key.
class BackKeyListener : public Behaviour {
  public:
    void Pause() { g_heard->push_back(gameObject().name + ".Pause"); }
    void Resume() { g_heard->push_back(gameObject().name + ".Resume"); }
    static void Describe(ClassBuilder<BackKeyListener>& c) {
        c.method("Pause", &BackKeyListener::Pause).method("Resume", &BackKeyListener::Resume);
    }
};

void Press(test::TestWorld& w, KeyCode k, bool down) {
    InputEvent e{down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp};
    e.key = k;
    w.app().Get<engine::InputState>().Queue(e);
}

class BackHard : public ::testing::Test {
  protected:
    void SetUp() override {
        g_heard = &heard;
        auto& a = w.Create("Menu");
        a.Add<BackKeyListener>();
        auto& b = w.Create("Hud");
        b.Add<BackKeyListener>();
        back = &w.Create("BackKey").Add<game::BackHardAndroid>();
        back->Target = &a;
        back->TargetMessage = "Pause";
        back->Target1 = &b;
        back->TargetMessage1 = "Resume";
        // Lets the new objects go through their first frame before a test queues a key.
        w.Tick();
    }
    void TearDown() override { g_heard = nullptr; }
    std::vector<std::string> heard;
    test::TestWorld w = flowtest::CodeWorld();
    game::BackHardAndroid* back = nullptr;
};

}  // namespace

TEST_F(BackHard, EscapeBroadcastsBothMessagesInOrderOnce) {
    Press(w, KeyCode::Escape, true);
    w.Tick(3);  // escape counts in the frame it goes down only
    EXPECT_EQ(heard, (std::vector<std::string>{"Menu.Pause", "Hud.Resume"}));
}

TEST_F(BackHard, HeldMenuKeyRepeatsEveryFrame) {
    Press(w, KeyCode::Menu, true);
    w.Tick(3);
    Press(w, KeyCode::Menu, false);
    w.Tick(2);
    // Three held frames with two messages each give 6 entries, 3 of them "Hud.Resume". The release
    // is queued ahead of the last two ticks, so those add nothing.
    EXPECT_EQ(heard.size(), 6u);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Hud.Resume"), 3);
}

TEST_F(BackHard, EmptyMessagesReachNobodyQuietly) {
    back->TargetMessage.clear();
    back->TargetMessage1.clear();
    Press(w, KeyCode::Escape, true);
    w.Tick();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(w.log().ErrorCount(), 0u);
}

TEST(BackKey, HeldMenuKeyAsksForTheExitPromptEveryFrame) {
    // No content: each request is refused and logged, which counts them.
    test::TestWorld w = flowtest::CodeWorld();
    w.Create("BackKey").Add<game::ExitAndroidGame>();
    w.Tick();
    Press(w, KeyCode::Menu, true);
    w.Tick(4);
    Press(w, KeyCode::Menu, false);
    w.Tick(3);
    EXPECT_EQ(w.log().Count("Scene 'ExitA'"), 4u);
}

namespace {
struct BackCase {
    const char* scene;
    KeyCode key;
    const char* next;
};

class BackKeyScenes : public ::testing::TestWithParam<BackCase> {};
}  // namespace

TEST_P(BackKeyScenes, LoadsItsSceneAtTheEndOfTheFrame) {
    auto c = GetParam();
    flowtest::GameRun run;
    ASSERT_TRUE(run.Boot(c.scene));
    run.Tick();
    run.Key(c.key, true);
    // This one tick both delivers the key and completes the switch, so the next scene is already
    // active when it returns.
    run.Tick();
    EXPECT_EQ(run.scene(), c.next);
}

INSTANTIATE_TEST_SUITE_P(Menus, BackKeyScenes,
                         ::testing::Values(BackCase{"MainMenu", KeyCode::Escape, "ExitA"},
                                           BackCase{"MainMenu", KeyCode::Menu, "ExitA"},
                                           BackCase{"ExitA", KeyCode::Escape, "MainMenu"}));

TEST(Ex, ExiteGShowsSuda) {
    test::TestWorld w = flowtest::CodeWorld();
    auto& suda = w.Create("Suda");
    suda.SetActive(false);
    auto& ex = w.Create("Exit").Add<game::Ex>();
    ex.Suda = &suda;
    w.Tick();
    EXPECT_FALSE(suda.activeSelf());
    // The message runs during the call, so the object is active without another tick.
    ex.gameObject().SendMessage("ExiteG");
    EXPECT_TRUE(suda.activeSelf());
}
