/*
 * Runs three components that pick a rendering resolution from the screen's size, and checks what
 * they leave in Screen. The tests set the device size first, then add the component to an object
 * in a fresh world. GraphicsInitializator acts while it is being added, but ResolAND and ResolAND1
 * wait for the first Tick, so their tests look at the state on both sides of that tick. The
 * world's trace counts resolution changes, which tells one change from a repeated one that ends at
 * the same size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/options/GraphicsInitializator.h"
#include "game/flow/options/ResolAND.h"
#include "game/flow/options/ResolAND1.h"
#include "support/Game.h"

using namespace engine;

namespace {
// Shared by the fixed table and the four sizes. A row that expects no change has 0 in both setW
// and setH, and only setW is tested for it.
struct SizeCase {
    int w, h;        // the device's screen
    int setW, setH;  // the resolution set; 0: left alone
};

// GoogleTest finds PrintTo by the namespace of its argument, so it has to stay beside the struct;
// otherwise a failing row is printed as raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.w << "x" << c.h;
}

void ExpectResolution(const SizeCase& c) {
    // With {1280, 720, 0, 0} the screen must still read 1280 x 720. Full screen is not checked
    // here, because nothing was asked of the screen.
    if (c.setW == 0) {
        EXPECT_EQ(Screen::width(), c.w);
        EXPECT_EQ(Screen::height(), c.h);
        return;
    }
    EXPECT_EQ(Screen::width(), c.setW);
    EXPECT_EQ(Screen::height(), c.setH);
    EXPECT_TRUE(Screen::fullScreen());
}

// SetSize does not count as a change: the four-size test expects 0 right after calling it.
int ResolutionChanges(test::TestWorld& w) {
    return static_cast<int>(w.trace().OfKind("resolution").size());
}

class FixedTable : public ::testing::TestWithParam<SizeCase> {};
}  // namespace

TEST_P(FixedTable, SetsTheListedResolutionWhenCreated) {
    auto c = GetParam();
    test::TestWorld w = optionstest::World();
    Screen::SetSize(c.w, c.h);
    w.Create("Graphics").Add<game::GraphicsInitializator>();
    // Already on creation.
    ExpectResolution(c);
    // The count catches a second change to the same size, which the width and height cannot show.
    EXPECT_EQ(ResolutionChanges(w), c.setW ? 1 : 0);
    // The first tick must not set the resolution again.
    w.Tick();
    EXPECT_EQ(ResolutionChanges(w), c.setW ? 1 : 0);
}

// The results follow a list, not one factor: 2960 x 1440 is halved, 2220 x 1080 is cut to two
// thirds, and 2160 x 1080 gets the same 1480 x 720 although its shape differs.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FixedTable,
    ::testing::Values(SizeCase{2960, 1440, 1480, 720}, SizeCase{2220, 1080, 1480, 720},
                      SizeCase{2160, 1080, 1480, 720}, SizeCase{2880, 1440, 1480, 720},
                      SizeCase{2560, 1440, 1280, 720}, SizeCase{1920, 1200, 1024, 640},
                      SizeCase{1920, 1080, 1280, 720}, SizeCase{1600, 1200, 1024, 768},
                      SizeCase{2048, 1536, 1024, 768},
                      // Not listed: portrait of a listed size, smaller and odd screens.
                      SizeCase{1080, 1920, 0, 0}, SizeCase{1280, 720, 0, 0},
                      SizeCase{2400, 1080, 0, 0}));

namespace {
class FourSizes : public ::testing::TestWithParam<SizeCase> {};
}  // namespace

TEST_P(FourSizes, SetTheirResolutionWhenTheSceneStarts) {
    auto c = GetParam();
    test::TestWorld w = optionstest::World();
    Screen::SetSize(c.w, c.h);
    auto& r = w.Create("Resolution").Add<game::ResolAND>();
    // Adding the component must not touch the screen yet; the change belongs to the tick below.
    EXPECT_EQ(ResolutionChanges(w), 0);
    w.Tick();
    ExpectResolution(c);
    EXPECT_EQ(ResolutionChanges(w), c.setW ? 1 : 0);
    // rez keeps the device's size, not the one set: for 2560 x 1440 it reads "2560x1440" while the
    // screen is already 1280 x 720. It is filled for unlisted sizes too.
    EXPECT_EQ(r.rez, std::to_string(c.w) + "x" + std::to_string(c.h));
}

INSTANTIATE_TEST_SUITE_P(Sizes, FourSizes,
                         ::testing::Values(SizeCase{2560, 1440, 1280, 720},
                                           // Unlike the fixed table's 1024 x 640.
                                           SizeCase{1920, 1200, 1280, 768},
                                           SizeCase{1920, 1080, 1280, 720},
                                           SizeCase{1600, 1200, 1400, 1050},
                                           SizeCase{2048, 1536, 1400, 1050},
                                           SizeCase{2960, 1440, 0, 0}, SizeCase{1200, 1920, 0, 0}));

namespace {
// Unlike SizeCase this has no mark for an untouched screen, since each row here expects a change.
struct ScaleCase {
    int w, h;
    int newW, newH;
    const char* rule;  // the name the log line gives the rule
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.w << "x" << c.h;
}

class ScaleFactors : public ::testing::TestWithParam<ScaleCase> {};
}  // namespace

TEST_P(ScaleFactors, SetTheScaledSizeAndLogBothSizes) {
    auto c = GetParam();
    test::TestWorld w = optionstest::World();
    Screen::SetSize(c.w, c.h);
    // The size in force when each line is written.
    std::vector<std::pair<std::string, int>> lines;
    // The listener runs as a line is logged, so the stored width shows whether the line came
    // before or after the resolution change.
    w.log().listener = [&](const LogEntry& e) { lines.emplace_back(e.text, Screen::width()); };
    w.Create("Resolution").Add<game::ResolAND1>();
    EXPECT_TRUE(lines.empty());
    w.Tick();

    EXPECT_EQ(Screen::width(), c.newW);
    EXPECT_EQ(Screen::height(), c.newH);
    EXPECT_EQ(Screen::state().mode, FullScreenMode::FullScreenWindow);
    EXPECT_EQ(ResolutionChanges(w), 1);
    const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
    const std::string scaled = std::to_string(c.newW) + "x" + std::to_string(c.newH);
    // An assertion that stops the test, because the lines below index into the vector.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, "[ResolAND1] Current resolution: " + size);
    EXPECT_EQ(lines[0].second, c.w);
    EXPECT_EQ(lines[1].first, "[ResolAND1] " + std::string(c.rule) + ": " + size + " → " + scaled);
    // Written after the new size is set.
    EXPECT_EQ(lines[1].second, c.newW);
}

// Scaled sizes are rounded to the nearest pixel, not cut off: 1536 x 0.8 = 1228.8 gives 1229,
// while 2048 x 0.8 = 1638.4 gives 1638.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ScaleFactors,
    ::testing::Values(ScaleCase{1920, 1080, 1344, 756, "Special 70%"},
                      ScaleCase{2400, 1080, 1680, 756, "Special 70%"},
                      ScaleCase{2340, 1080, 1638, 756, "Special 70%"},
                      ScaleCase{2220, 1080, 1554, 756, "Special 70%"},
                      ScaleCase{2160, 1080, 1512, 756, "Special 70%"},
                      ScaleCase{2960, 1440, 2072, 1008, "Special 70%"},
                      ScaleCase{3040, 1440, 2128, 1008, "Special 70%"},
                      ScaleCase{2880, 1440, 2016, 1008, "Special 70%"},
                      ScaleCase{3168, 1440, 2376, 1080, "Special 75%"},
                      ScaleCase{1280, 720, 1024, 576, "Special 80%"},
                      // Portrait screens are not in the wide list; every other size takes 0.8.
                      ScaleCase{1080, 2340, 864, 1872, "Fallback 85%"},
                      ScaleCase{720, 1280, 576, 1024, "Fallback 85%"},
                      ScaleCase{1440, 3168, 1152, 2534, "Fallback 85%"},
                      ScaleCase{2048, 1536, 1638, 1229, "Fallback 85%"},
                      ScaleCase{1366, 768, 1093, 614, "Fallback 85%"},
                      ScaleCase{2560, 1440, 2048, 1152, "Fallback 85%"}));

TEST(ScaleFactors, ActOnTheDeviceSizeNotOnAResolutionSetBefore) {
    test::TestWorld w = optionstest::World();
    Screen::SetSize(1920, 1080);
    // An earlier scene already lowered the rendering resolution.
    w.Create("Graphics").Add<game::GraphicsInitializator>();
    // Makes sure the lowered resolution is really in force, or the check below would prove
    // nothing.
    ASSERT_EQ(Screen::width(), 1280);
    w.Create("Resolution").Add<game::ResolAND1>();
    w.Tick();
    // 1920 x 0.7 = 1344. Had the component read the 1280 x 720 in force, which has its own row
    // above, the width would be 1024.
    EXPECT_EQ(Screen::width(), 1344);
    EXPECT_EQ(Screen::height(), 756);
}
