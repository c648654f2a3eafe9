/*
 * Checks the two controls that swap menu views. The options control plays its sound, darkens and
 * switches off its collider on the tap; a second later it swaps the views, lightens and can be
 * tapped again. The panel component swaps its two objects at once when it receives an operation by
 * name. Sounds, taps and shown objects are counted in the world's trace, which also reveals a
 * repeat that the final state would hide.
 */
#include <gtest/gtest.h>

#include "game/flow/options/Options.h"
#include "game/flow/options/OptionsPanelrootC.h"
#include "game/flow/shared/FadeInOut.h"
#include "support/Game.h"

using namespace engine;
using game::FadeInOut;

namespace {
// The menu view with the options control on it, and the options view, hidden.
struct Menu {
    // Members are initialized in this order: the world must come first, and the control before the
    // collider added to it.
    test::TestWorld w = optionstest::World();
    GameObject& menuView = w.Create("MenuView");
    GameObject& optionsView = w.Create("OptionsView");
    AudioSource& source = w.Create("Audio").Add<AudioSource>();
    GameObject& control = w.Create("OptionsButton");
    BoxCollider& collider = control.Add<BoxCollider>();

    Menu() {
        optionstest::MainCamera(w);
        source.playOnAwake = false;
        optionsView.SetActive(false);
        control.transform().SetLocalPosition({0, 0, 5});
        // Off until the fields are linked, so the component wakes with all of them set.
        control.SetActive(false);
        auto& o = control.Add<game::Options>();
        o.CAM1 = &menuView;
        o.CAM2 = &optionsView;
        o.Buttn = &control;
        o.touchSound = &optionstest::AddClip(w.app(), "touch");
        o.Sound = &source;
        control.SetActive(true);
        w.Tick();
    }
};
}  // namespace

TEST(Options, SwitchesTheViewsASecondAfterTheTap) {
    Menu m;
    optionstest::Tap(m.w, {0, 0, 5});
    EXPECT_EQ(m.source.oneShotsPlaying(), 1);
    EXPECT_FALSE(m.collider.enabled());
    EXPECT_EQ(FadeInOut::fadeDir, 1);
    EXPECT_FLOAT_EQ(FadeInOut::fadeSpeed, 0.5f);

    m.w.RunFor(0.95);
    EXPECT_TRUE(m.menuView.activeSelf());
    EXPECT_FALSE(m.optionsView.activeSelf());
    EXPECT_FALSE(m.collider.enabled());

    // 0.95 + 0.1 = 1.05 seconds, so the switch is held to within 0.05 seconds of one second.
    m.w.RunFor(0.1);
    EXPECT_TRUE(m.optionsView.activeSelf());
    EXPECT_FALSE(m.menuView.activeSelf());
    EXPECT_TRUE(m.collider.enabled());
    EXPECT_EQ(FadeInOut::fadeDir, -1);
    EXPECT_FLOAT_EQ(FadeInOut::fadeSpeed, 0.5f);
}

TEST(Options, CannotBeTappedAgainDuringTheTransition) {
    Menu m;
    optionstest::Tap(m.w, {0, 0, 5});
    m.w.RunFor(0.5);
    // Falls into the wait, while the collider is off, so nothing receives it.
    optionstest::Tap(m.w, {0, 0, 5});
    // Long enough for a second transition, had the repeated tap started one, to finish and be
    // counted.
    m.w.RunFor(2);
    EXPECT_EQ(optionstest::CountOf(m.w.trace(), "tap", "OptionsButton"), 1);
    EXPECT_EQ(m.w.trace().OfKind("sound-played").size(), 1u);
    // One transition only: the views switched once.
    EXPECT_EQ(optionstest::CountOf(m.w.trace(), "object-shown", "OptionsView"), 1);
    // Usable again afterwards.
    EXPECT_TRUE(m.collider.enabled());
    optionstest::Tap(m.w, {0, 0, 5});
    EXPECT_EQ(optionstest::CountOf(m.w.trace(), "tap", "OptionsButton"), 2);
}

namespace {
struct PanelCase {
    const char* operation;
    bool notesShown;
};

void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.operation;
}

class OptionsPanel : public ::testing::TestWithParam<PanelCase> {};
}  // namespace

TEST_P(OptionsPanel, SwitchesBetweenNotesAndOptionsWithASofterSound) {
    auto c = GetParam();
    test::TestWorld w = optionstest::World();
    auto& notes = w.Create("NOTESMenu");
    auto& options = w.Create("OptionsPanel");
    // Start from the opposite of what the operation shows.
    notes.SetActive(!c.notesShown);
    // For "OptionsTouch" the notes start shown and the options hidden, so both objects have to
    // change.
    options.SetActive(c.notesShown);
    auto& source = w.Create("Audio").Add<AudioSource>();
    source.playOnAwake = false;
    auto& root = w.Create("Panelroot");
    auto& panel = root.Add<game::OptionsPanelrootC>();
    panel.NOTESMenu = &notes;
    panel.Options = &options;
    panel.touchSound = &optionstest::AddClip(w.app(), "touch");
    panel.Sound = &source;
    w.Tick();
    // Drops what the setup recorded, so the single sound counted below comes from the operation.
    w.trace().Clear();

    ASSERT_TRUE(root.SendMessage(c.operation));
    EXPECT_EQ(notes.activeSelf(), c.notesShown);
    EXPECT_EQ(options.activeSelf(), !c.notesShown);
    auto sounds = w.trace().OfKind("sound-played");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].subject, "Audio");
    EXPECT_EQ(sounds[0].detail, "touch x0.7");
    ASSERT_TRUE(source.clip);
    EXPECT_EQ(source.clip->name, "touch");
}

// "CloseBlock" must end in the same state as "NotesTouch".
INSTANTIATE_TEST_SUITE_P(Operations, OptionsPanel,
                         ::testing::Values(PanelCase{"OptionsTouch", false},
                                           PanelCase{"NotesTouch", true},
                                           PanelCase{"CloseBlock", true}));
