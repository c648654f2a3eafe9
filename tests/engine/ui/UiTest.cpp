/*
 * Checks the user interface from layout to taps: where elements land on the screen, how much of an
 * image is filled, which element a tap reaches, and how buttons, sliders and toggles react. Tables
 * of cases drive several tests through value-parameterised suites; others build a small canvas
 * step by step. The screen is measured from its bottom left with y upwards. Rectangles can be
 * asked for directly, while pointer input is queued and taken in by a tick, one event to a frame.
 * One JSON scene runs loading, layout, input and drawing together.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/UiSystem.h"
#include "support/World.h"

using namespace engine;

namespace {

// Layout is done in floats and scaled, so rectangles are compared to a thousandth of a pixel, not
// bit by bit.
void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
    EXPECT_NEAR(got.width, want.width, 1e-3);
    EXPECT_NEAR(got.height, want.height, 1e-3);
}

// A root canvas of reference 800 x 600 matched by width, and elements built under it.
struct UiFixture {
    // The world has to be declared before canvas, since the constructor's initialiser makes the
    // canvas object in it.
    test::TestWorld w;
    GameObject& canvas;

    UiFixture() : canvas(w.Create("Canvas")) {
        canvas.Add<Canvas>();
        // The screen size equals the reference, so the scale is 1 and canvas units are pixels
        // until a test resizes the screen.
        Screen::SetSize(800, 600);
    }
    // Makes a child with explicit layout. Its size is the parent's size times the anchor span,
    // plus sizeDelta; its pivot point then sits at the pivot's share of the anchor span, plus
    // anchoredPosition. With both anchors equal the span is zero, and sizeDelta is the plain size.
    RectTransform& Element(GameObject& parent, const std::string& name, Vec2 anchorMin,
                           Vec2 anchorMax, Vec2 pivot, Vec2 pos, Vec2 size) {
        auto& go = w.Create(name);
        go.transform().SetParent(&parent.transform(), false);
        auto& rt = go.Add<RectTransform>();
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.pivot = pivot;
        rt.anchoredPosition = pos;
        rt.sizeDelta = size;
        return rt;
    }
    // A centred box of `size` canvas units with an image, optionally a button.
    Image& Box(const std::string& name, Vec2 size, GameObject* parent = nullptr) {
        // Without a parent the box hangs under the canvas. On the 800 x 600 screen a size of 100 x
        // 100 then covers 350..450 by 250..350.
        auto& rt = Element(parent ? *parent : canvas, name, {0.5f, 0.5f}, {0.5f, 0.5f},
                           {0.5f, 0.5f}, {}, size);
        return rt.gameObject().Add<Image>();
    }
    // One event, one frame: the tick makes the UI handle this phase before the next is queued, so
    // a Tap takes two frames.
    void Pointer(TouchPhase phase, Vec2 at) {
        InputEvent e{InputEvent::Kind::Touch};
        e.position = at;
        e.phase = phase;
        w.app().Get<InputState>().Queue(e);
        w.Tick();
    }
    void Tap(Vec2 at) {
        Pointer(TouchPhase::Began, at);
        Pointer(TouchPhase::Ended, at);
    }
};

// ---------------------------------------------------------------- layout

struct RectCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    Rect at800x600;    // scale 1
    Rect at1600x1200;  // scale 2
};
// GoogleTest finds this by argument type and prints the name in its messages instead of the bytes
// of the struct.
void PrintTo(const RectCase& c, std::ostream* os) {
    *os << c.name;
}

class RectLayout : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectLayout, PlacesTheElementFromAnchorsPivotAndTheCanvasScale) {
    const RectCase& c = GetParam();
    UiFixture f;
    auto& rt = f.Element(f.canvas, "E", c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
    // The rectangle is optional, being empty outside a canvas, so it is tested before it is
    // dereferenced.
    ASSERT_TRUE(rt.screenRect());
    ExpectRect(*rt.screenRect(), c.at800x600);
    // No tick follows: the rectangle has to be right when it is next asked for, so a new screen
    // size shows at once.
    Screen::SetSize(1600, 1200);
    ExpectRect(*rt.screenRect(), c.at1600x1200);
    // The size in canvas units does not change with the screen.
    EXPECT_NEAR(rt.size().x, c.at800x600.width, 1e-3);
}

// Two rows traced at scale 1. Stretched with a margin: the width is 800 * 1 - 20 = 780, and the
// pivot in the middle, at 400, puts the left edge at 400 - 390 = 10. Pivot off centre: the pivot
// (0, 1) is the top left corner, so the box starts at x 400 and its bottom is at 300 - 50 = 250.
// At 1600 x 1200 each number doubles.
INSTANTIATE_TEST_SUITE_P(Ui, RectLayout,
                         ::testing::Values(RectCase{"centred",
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {0, 0},
                                                    {100, 50},
                                                    {350, 275, 100, 50},
                                                    {700, 550, 200, 100}},
                                           RectCase{"bottom left",
                                                    {0, 0},
                                                    {0, 0},
                                                    {0, 0},
                                                    {10, 20},
                                                    {100, 50},
                                                    {10, 20, 100, 50},
                                                    {20, 40, 200, 100}},
                                           RectCase{"top right",
                                                    {1, 1},
                                                    {1, 1},
                                                    {1, 1},
                                                    {-10, -10},
                                                    {100, 50},
                                                    {690, 540, 100, 50},
                                                    {1380, 1080, 200, 100}},
                                           RectCase{"stretched with a margin",
                                                    {0, 0},
                                                    {1, 1},
                                                    {.5f, .5f},
                                                    {0, 0},
                                                    {-20, -20},
                                                    {10, 10, 780, 580},
                                                    {20, 20, 1560, 1160}},
                                           RectCase{"stretched across the bottom",
                                                    {0, 0},
                                                    {1, 0},
                                                    {.5f, 0},
                                                    {0, 5},
                                                    {0, 40},
                                                    {0, 5, 800, 40},
                                                    {0, 10, 1600, 80}},
                                           RectCase{"pivot off centre",
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {0, 1},
                                                    {0, 0},
                                                    {100, 50},
                                                    {400, 250, 100, 50},
                                                    {800, 500, 200, 100}}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "top right" becomes top_right. The cast keeps negative
                             // char values away from isalnum, for which they are undefined.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(Ui, ChildrenArePlacedInTheirParentsRectangle) {
    UiFixture f;
    // Covers 100..300 by 100..200, the base for the numbers below; its right half is x 200..300.
    auto& parent = f.Element(f.canvas, "Panel", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    // The right half of the panel, and a point 10 units in from the panel's top left.
    auto& half = f.Element(parent.gameObject(), "Half", {.5f, 0}, {1, 1}, {.5f, .5f}, {}, {});
    // The dot hangs from the panel's top left, (100, 200), by its own top left: x is 100 + 10 =
    // 110, the top 200 - 10 = 190, and the bottom 190 - 4 = 186.
    auto& dot = f.Element(parent.gameObject(), "Dot", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {4, 4});
    // An object without a rect transform fills its parent.
    auto& plain = f.w.Create("Plain");
    plain.transform().SetParent(&parent.transform(), false);
    ExpectRect(*half.screenRect(), {200, 100, 100, 100});
    ExpectRect(*dot.screenRect(), {110, 186, 4, 4});
    ExpectRect(*ScreenRectOf(plain), {100, 100, 200, 100});
    Screen::SetSize(1600, 1200);
    ExpectRect(*half.screenRect(), {400, 200, 200, 200});
    ExpectRect(*dot.screenRect(), {220, 372, 8, 8});
    // Outside any canvas there is no screen rectangle.
    auto& loose = f.w.Create("Loose");
    EXPECT_FALSE(loose.Add<RectTransform>().screenRect());
}

struct ScaleCase {
    CanvasScaleMode mode;
    float match;
    int w, h;
    float scale;
};
class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScale, FollowsTheReferenceResolution) {
    const ScaleCase& c = GetParam();
    // A bare Canvas, without object or world, is enough: ScaleFor gets the screen size as
    // arguments.
    Canvas canvas;
    canvas.uiScaleMode = c.mode;
    // Set for each row, though only ConstantPixelSize uses it: the other rows would go wrong if it
    // entered their result.
    canvas.scaleFactor = 1.5f;
    canvas.referenceResolution = {800, 600};
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFor(static_cast<float>(c.w), static_cast<float>(c.h)), c.scale, 1e-4);
}

// For 1280 x 720 the width ratio is 1280 / 800 = 1.6 and the height ratio 720 / 600 = 1.2; match 0
// takes the first, 1 the second, and 0.5 gives sqrt(1.92), about 1.386. A constant pixel size
// ignores the screen and returns the factor 1.5.
INSTANTIATE_TEST_SUITE_P(
    Ui, CanvasScale,
    ::testing::Values(ScaleCase{CanvasScaleMode::ScaleWithScreenSize, 0, 800, 600, 1},
                      ScaleCase{CanvasScaleMode::ScaleWithScreenSize, 0, 1280, 720, 1.6f},
                      ScaleCase{CanvasScaleMode::ScaleWithScreenSize, 1, 1280, 720, 1.2f},
                      // Half way on a logarithmic scale: the geometric mean.
                      ScaleCase{CanvasScaleMode::ScaleWithScreenSize, .5f, 1280, 720,
                                std::sqrt(1.6f * 1.2f)},
                      ScaleCase{CanvasScaleMode::ConstantPixelSize, 0, 1280, 720, 1.5f}));

// ---------------------------------------------------------------- images

struct FillCase {
    float set, amount;
};
class FillAmount : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillAmount, IsClampedToZeroToOneAndSizesTheFilledPart) {
    const FillCase& c = GetParam();
    Image img;
    img.type = ImageType::Filled;
    // The setter clamps, so -0.5 is stored as 0 and 1.7 as 1; the rectangles below are reckoned
    // from the stored amount.
    img.SetFillAmount(c.set);
    EXPECT_FLOAT_EQ(img.fillAmount(), c.amount);
    Rect r{100, 50, 200, 40};
    img.fillMethod = FillMethod::Horizontal;
    // With amount 0.25 the left 200 * 0.25 = 50 units are filled, x 100..150; from the right it is
    // x 250..300, and vertically the lowest 40 * 0.25 = 10 units.
    ExpectRect(img.FilledRect(r), {100, 50, 200 * c.amount, 40});
    img.fillOrigin = 1;  // from the right
    ExpectRect(img.FilledRect(r), {300 - 200 * c.amount, 50, 200 * c.amount, 40});
    // The same image is changed step by step, so the origin has to go back to 0 for the vertical
    // check, which expects filling from the bottom.
    img.fillMethod = FillMethod::Vertical;
    img.fillOrigin = 0;
    ExpectRect(img.FilledRect(r), {100, 50, 200, 40 * c.amount});
    // Radial fills and simple images keep the whole rectangle.
    img.fillMethod = FillMethod::Radial360;
    ExpectRect(img.FilledRect(r), r);
    img.type = ImageType::Simple;
    img.fillMethod = FillMethod::Horizontal;
    ExpectRect(img.FilledRect(r), r);
}

INSTANTIATE_TEST_SUITE_P(Ui, FillAmount,
                         ::testing::Values(FillCase{-0.5f, 0}, FillCase{0, 0},
                                           FillCase{0.25f, 0.25f}, FillCase{1, 1},
                                           FillCase{1.7f, 1}));

// What a radial fill shows of a square of 100 (or a 200 x 100 rectangle), as the outline the
// front end draws: the pivot, where the fill starts on the edge, the corners it passes in turn,
// where it ends.
struct RadialCase {
    const char* name;
    FillMethod method;
    // What a number means depends on the method: 1 is the right side for Radial360 but the left
    // side for Radial180, and for Radial90 the numbers stand for corners, 0 the bottom left and 2
    // the top right.
    int origin;
    bool clockwise;
    float amount;
    Rect rect;
    std::vector<Vec2> shape;
};
void PrintTo(const RadialCase& c, std::ostream* os) {
    *os << c.name;
}
class RadialFill : public ::testing::TestWithParam<RadialCase> {};

TEST_P(RadialFill, OutlinesTheWedgeTurnedFromItsOrigin) {
    const RadialCase& c = GetParam();
    Image img;
    img.type = ImageType::Filled;
    img.fillMethod = c.method;
    img.fillOrigin = c.origin;
    img.fillClockwise = c.clockwise;
    img.SetFillAmount(c.amount);
    // An amount of 0 gives no points at all, not a pivot alone.
    std::vector<Vec2> got = img.FillShape(c.rect);
    ASSERT_EQ(got.size(), c.shape.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, c.shape[i].x, 1e-3) << "point " << i;
        EXPECT_NEAR(got[i].y, c.shape[i].y, 1e-3) << "point " << i;
    }
}

constexpr Rect kSquare{0, 0, 100, 100};
// Twice as wide as high, so that a mix-up of width and height shows: the bottom pivot is at (100,
// 0), the left one at (0, 50).
constexpr Rect kWide{0, 0, 200, 100};
// A quarter round from the bottom, clockwise: centre (50, 50), start (50, 0), the corner (0, 0),
// end at the middle of the left side, (0, 50). Amounts count against the method's own span, so
// half of a Radial90 is 45 degrees and ends in the far corner (100, 100). A whole round repeats
// its start as the last point, which closes the edge.
INSTANTIATE_TEST_SUITE_P(
    Ui, RadialFill,
    ::testing::Values(RadialCase{"Round_FromBottom_Clockwise_Quarter",
                                 FillMethod::Radial360,
                                 0,
                                 true,
                                 0.25f,
                                 kSquare,
                                 {{50, 50}, {50, 0}, {0, 0}, {0, 50}}},
                      RadialCase{"Round_FromBottom_Anticlockwise_Quarter",
                                 FillMethod::Radial360,
                                 0,
                                 false,
                                 0.25f,
                                 kSquare,
                                 {{50, 50}, {50, 0}, {100, 0}, {100, 50}}},
                      RadialCase{"Round_FromTop_Clockwise_Half",
                                 FillMethod::Radial360,
                                 2,
                                 true,
                                 0.5f,
                                 kSquare,
                                 {{50, 50}, {50, 100}, {100, 100}, {100, 0}, {50, 0}}},
                      RadialCase{
                          "Round_FromRight_Clockwise_Whole",
                          FillMethod::Radial360,
                          1,
                          true,
                          1,
                          kSquare,
                          {{50, 50}, {100, 50}, {100, 0}, {0, 0}, {0, 100}, {100, 100}, {100, 50}}},
                      RadialCase{"Round_Nothing", FillMethod::Radial360, 0, true, 0, kSquare, {}},
                      RadialCase{"Corner_BottomLeft_Clockwise_Half",
                                 FillMethod::Radial90,
                                 0,
                                 true,
                                 0.5f,
                                 kSquare,
                                 {{0, 0}, {0, 100}, {100, 100}}},
                      RadialCase{"Corner_TopRight_Anticlockwise_Whole",
                                 FillMethod::Radial90,
                                 2,
                                 false,
                                 1,
                                 kSquare,
                                 {{100, 100}, {0, 100}, {0, 0}, {100, 0}}},
                      RadialCase{"Edge_Bottom_Clockwise_Half",
                                 FillMethod::Radial180,
                                 0,
                                 true,
                                 0.5f,
                                 kWide,
                                 {{100, 0}, {0, 0}, {0, 100}, {100, 100}}},
                      RadialCase{"Edge_Left_Anticlockwise_Whole",
                                 FillMethod::Radial180,
                                 1,
                                 false,
                                 1,
                                 kWide,
                                 {{0, 50}, {0, 0}, {200, 0}, {200, 100}, {0, 100}}},
                      RadialCase{"Horizontal_IsItsRectangle",
                                 FillMethod::Horizontal,
                                 0,
                                 true,
                                 0.5f,
                                 kSquare,
                                 {{0, 0}, {50, 0}, {50, 100}, {0, 100}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Ui, TheDrawListCarriesARadialFillsOutline) {
    UiFixture f;
    Image& img = f.Box("Timer", {100, 100});
    img.type = ImageType::Filled;
    img.fillMethod = FillMethod::Radial360;
    img.fillOrigin = 2;
    img.SetFillAmount(0.5f);
    f.w.Tick();
    auto& ui = f.w.app().Get<UiSystem>();
    ui.Layout(f.w.world(), 800, 600);
    std::vector<UiDrawItem> list = ui.DrawList();
    ASSERT_EQ(list.size(), 1u);
    // Centred on the 800 x 600 screen: 350..450 by 250..350, half of it from the top clockwise.
    ExpectRect(list[0].rect, {350, 250, 100, 100});
    EXPECT_FLOAT_EQ(list[0].fill, 0.5f);
    // Centre, top, two corners on the right, bottom: (400, 300), (400, 350), (450, 350), (450,
    // 250), (400, 250). The rectangle above stays whole, since only the outline carries a radial
    // cut.
    ASSERT_EQ(list[0].shape.size(), 5u);
    EXPECT_NEAR(list[0].shape[1].y, 350, 1e-3);  // starts at the top
    EXPECT_NEAR(list[0].shape[2].x, 450, 1e-3);  // turns through the right
    EXPECT_NEAR(list[0].shape[4].y, 250, 1e-3);  // and ends at the bottom
}

// ---------------------------------------------------------------- taps

class WorldTapCounter : public Behaviour {
  public:
    int downs = 0;
    void OnMouseDown() { ++downs; }
};

// A world collider at the centre of the screen, behind a panel of the UI.
struct ShadowFixture : UiFixture {
    WorldTapCounter* world = nullptr;
    Image* panel = nullptr;
    // UiFixture's constructor has run before this one, so the world and the canvas are there.
    // Panel and collider both lie under (400, 300): the panel covers 300..500 by 200..400, and the
    // box stands on the axis the camera looks along.
    ShadowFixture() {
        auto& cam = w.Create("Main Camera");
        cam.tag = "MainCamera";
        cam.Add<Camera>();
        auto& box = w.Create("Box");
        box.transform().SetLocalPosition({0, 0, 5});
        box.Add<BoxCollider>();
        world = &box.Add<WorldTapCounter>();
        panel = &Box("Panel", {200, 200});
        w.Tick();
    }
};

struct ShadowCase {
    const char* name;
    // A plain function pointer: the lambdas in the table capture nothing and so convert to it.
    void (*change)(ShadowFixture&);
    int worldDowns;
};
void PrintTo(const ShadowCase& c, std::ostream* os) {
    *os << c.name;
}
class UiTapShadow : public ::testing::TestWithParam<ShadowCase> {};

TEST_P(UiTapShadow, TheUiTakesTheTapBeforeTheWorldUnlessItLetsItThrough) {
    const ShadowCase& c = GetParam();
    ShadowFixture f;
    // Changed after the fixture's first frame, so the tap also shows that a later change is
    // noticed.
    c.change(f);
    f.Tap({400, 300});
    EXPECT_EQ(f.world->downs, c.worldDowns);
    // The tap goes to exactly one side: the trace names either the panel or the box, never both.
    EXPECT_EQ(f.w.trace().Has("ui-tap", "Canvas/Panel"), c.worldDowns == 0);
    EXPECT_EQ(f.w.trace().Has("tap", "Box"), c.worldDowns == 1);
}

// The interactable flag governs clicking, not covering, so the second row still keeps the tap from
// the world. Switching off the image, its raycast flag, its object or the whole canvas lets the
// tap through.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiTapShadow,
    ::testing::Values(
        ShadowCase{"panel", [](ShadowFixture&) {}, 0},
        ShadowCase{
            "a button that is not interactable still covers",
            [](ShadowFixture& f) { f.panel->gameObject().Add<Button>().interactable = false; }, 0},
        ShadowCase{"panel disabled", [](ShadowFixture& f) { f.panel->SetEnabled(false); }, 1},
        ShadowCase{"not a raycast target", [](ShadowFixture& f) { f.panel->raycastTarget = false; },
                   1},
        ShadowCase{"panel inactive",
                   [](ShadowFixture& f) { f.panel->gameObject().SetActive(false); }, 1},
        ShadowCase{"canvas disabled",
                   [](ShadowFixture& f) { f.canvas.GetComponent<Canvas>()->SetEnabled(false); }, 1},
        ShadowCase{"tap beside the panel",
                   [](ShadowFixture& f) {
                       // The tap stays at (400, 300); it is the panel that moves, to x 600..800,
                       // so that the point is left free.
                       f.panel->rectTransform().anchoredPosition = {300, 0};
                   },
                   1}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

struct ClickCase {
    const char* name;
    Vec2 down, up;
    int clicks;
};
void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}
class ButtonClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ButtonClicks, OnReleaseInsideAfterAPressInside) {
    const ClickCase& c = GetParam();
    UiFixture f;
    auto& button = f.Box("Ok", {200, 100}).gameObject().Add<Button>();  // 300..500 x 250..350
    int clicks = 0;
    button.onClick.AddListener([&clicks] { ++clicks; });
    f.w.Tick();
    f.Pointer(TouchPhase::Began, c.down);
    // A move half way between the two points puts a frame with the finger down between press and
    // release; for (400, 300) to (50, 50) it is at (225, 175), already outside.
    f.Pointer(TouchPhase::Moved, (c.down + c.up) * 0.5f);
    f.Pointer(TouchPhase::Ended, c.up);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(f.w.trace().Has("ui-click", "Canvas/Ok"), c.clicks > 0);
}

// Press and release must both lie inside. The corner (300, 250) counts as inside, so the lower and
// left edges belong to the rectangle.
INSTANTIATE_TEST_SUITE_P(Ui, ButtonClicks,
                         ::testing::Values(ClickCase{"in and out", {400, 300}, {410, 290}, 1},
                                           ClickCase{"released outside", {400, 300}, {50, 50}, 0},
                                           ClickCase{"pressed outside", {50, 50}, {400, 300}, 0},
                                           ClickCase{"at the corner", {300, 250}, {300, 250}, 1}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(Ui, TheTopmostElementTakesTheTap) {
    UiFixture f;
    // Both boxes are centred: Under spans x 300..500, Over x 350..450. At 400 they overlap and the
    // later sibling wins; at 320 only Under is hit.
    auto& under = f.Box("Under", {200, 100}).gameObject().Add<Button>();
    auto& over = f.Box("Over", {100, 100}).gameObject().Add<Button>();  // a later sibling
    auto& top = f.w.Create("Top");
    int underClicks = 0, overClicks = 0, topClicks = 0;
    under.onClick.AddListener([&] { ++underClicks; });
    over.onClick.AddListener([&] { ++overClicks; });
    f.w.Tick();
    f.Tap({400, 300});
    f.Tap({320, 300});  // only the wider button there
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 1);

    // A child drawn over its own button's graphic passes the tap up to the button.
    auto& label = f.w.Create("Label");
    // Without a RectTransform the label fills its parent, so it lies over the whole button.
    label.transform().SetParent(&over.transform(), false);
    label.Add<Text>().SetText("OK");
    // A canvas of a higher sorting order covers both.
    top.Add<Canvas>().sortingOrder = 1;
    // Covers 300..350 by 250..300: it takes (310, 260) from Under but leaves (400, 300) to Over.
    auto& cover = f.Element(top, "Cover", {0, 0}, {0, 0}, {0, 0}, {300, 250}, {50, 50});
    cover.gameObject().Add<Image>();
    cover.gameObject().Add<Button>().onClick.AddListener([&] { ++topClicks; });
    f.w.Tick();
    f.Tap({400, 300});
    f.Tap({310, 260});
    EXPECT_EQ(overClicks, 2);
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(underClicks, 1);
    // Sorted below the first canvas, the later one is covered by it.
    top.GetComponent<Canvas>()->sortingOrder = -1;
    f.Tap({310, 260});
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(underClicks, 2);
    EXPECT_TRUE(f.w.trace().Has("ui-text", "Canvas/Over/Label"));
}

TEST(Ui, ANotInteractableButtonDoesNotClick) {
    UiFixture f;
    auto& button = f.Box("Ok", {200, 100}).gameObject().Add<Button>();
    int clicks = 0;
    button.onClick.AddListener([&clicks] { ++clicks; });
    button.interactable = false;
    f.Tap({400, 300});
    // Press bypasses the pointer, so the check on interactable has to sit in the button and not
    // only in the handling of taps.
    button.Press();
    EXPECT_EQ(clicks, 0);
    button.interactable = true;
    button.Press();
    EXPECT_EQ(clicks, 1);
}

// ---------------------------------------------------------------- sliders and toggles

struct SliderCase {
    float min, max;
    bool whole;
    float set, value;
};
class SliderValue : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SliderValue, IsClampedToItsRangeAndRoundedForWholeNumbers) {
    const SliderCase& c = GetParam();
    test::TestWorld w;
    auto& s = w.Create("S").Add<Slider>();
    s.minValue = c.min;
    s.maxValue = c.max;
    s.wholeNumbers = c.whole;
    std::vector<float> seen;
    s.onValueChanged.AddListener([&seen](float v) { seen.push_back(v); });
    s.SetValue(c.set);
    EXPECT_FLOAT_EQ(s.value(), c.value);
    // Called once with the new value, and not again for the same value.
    s.SetValue(c.set);
    std::vector<float> want;
    // A slider starts at 0, so a case that ends at 0, such as -1 in 0..10, changes nothing and
    // calls no listener.
    if (c.value != 0) want.push_back(c.value);
    EXPECT_EQ(seen, want);
}

// Values are held within min..max: 12 becomes 10, and -5 becomes -2 in a range that starts below
// zero. With whole numbers 3.6 rounds to 4, and 7 in 0..3 still ends at 3.
INSTANTIATE_TEST_SUITE_P(
    Ui, SliderValue,
    ::testing::Values(SliderCase{0, 10, false, 3.3f, 3.3f}, SliderCase{0, 10, false, -1, 0},
                      SliderCase{0, 10, false, 12, 10}, SliderCase{0, 10, true, 3.6f, 4},
                      SliderCase{0, 10, true, 2.5f, 2},  // halves to even
                      SliderCase{0, 10, true, 3.5f, 4}, SliderCase{0, 3, true, 7, 3},
                      SliderCase{-2, 2, false, -5, -2}));

TEST(Ui, DraggingASliderSetsItsValueFromThePointer) {
    UiFixture f;
    // 200 wide, from x 100 to 300.
    auto& rt = f.Element(f.canvas, "Volume", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 20});
    // The image is what the pointer hits; the press reaches the slider on the same object through
    // it.
    rt.gameObject().Add<Image>();
    auto& s = rt.gameObject().Add<Slider>();
    s.maxValue = 4;
    std::vector<float> seen;
    s.onValueChanged.AddListener([&seen](float v) { seen.push_back(v); });
    f.w.Tick();
    // (150 - 100) / 200 is 0.25 of the way, times 4 gives 1. Only x counts for this direction, so
    // the next move to y 500 still gives (250 - 100) / 200 * 4 = 3.
    f.Pointer(TouchPhase::Began, {150, 110});
    EXPECT_FLOAT_EQ(s.value(), 1);
    f.Pointer(TouchPhase::Moved, {250, 500});  // the press holds the slider off its rectangle
    EXPECT_FLOAT_EQ(s.value(), 3);
    f.Pointer(TouchPhase::Moved, {900, 110});
    EXPECT_FLOAT_EQ(s.value(), 4);
    f.Pointer(TouchPhase::Ended, {900, 110});
    f.Pointer(TouchPhase::Moved, {100, 110});  // released: no longer follows
    EXPECT_FLOAT_EQ(s.value(), 4);
    s.wholeNumbers = true;
    f.Pointer(TouchPhase::Began, {170, 110});  // 0.35 of 4 = 1.4
    EXPECT_FLOAT_EQ(s.value(), 1);
    // Releasing at 900 leaves the value at 4 and adds no call, and neither does the move after it.
    EXPECT_EQ(seen, (std::vector<float>{1, 3, 4, 1}));
    EXPECT_TRUE(f.w.trace().Has("ui-value", "Canvas/Volume"));
}

TEST(Ui, TogglesFlipOnClickAndAGroupKeepsOneOn) {
    UiFixture f;
    auto& groupObj = f.w.Create("Group");
    auto& group = groupObj.Add<ToggleGroup>();
    auto& a = f.Element(f.canvas, "A", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    auto& b = f.Element(f.canvas, "B", {0, 0}, {0, 0}, {0, 0}, {200, 0}, {100, 100});
    a.gameObject().Add<Image>();
    b.gameObject().Add<Image>();
    auto& ta = a.gameObject().Add<Toggle>();
    auto& tb = b.gameObject().Add<Toggle>();
    // Toggles start on, as the first tap on A shows; B is switched off without calling listeners
    // so that the group later begins with one on.
    tb.SetIsOnWithoutNotify(false);
    std::vector<bool> seenA;
    ta.onValueChanged.AddListener([&seenA](bool on) { seenA.push_back(on); });
    f.w.Tick();
    f.Tap({50, 50});  // no group yet: a plain flip
    EXPECT_FALSE(ta.isOn());
    f.Tap({50, 50});
    EXPECT_TRUE(ta.isOn());
    ta.group = &group;
    tb.group = &group;
    f.Tap({50, 50});  // the only one on stays on
    EXPECT_TRUE(ta.isOn());
    f.Tap({250, 50});  // switching B on switches A off
    EXPECT_TRUE(tb.isOn());
    EXPECT_FALSE(ta.isOn());
    // With this set, the last toggle that is on may be switched off too, leaving none.
    group.allowSwitchOff = true;
    f.Tap({250, 50});
    EXPECT_FALSE(tb.isOn());
    // Two plain flips, then the switch-off caused by B. The tap the group refused adds no call.
    EXPECT_EQ(seenA, (std::vector<bool>{false, true, false}));
}

// ---------------------------------------------------------------- scenes and the draw list

constexpr const char* kUiScene = R"({ "objects": [
  { "id": "listener", "name": "Listener", "components": [ { "type": "ClickCounter" } ] },
  { "id": "canvas", "name": "Canvas",
    "components": [ { "type": "Canvas", "referenceResolution": [640, 360] } ],
    "children": [
      { "id": "bar", "name": "Bar",
        "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [20, 10], "sizeDelta": [300, 20] },
          { "type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 1.5,
            "color": [1, 0, 0, 1] } ] },
      { "id": "ok", "name": "Ok",
        "components": [
          { "type": "RectTransform", "sizeDelta": [100, 40] },
          { "type": "Image" },
          { "type": "Button",
            "onClick": [ { "target": "listener", "component": "ClickCounter", "method": "Count" } ] } ],
        "children": [
          { "name": "Label",
            "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                              "sizeDelta": [0, 0] },
                            { "type": "Text", "text": "Go", "fontSize": 20,
                              "alignment": "MiddleCenter", "raycastTarget": false } ] } ] } ] }
] })";

class ClickCounter : public Behaviour {
  public:
    int count = 0;
    void Count() { ++count; }
    // Makes Count known by name, which the scene's onClick binding needs to find it.
    static void Describe(ClassBuilder<ClickCounter>& c) { c.method("Count", &ClickCounter::Count); }
};

TEST(Ui, AUiSceneLoadsItsBindingsAndDrawsAsData) {
    // The type has to be registered before the scene loads, because an unknown component type gets
    // the scene refused.
    Registry().Register<ClickCounter>("ClickCounter");
    test::ContentFolder content(test::Scenes{{"Menu", kUiScene}});
    Application::Options o;
    o.contentDir = content.dir();
    test::TestWorld w(o);
    Screen::SetSize(1280, 720);  // twice the reference
    ASSERT_TRUE(SceneManager::LoadScene("Menu"));
    w.Tick(2);  // the scene comes in at the end of the first frame
    auto* counter = FindObjectOfType<ClickCounter>();
    ASSERT_TRUE(counter);
    auto* bar = GameObject::Find("Bar")->GetComponent<Image>();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1);  // 1.5 in the scene

    // A reference, not a copy: after the taps below it shows the list of the latest frame.
    const auto& drawn = w.app().Get<UiSystem>().drawn;
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].path, "Canvas/Bar");
    EXPECT_EQ(drawn[0].kind, "image");
    ExpectRect(drawn[0].rect, {40, 20, 600, 40});
    EXPECT_EQ(drawn[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(drawn[1].path, "Canvas/Ok");
    // 100 x 40 units become 200 x 80 pixels around (640, 360): 640 - 100 = 540 and 360 - 40 = 320.
    // The scene gives this element no anchors, so a RectTransform is centred by default.
    ExpectRect(drawn[1].rect, {540, 320, 200, 80});
    EXPECT_EQ(drawn[2].path, "Canvas/Ok/Label");
    EXPECT_EQ(drawn[2].kind, "text");
    EXPECT_EQ(drawn[2].text, "Go");

    // Shows in the list only once the frames of the tap below have run: 600 * 0.25 = 150 wide.
    bar->SetFillAmount(0.25f);
    // A tap on the label reaches the button under it.
    for (TouchPhase p : {TouchPhase::Began, TouchPhase::Ended}) {
        InputEvent e{InputEvent::Kind::Touch};
        e.position = {640, 360};
        e.phase = p;
        w.app().Get<InputState>().Queue(e);
        w.Tick();
    }
    EXPECT_EQ(counter->count, 1);
    EXPECT_FLOAT_EQ(drawn[0].fill, 0.25f);
    ExpectRect(drawn[0].rect, {40, 20, 150, 40});
}

}  // namespace

// A slider's bar and knob as a player sees them: a slider of 200 x 100 at (100, 50), its fill
// spanning the whole slider by its anchors and the knob a line across it, both laid out from the
// value.
struct SliderLookCase {
    const char* name;
    SliderDirection direction;
    float value;  // of 0..4
    Rect fill, handle;
};
void PrintTo(const SliderLookCase& c, std::ostream* os) {
    *os << c.name;
}
class SliderLook : public ::testing::TestWithParam<SliderLookCase> {};

TEST_P(SliderLook, TheFillAndTheHandleFollowTheValue) {
    const SliderLookCase& c = GetParam();
    UiFixture f;
    auto& rt = f.Element(f.canvas, "Volume", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {200, 100});
    // Anchors 0..1 and no margin make both rectangles cover the slider; the slider then narrows
    // them through fillRect and handleRect.
    auto& fill = f.Element(rt.gameObject(), "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0});
    auto& handle = f.Element(rt.gameObject(), "Handle", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0});
    auto& s = rt.gameObject().Add<Slider>();
    s.fillRect = &fill;
    s.handleRect = &handle;
    s.direction = c.direction;
    s.maxValue = 4;
    // Fill and handle follow without a frame in between: no tick runs before they are checked.
    s.SetValue(c.value);
    ExpectRect(*fill.screenRect(), c.fill);
    ExpectRect(*handle.screenRect(), c.handle);
    // A drag past the far end of the direction fills it all.
    Vec2 farEnd = c.direction == SliderDirection::LeftToRight   ? Vec2{400, 100}
                  : c.direction == SliderDirection::RightToLeft ? Vec2{0, 100}
                  : c.direction == SliderDirection::BottomToTop ? Vec2{200, 300}
                                                                : Vec2{200, 0};
    // Calls the drag handler itself with the slider's rectangle, 100..300 by 50..150; each of the
    // four points lies beyond it, so the share is held at 1.
    s.PointerDrag(farEnd, *rt.screenRect());
    ExpectRect(*fill.screenRect(), {100, 50, 200, 100});
}

// Along the direction the fill takes value / 4 of the slider, and the handle is a line of no
// thickness at the fill's moving end. BottomToTop with 3: 100 * 0.75 = 75 high, the handle at 50 +
// 75 = 125. RightToLeft with 1: 50 wide and held at the right end, so fill and handle both begin
// at 300 - 50 = 250.
INSTANTIATE_TEST_SUITE_P(Ui, SliderLook,
                         ::testing::Values(SliderLookCase{"LeftToRight_Quarter",
                                                          SliderDirection::LeftToRight,
                                                          1,
                                                          {100, 50, 50, 100},
                                                          {150, 50, 0, 100}},
                                           SliderLookCase{"LeftToRight_Empty",
                                                          SliderDirection::LeftToRight,
                                                          0,
                                                          {100, 50, 0, 100},
                                                          {100, 50, 0, 100}},
                                           SliderLookCase{"RightToLeft_Quarter",
                                                          SliderDirection::RightToLeft,
                                                          1,
                                                          {250, 50, 50, 100},
                                                          {250, 50, 0, 100}},
                                           SliderLookCase{"BottomToTop_ThreeQuarters",
                                                          SliderDirection::BottomToTop,
                                                          3,
                                                          {100, 50, 200, 75},
                                                          {100, 125, 200, 0}},
                                           SliderLookCase{"TopToBottom_Half",
                                                          SliderDirection::TopToBottom,
                                                          2,
                                                          {100, 100, 200, 50},
                                                          {100, 100, 200, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });
// The layout keeps its own list of canvases: one switched off and on again is drawn in the order
// it was made in, not the order it came back in; a destroyed one is gone from the list.
TEST(Ui, CanvasesKeepTheirMadeInOrderAndLeaveTheListWhenDestroyed) {
    UiFixture f;
    f.Box("Under", {100, 100});
    auto& second = f.w.Create("Second");
    second.Add<Canvas>();
    f.Box("Over", {100, 100}, &second);
    auto& ui = f.w.app().Get<UiSystem>();
    // Gives the names in list order; call it after a tick, when the elements match the live
    // objects again.
    auto names = [&] {
        std::vector<std::string> out;
        for (const UiElement& e : ui.elements()) out.push_back(e.graphic->gameObject().name);
        return out;
    };
    f.w.Tick();
    EXPECT_EQ(names(), (std::vector<std::string>{"Under", "Over"}));
    f.canvas.GetComponent<Canvas>()->SetEnabled(false);
    f.w.Tick();
    EXPECT_EQ(names(), (std::vector<std::string>{"Over"}));
    f.canvas.GetComponent<Canvas>()->SetEnabled(true);
    f.w.Tick();
    EXPECT_EQ(names(), (std::vector<std::string>{"Under", "Over"}));
    // The object and its canvas go during the next frame, so the check waits for a tick.
    Destroy(&second);
    f.w.Tick();
    EXPECT_EQ(names(), (std::vector<std::string>{"Under"}));
    EXPECT_EQ(ui.canvases().size(), 1u);
}
