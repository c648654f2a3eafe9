/*
 * Checks the full-screen fade, whose opacity, direction and speed are static and so shared by all
 * instances and carried from scene to scene. Creating a world or a run registers the game's
 * classes, which resets those values; tests therefore set them after that point. Each overlay pass
 * moves the opacity by direction times speed times frame time, and a frame has two passes plus one
 * per input event. The expected numbers all follow from that count.
 */
#include <gtest/gtest.h>

#include "game/flow/shared/FadeInOut.h"
#include "support/Game.h"

using namespace engine;
using flowtest::kFrame;
using game::FadeInOut;

namespace {

// The fade in a world of its own, past its first frame (so Start has covered the screen).
struct FadeWorld {
    // Must stay declared above the fade, whose initializer creates an object in this world.
    test::TestWorld w = flowtest::CodeWorld();
    FadeInOut& fade = w.Create("Fade").Add<FadeInOut>();
    FadeWorld() { w.Tick(); }

    // Queues n presses of different keys, counting up from A. They are consumed by the next tick,
    // where each one adds an overlay pass.
    void PressKeys(int n) {
        for (int i = 0; i < n; ++i) {
            InputEvent e{InputEvent::Kind::KeyDown};
            e.key = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i);
            w.app().Get<engine::InputState>().Queue(e);
        }
    }
};

// Another overlay, drawn at the default depth.
class FadeTestHud : public Behaviour {
  public:
    Texture icon;
    void OnGUI() {
        icon.name = "icon";
        GUI::SetDepth(0);
        GUI::DrawTexture(Rect(0, 0, 10, 10), &icon);
    }
};

}  // namespace

TEST(FadeInOut, SharedValuesStartFreshForEveryApplication) {
    {
        FadeWorld f;
        FadeInOut::Darken(0.9f);
        FadeInOut::alpha = 0.25f;
    }
    // Building the second world is what resets the values changed above; the end of the first
    // world is not relied on.
    test::TestWorld fresh = flowtest::CodeWorld();
    EXPECT_FLOAT_EQ(FadeInOut::fadeSpeed, 0.3f);
    EXPECT_FLOAT_EQ(FadeInOut::alpha, 1.0f);
    EXPECT_EQ(FadeInOut::fadeDir, -1);
}

TEST(FadeInOut, StartCoversTheScreenAndLightensAtTheSpeedLeftBehind) {
    test::TestWorld w = flowtest::CodeWorld();
    // Has to follow the creation of the world, which would otherwise reset the speed to 0.3.
    FadeInOut::Darken(0.5f);
    FadeInOut::alpha = 0.2f;
    w.Create("Fade").Add<FadeInOut>();
    w.Tick();
    EXPECT_EQ(FadeInOut::fadeDir, -1);
    EXPECT_FLOAT_EQ(FadeInOut::fadeSpeed, 0.5f);
    // Covered at Start, then the frame's two overlay passes.
    EXPECT_NEAR(FadeInOut::alpha, 1 - 2 * 0.5 * kFrame, 1e-5);
}

// The fade moves on every overlay pass: layout, one per input event, repaint.
namespace {
class FadePasses : public ::testing::TestWithParam<int> {};
}  // namespace

TEST_P(FadePasses, EachPassAdvancesTheOpacity) {
    int events = GetParam();
    FadeWorld f;
    FadeInOut::alpha = 0;
    FadeInOut::Darken(0.5f);
    f.PressKeys(events);
    f.w.Tick();
    EXPECT_EQ(f.w.app().Get<engine::GuiState>().passesThisFrame, 2 + events);
    // With 3 events there are 5 passes, so the opacity reaches 5 * 0.5 / 60, about 0.0417.
    EXPECT_NEAR(FadeInOut::alpha, (2 + events) * 0.5 * kFrame, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(InputEvents, FadePasses, ::testing::Values(0, 1, 3));

namespace {
// At speed 100 a single pass would move the opacity by about 1.67, more than its whole range. At
// speed 10 the step is about 0.17, so starting at 0.99 overshoots 1 at once and must be cut back.
struct ClampCase {
    int dir;
    float speed;
    float startAlpha;
    float endAlpha;
};

class FadeClamp : public ::testing::TestWithParam<ClampCase> {};
}  // namespace

TEST_P(FadeClamp, OpacityStaysWithinZeroAndOne) {
    auto c = GetParam();
    FadeWorld f;
    FadeInOut::alpha = c.startAlpha;
    FadeInOut::fadeDir = c.dir;
    FadeInOut::fadeSpeed = c.speed;
    // The bounds are checked after each frame, so an overshoot that later comes back would still
    // fail.
    for (int i = 0; i < 30; ++i) {
        f.w.Tick();
        ASSERT_GE(FadeInOut::alpha, 0.f);
        ASSERT_LE(FadeInOut::alpha, 1.f);
    }
    EXPECT_FLOAT_EQ(FadeInOut::alpha, c.endAlpha);
}

INSTANTIATE_TEST_SUITE_P(Cases, FadeClamp,
                         ::testing::Values(ClampCase{1, 100, 0.5f, 1}, ClampCase{-1, 100, 0.5f, 0},
                                           ClampCase{1, 10, 0.99f, 1}, ClampCase{-1, 10, 0.01f, 0},
                                           // A negative speed runs the other way and clamps too.
                                           ClampCase{1, -50, 0.5f, 0}));

TEST(FadeInOut, DrawsItsTextureOverTheWholeScreenAtItsDepth) {
    FadeWorld f;
    Texture black;
    black.name = "black";
    f.fade.fadeOutTexture = &black;
    f.fade.drawDepth = -1000;
    f.w.Create("Hud").Add<FadeTestHud>();  // drawn after the fade in the pass, at depth 0
    FadeInOut::alpha = 0.6f;
    FadeInOut::Darken(0.3f);
    f.w.Tick();
    auto& draws = f.w.app().Get<engine::GuiState>().frameDraws;
    // The frame runs two overlay passes, yet each of the two components is listed with one draw.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws.front().texture, "icon");
    const GuiDraw& front = draws.back();  // lower depth is drawn last, in front
    EXPECT_EQ(front.texture, "black");
    EXPECT_EQ(front.depth, -1000);
    EXPECT_EQ(front.rect, Rect(0, 0, static_cast<float>(Screen::width()),
                               static_cast<float>(Screen::height())));
    // Only the alpha carries the fade; the colour stays white so that the texture keeps its own.
    EXPECT_NEAR(front.color.a, FadeInOut::alpha, 1e-6);
    EXPECT_EQ(front.color.r, 1.f);
    EXPECT_EQ(front.color.g, 1.f);
    EXPECT_EQ(front.color.b, 1.f);
}

TEST(FadeInOut, FadeInAndFadeOutSetTheDirectionOnly) {
    FadeWorld f;
    // A speed that differs from the default 0.3 shows that the two messages leave it alone, unlike
    // Darken and Lighten, which take a speed.
    FadeInOut::fadeSpeed = 0.7f;
    f.fade.gameObject().SendMessage("fadeOut");
    EXPECT_EQ(FadeInOut::fadeDir, 1);
    f.fade.gameObject().SendMessage("fadeIn");
    EXPECT_EQ(FadeInOut::fadeDir, -1);
    EXPECT_FLOAT_EQ(FadeInOut::fadeSpeed, 0.7f);
}

TEST(FadeInOut, TracesEachChangeOfDirectionOrSpeedOnce) {
    FadeWorld f;
    // Drops what the first frame recorded, so the count below covers only the three changes.
    f.w.trace().Clear();
    FadeInOut::Darken(0.5f);
    f.w.Tick(3);
    // The direction stays the same here and only the speed changes, which is still worth a record.
    // The Lighten call below does the reverse, keeping 0.6 and turning the direction.
    FadeInOut::Darken(0.6f);
    f.w.Tick(3);
    FadeInOut::Lighten(0.6f);
    f.w.Tick(3);
    auto fades = f.w.trace().OfKind("fade");
    ASSERT_EQ(fades.size(), 3u);
    EXPECT_EQ(fades[0].subject, "darken");
    EXPECT_EQ(fades[0].detail, "speed 0.5");
    EXPECT_EQ(fades[1].subject, "darken");
    EXPECT_EQ(fades[1].detail, "speed 0.6");
    EXPECT_EQ(fades[2].subject, "lighten");
}

// A scene opens covered and lightens at the speed the previous scene darkened at.
namespace {
class FadeAcrossScenes : public ::testing::TestWithParam<float> {};
}  // namespace

TEST_P(FadeAcrossScenes, NextSceneLightensAtTheSpeedLeftBehind) {
    float speed = GetParam();
    flowtest::GameRun run;
    ASSERT_TRUE(run.Boot("Dead2"));
    run.RunFor(0.5);
    FadeInOut::Darken(speed);
    SceneManager::LoadScene("Dead");
    // The load completes at the end of this frame, so the values are still those of the old scene
    // until the next tick.
    run.Tick();
    ASSERT_EQ(run.scene(), "Dead");
    run.Tick();  // the new scene's fade starts
    EXPECT_EQ(FadeInOut::fadeDir, -1);
    EXPECT_FLOAT_EQ(FadeInOut::fadeSpeed, speed);
    // At speed 0.3 the two passes of the first frame leave 1 - 2 * 0.3 / 60 = 0.99.
    EXPECT_NEAR(FadeInOut::alpha, 1 - 2 * speed * kFrame, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Speeds, FadeAcrossScenes, ::testing::Values(0.3f, 0.5f));
