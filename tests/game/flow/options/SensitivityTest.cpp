/*
 * Checks how the choice stored under "Sen" reaches the player's touch look and the display of the
 * four options. MouseLookPref reads the key when the scene starts and writes it when an operation
 * is sent, setting the look in both cases; SensitivitiVibor reads it only to show the selected
 * option. Player and Display build the two scenes: they store the key first, then add the
 * component to a switched-off object and fill its fields before switching it on. Operations are
 * sent by name through SendMessage, so their spelling is part of what is tested.
 */
#include <gtest/gtest.h>

#include "framework/look/TouchLook.h"
#include "game/flow/options/MouseLookPref.h"
#include "game/flow/options/SensivitiVibor.h"
#include "support/Game.h"

using namespace engine;

namespace {
// What the scene gives the touch look before the options act.
constexpr float kSceneH = 1.0f, kSceneV = 2.0f;
// Has to lie outside the stored values under test, and -1 is one of those.
constexpr int kAbsent = -100;  // nothing stored under "Sen"

// A stored value and the two sensitivities expected after the first tick.
struct LookRow {
    int sen;
    float horizontal, vertical;
};

void PrintTo(const LookRow& r, std::ostream* os) {
    // Names the marker, so that -100 is not taken for a stored value in the test output.
    if (r.sen == kAbsent)
        *os << "no Sen";
    else
        *os << "Sen " << r.sen;
}

// The player with its touch look on a child, as the player framework builds it, and the
// component that applies the stored sensitivity.
struct Player {
    // Must stay the first member: the members below are created from it in declaration order.
    test::TestWorld w = optionstest::World();
    GameObject& player = w.Create("Player");
    GameObject& head = w.Create("Head");
    framework::TouchLook& look = head.Add<framework::TouchLook>();
    GameObject& host = w.Create("Sensitivity");
    game::MouseLookPref* pref = nullptr;

    explicit Player(int sen) {
        // Stored before the component exists, because it reads the key when the scene starts.
        if (sen != kAbsent) w.app().Get<engine::PrefStore>().SetInt("Sen", sen);
        // The component is handed the parent, so it has to find the look on the child below it.
        head.transform().SetParent(&player.transform());
        look.horizontalSensitivity = kSceneH;
        look.verticalSensitivity = kSceneV;
        // Kept off until the Player field is set, so that the component does not start without its
        // player.
        host.SetActive(false);
        pref = &host.Add<game::MouseLookPref>();
        pref->Player = &player;
        host.SetActive(true);
    }
};

class StoredSensitivity : public ::testing::TestWithParam<LookRow> {};
}  // namespace

TEST_P(StoredSensitivity, IsAppliedToThePlayersTouchLookWhenTheSceneStarts) {
    auto r = GetParam();
    Player p(r.sen);
    EXPECT_FLOAT_EQ(p.look.horizontalSensitivity, kSceneH);  // not before the scene starts
    p.w.Tick();
    EXPECT_FLOAT_EQ(p.look.horizontalSensitivity, r.horizontal);
    EXPECT_FLOAT_EQ(p.look.verticalSensitivity, r.vertical);
    // Reading an absent key must not store the default it falls back to.
    EXPECT_EQ(p.w.app().Get<engine::PrefStore>().HasKey("Sen"), r.sen != kAbsent);
}

// The numbers do not rise with the speed: 1 is the slowest, 0 lies between 1 and 2, and 3 is the
// fastest.
INSTANTIATE_TEST_SUITE_P(Steps, StoredSensitivity,
                         ::testing::Values(LookRow{0, 0.43f, 0.33f}, LookRow{1, 0.3f, 0.25f},
                                           LookRow{2, 0.53f, 0.4f}, LookRow{3, 0.63f, 0.43f},
                                           // Absent reads as 0: the Default row.
                                           LookRow{kAbsent, 0.43f, 0.33f},
                                           // Unknown values leave the scene's sensitivities.
                                           LookRow{4, kSceneH, kSceneV},
                                           LookRow{-1, kSceneH, kSceneV}));

namespace {
struct ChoiceRow {
    const char* operation;
    int sen;
    float horizontal, vertical;
};

void PrintTo(const ChoiceRow& r, std::ostream* os) {
    *os << r.operation;
}

class SensitivityChoice : public ::testing::TestWithParam<ChoiceRow> {};
}  // namespace

TEST_P(SensitivityChoice, AppliesAndStoresTheRow) {
    auto r = GetParam();
    // 5 is no known choice and no row's result, so both the new sensitivities and the stored
    // number must come from the operation.
    Player p(5);  // the scene's values stay at start
    p.w.Tick();
    ASSERT_TRUE(p.host.SendMessage(r.operation));
    EXPECT_FLOAT_EQ(p.look.horizontalSensitivity, r.horizontal);
    EXPECT_FLOAT_EQ(p.look.verticalSensitivity, r.vertical);
    EXPECT_EQ(p.w.app().Get<engine::PrefStore>().GetInt("Sen"), r.sen);
}

// The sensitivities match the stored rows above, so a choice feels the same after a restart.
INSTANTIATE_TEST_SUITE_P(Operations, SensitivityChoice,
                         ::testing::Values(ChoiceRow{"Deff", 0, 0.43f, 0.33f},
                                           ChoiceRow{"Low", 1, 0.3f, 0.25f},
                                           ChoiceRow{"Medium", 2, 0.53f, 0.4f},
                                           ChoiceRow{"High", 3, 0.63f, 0.43f}));

// The component looks for the touch look both at the start and on a choice, and reports each
// failure. A choice that could not be applied leaves the key absent.
TEST(MouseLookPref, PlayerWithoutTouchLookIsReportedAndTheChoiceIsNotStored) {
    test::TestWorld w = optionstest::World();
    auto& host = w.Create("Sensitivity");
    host.SetActive(false);
    auto& pref = host.Add<game::MouseLookPref>();
    pref.Player = &w.Create("Player");
    host.SetActive(true);
    w.Tick();
    EXPECT_EQ(w.log().ErrorCount(), 1u);
    host.SendMessage("High");
    // The count runs on from the start: one error from the tick, one more from the operation.
    EXPECT_EQ(w.log().ErrorCount(), 2u);
    EXPECT_FALSE(w.app().Get<engine::PrefStore>().HasKey("Sen"));
}

namespace {
struct ViborCase {
    int sen;
    int selected;  // -1: the looks stay as the scene has them
};

void PrintTo(const ViborCase& c, std::ostream* os) {
    if (c.sen == kAbsent)
        *os << "no Sen";
    else
        *os << "Sen " << c.sen;
}

// The constructor already runs the first tick, so a test sees the display as it is after the
// scene's start.
struct Display {
    test::TestWorld w = optionstest::World();
    // The options stand in the order of the stored numbers, so Selected() can be compared with
    // "Sen" directly.
    optionstest::Radio looks{w, {"Def", "Low", "Medium", "High"}};
    GameObject& host = w.Create("SensitivityDisplay");

    explicit Display(int sen) {
        if (sen != kAbsent) w.app().Get<engine::PrefStore>().SetInt("Sen", sen);
        host.SetActive(false);
        auto& d = host.Add<game::SensivitiVibor>();
        d.DefON = &looks.on(0);
        d.DefOFF = &looks.off(0);
        d.LowON = &looks.on(1);
        d.LowOFF = &looks.off(1);
        d.MediumON = &looks.on(2);
        d.MediumOFF = &looks.off(2);
        d.HighON = &looks.on(3);
        d.HighOFF = &looks.off(3);
        host.SetActive(true);
        w.Tick();
    }
};

class SensitivityDisplay : public ::testing::TestWithParam<ViborCase> {};
}  // namespace

TEST_P(SensitivityDisplay, ShowsTheStoredChoiceWhenTheSceneStarts) {
    auto c = GetParam();
    Display d(c.sen);
    // An unknown value such as 4 switches none of the looks, so they are still shown as the scene
    // made them.
    if (c.selected < 0) {
        EXPECT_TRUE(d.looks.AllShown());
    } else {
        EXPECT_EQ(d.looks.Selected(), c.selected);
    }
}

INSTANTIATE_TEST_SUITE_P(Stored, SensitivityDisplay,
                         ::testing::Values(ViborCase{0, 0}, ViborCase{1, 1}, ViborCase{2, 2},
                                           ViborCase{3, 3}, ViborCase{kAbsent, 0}, ViborCase{4, -1},
                                           ViborCase{-1, -1}));

TEST(SensitivityDisplay, OperationsShowTheirOptionAndNeverStore) {
    Display d(2);
    // The constructor stored a value itself; the trace is emptied so that only writes by the
    // operations are found.
    d.w.trace().Clear();
    // Starting from option 2, each operation moves to a different option (1, 0, 2, 3), so one that
    // did nothing would fail.
    const std::pair<const char*, int> ops[] = {
        {"LowB", 1}, {"deffaultB", 0}, {"MediumB", 2}, {"HightB", 3}};
    for (auto [op, selected] : ops) {
        ASSERT_TRUE(d.host.SendMessage(op));
        EXPECT_EQ(d.looks.Selected(), selected) << op;
    }
    EXPECT_EQ(d.w.app().Get<engine::PrefStore>().GetInt("Sen"), 2);
    // The value alone could not rule out a write that was later put back; the trace shows there
    // was none.
    EXPECT_TRUE(d.w.trace().OfKind("pref-written").empty());
}
