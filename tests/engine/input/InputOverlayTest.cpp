/*
 * Checks how queued input reaches game code: a touch as OnMouseDown on the collider under the
 * pointer, mouse events as extra OnGUI passes, keys through polling in Update. Each test builds
 * its own TestWorld, queues events on its InputState and then ticks, since an event takes effect
 * in the tick after it is queued. The small behaviours only count or record their calls, and the
 * tests compare those records.
 */
#include <gtest/gtest.h>

#include "support/World.h"

using namespace engine;

namespace {
class OverlayTappable : public Behaviour {
  public:
    int downs = 0;
    void OnMouseDown() { ++downs; }
};

class Overlay : public Behaviour {
  public:
    std::vector<EventType> passes;
    // Notes the pass before drawing, so passes that record no draw still show up in the list. The
    // depth is set ahead of the label because the test expects to find it on the recorded draw.
    void OnGUI() {
        passes.push_back(GUI::currentEvent().type);
        GUI::SetDepth(5);
        GUI::Label(Rect(0, 0, 10, 10), "hello");
    }
};

class Keys : public Behaviour {
  public:
    int downs = 0, held = 0;
    void Update() {
        // The bool results add as 0 or 1, so each counter is a number of frames.
        downs += Input::GetKeyDown(KeyCode::Escape);
        held += Input::GetKey(KeyCode::Menu);
    }
};

// A finger down in one frame and up in the next.
void PressAndLift(test::TestWorld& w, Vec3 at) {
    // Touches are given in screen coordinates, so a main camera must exist before this is called.
    Vec3 s = Camera::main()->WorldToScreenPoint(at);
    InputEvent e{InputEvent::Kind::Touch};
    e.position = {s.x, s.y};
    e.phase = TouchPhase::Began;
    w.app().Get<engine::InputState>().Queue(e);
    w.Tick();
    e.phase = TouchPhase::Ended;
    w.app().Get<engine::InputState>().Queue(e);
    w.Tick();
}
}  // namespace

TEST(Taps, ReachTheNearestColliderUnderThePointerEvenWhenDisabled) {
    test::TestWorld w;
    auto& cam = w.Create("Main Camera");
    cam.tag = "MainCamera";
    cam.Add<Camera>();
    auto& front = w.Create("Front");
    front.transform().SetLocalPosition({0, 0, 5});
    front.Add<BoxCollider>();
    auto& ft = front.Add<OverlayTappable>();
    ft.SetEnabled(false);  // taps reach disabled behaviours too
    auto& back = w.Create("Back");
    // On the same line from the camera as Front, so one tap lies over both and depth alone
    // decides.
    back.transform().SetLocalPosition({0, 0, 9});
    back.Add<BoxCollider>();
    auto& bt = back.Add<OverlayTappable>();
    auto& side = w.Create("Side");
    side.transform().SetLocalPosition({2, 1, 5});
    side.Add<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    auto& st = side.Add<OverlayTappable>();
    w.Tick();
    PressAndLift(w, {0, 0, 5});
    PressAndLift(w, {2, 1, 5});
    EXPECT_EQ(ft.downs, 1);
    EXPECT_EQ(bt.downs, 0);
    EXPECT_EQ(st.downs, 1);
    // A collider that is switched off is not hit: the tap falls through to what is behind.
    front.GetComponent<BoxCollider>()->SetEnabled(false);
    PressAndLift(w, {0, 0, 5});
    EXPECT_EQ(bt.downs, 1);
    EXPECT_TRUE(w.trace().Has("tap", "Back"));
}

TEST(Overlay, RunsALayoutPassOnePerInputEventAndARepaintEveryFrame) {
    test::TestWorld w;
    auto& o = w.Create("Hud").Add<Overlay>();
    w.Tick();
    o.passes.clear();
    w.Tick();
    EXPECT_EQ(o.passes, (std::vector<EventType>{EventType::Layout, EventType::Repaint}));
    InputEvent down{InputEvent::Kind::MouseDown};
    InputEvent up{InputEvent::Kind::MouseUp};
    // Both events go into one frame, yet each gets its own pass, in queue order.
    w.app().Get<engine::InputState>().Queue(down);
    w.app().Get<engine::InputState>().Queue(up);
    o.passes.clear();
    w.Tick();
    EXPECT_EQ(o.passes, (std::vector<EventType>{EventType::Layout, EventType::MouseDown,
                                                EventType::MouseUp, EventType::Repaint}));
    // Only the repaint pass records draws.
    ASSERT_EQ(w.app().Get<engine::GuiState>().frameDraws.size(), 1u);
    EXPECT_EQ(w.app().Get<engine::GuiState>().frameDraws[0].text, "hello");
    EXPECT_EQ(w.app().Get<engine::GuiState>().frameDraws[0].depth, 5);
}

TEST(Keys, DownCountsOnceAndHeldCountsEveryFrame) {
    test::TestWorld w;
    auto& k = w.Create("K").Add<Keys>();
    w.Tick();
    InputEvent esc{InputEvent::Kind::KeyDown};
    esc.key = KeyCode::Escape;
    InputEvent menu{InputEvent::Kind::KeyDown};
    menu.key = KeyCode::Menu;
    w.app().Get<engine::InputState>().Queue(esc);
    w.app().Get<engine::InputState>().Queue(menu);
    // Escape is not released either, but only the first of the four frames sees it go down. Menu
    // counts in all four.
    w.Tick(4);
    EXPECT_EQ(k.downs, 1);
    EXPECT_EQ(k.held, 4);
    InputEvent release{InputEvent::Kind::KeyUp};
    release.key = KeyCode::Menu;
    w.app().Get<engine::InputState>().Queue(release);
    // The release works from the first of these two frames, so held stays at 4.
    w.Tick(2);
    EXPECT_EQ(k.held, 4);
}

TEST(Keys, NamesRoundTrip) {
    for (const char* n : {"Escape", "Menu", "E", "Alpha1", "F5", "Space", "LeftArrow"}) {
        auto k = KeyCodeFromName(n);
        // Stops the test on an unknown name, as the next line dereferences the result.
        ASSERT_TRUE(k) << n;
        EXPECT_EQ(KeyCodeName(*k), n);
    }
    EXPECT_FALSE(KeyCodeFromName("Banana"));
}
