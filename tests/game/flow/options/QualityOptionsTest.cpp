/*
 * Checks the menu side of the quality setting: buttons and display components that share one set
 * of looks, a selected and an unselected object per option. A tapped button sets the quality
 * level, stores "seting" and shows the choice, but leaves frame rate and effects to the next
 * level's component, which one test adds to prove the hand-over. The display classes show the
 * stored number when the scene starts, and SettingsGlobal also stores a new one by operation
 * without applying it. Link ties the looks to a component while its host is inactive.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "framework/effects/BloomOptimized.h"
#include "game/flow/options/GlobalSettings.h"
#include "game/flow/options/QualityButton.h"
#include "game/flow/options/QualityLooks.h"
#include "support/Game.h"

using namespace engine;

namespace {
// This order gives the option index used below. The stored number runs the other way, 4 minus the
// index: Low is 0 and stores 4, Ultra is 3 and stores 1.
const std::vector<std::string> kQualityNames{"Low", "Medium", "High", "Ultra"};

void Link(game::QualityLooks& looks, const optionstest::Radio& r) {
    looks.LOWON = &r.on(0);
    looks.MediumON = &r.on(1);
    looks.HIGHON = &r.on(2);
    looks.ULTRAON = &r.on(3);
    looks.LOWOFF = &r.off(0);
    looks.MediumOFF = &r.off(1);
    // Despite the ON in its name, this is the unselected look of High.
    looks.HIGHONOFF = &r.off(2);
    looks.ULTRAOFF = &r.off(3);
}

struct ButtonCase {
    const char* member;
    int seting, level;
    int selected;  // option shown as selected: 0 Low ... 3 Ultra
};

void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.member;
}

// The menu's quality option under test, with its sound, looks and the camera to tap through.
struct Menu {
    // The world has to be declared before the looks and objects, which are created in it as the
    // members initialize.
    test::TestWorld w = optionstest::World();
    optionstest::Radio looks{w, kQualityNames};
    GameObject& audio = w.Create("Audio");
    AudioSource& source = audio.Add<AudioSource>();
    GameObject& button = w.Create("Button");

    explicit Menu(const char* member) {
        // The bloom is there so that a button touching camera effects would be noticed.
        optionstest::MainCamera(w).gameObject().Add<framework::BloomOptimized>().SetEnabled(false);
        source.playOnAwake = false;
        button.transform().SetLocalPosition({0, 0, 5});
        button.Add<BoxCollider>();
        button.SetActive(false);
        auto& b = optionstest::AddByName<game::QualityButtonBase>(button, member);
        Link(b, looks);
        b.touchSound = &optionstest::AddClip(w.app(), "touch");
        b.Sound = &source;
        button.SetActive(true);
        // Level 2 belongs to no button, so each tap is a visible change. It is set after the
        // button wakes, so that waking cannot alter it.
        QualitySettings::SetQualityLevel(2);
        Application::SetTargetFrameRate(45);
        w.Tick();
        // Without this, the setup's own changes to the bloom and the frame rate could be mistaken
        // for the button's work.
        w.trace().Clear();
    }
    void Tap() { optionstest::Tap(w, {0, 0, 5}); }
};

class QualityButtons : public ::testing::TestWithParam<ButtonCase> {};
}  // namespace

TEST_P(QualityButtons, SetTheLevelAtOnceStoreAndShowTheChoice) {
    auto c = GetParam();
    Menu m(c.member);
    // Both looks of each option start active, which is no proper radio state, hence -1.
    ASSERT_EQ(m.looks.Selected(), -1);
    m.Tap();
    EXPECT_TRUE(m.w.trace().Has("tap", "Button"));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
    EXPECT_EQ(m.w.app().Get<engine::PrefStore>().GetInt("seting"), c.seting);
    EXPECT_EQ(m.looks.Selected(), c.selected);
    ASSERT_TRUE(m.source.clip);
    EXPECT_EQ(m.source.clip->name, "touch");
    EXPECT_EQ(m.source.oneShotsPlaying(), 1);
    // Frame rate and camera effects wait for the next level's quality component.
    m.w.Tick(10);
    EXPECT_EQ(Application::targetFrameRate(), 45);
    EXPECT_TRUE(m.w.trace().OfKind("frame-rate").empty());
    EXPECT_TRUE(m.w.trace().OfKind("filter").empty());
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
}

INSTANTIATE_TEST_SUITE_P(Family, QualityButtons,
                         ::testing::Values(ButtonCase{"Low", 4, 0, 0},
                                           ButtonCase{"Medium", 3, 3, 1},
                                           ButtonCase{"High", 2, 4, 2},
                                           ButtonCase{"Ultra", 1, 5, 3}));

TEST(QualityButtons, TheNextLevelAppliesTheFrameRateOfTheChoice) {
    Menu m("Medium");
    m.Tap();
    ASSERT_EQ(Application::targetFrameRate(), 45);
    // The level's quality component reads the choice when it is created.
    auto& cam = m.w.Create("PlayerCamera");
    cam.Add<Camera>();
    cam.Add<framework::BloomOptimized>();
    auto& host = m.w.Create("Quality");
    host.SetActive(false);
    // Medium stored 3, which this class turns into 50 frames a second and no bloom.
    auto& q = host.Add<game::GlobalSettingsG>();
    q.PlayerCamera = cam.GetComponent<Camera>();
    q.Ultra = &m.w.Create("UltraProps");
    q.High = &m.w.Create("HighProps");
    host.SetActive(true);
    EXPECT_EQ(Application::targetFrameRate(), 50);
    EXPECT_FALSE(cam.GetComponent<framework::BloomOptimized>()->enabled());
}

namespace {
struct DisplayCase {
    int seting;    // 0: nothing stored
    int selected;  // -1: the scene's looks stay as they are
};

class QualityDisplay : public ::testing::TestWithParam<std::tuple<const char*, DisplayCase>> {};
}  // namespace

TEST_P(QualityDisplay, ShowsTheStoredChoiceWhenTheSceneStarts) {
    auto [member, c] = GetParam();
    test::TestWorld w = optionstest::World();
    // 0 leaves the key absent; 5 is stored but belongs to no option.
    if (c.seting != 0) w.app().Get<engine::PrefStore>().SetInt("seting", c.seting);
    optionstest::Radio looks(w, kQualityNames);
    auto& host = w.Create("QualityDisplay");
    host.SetActive(false);
    Link(optionstest::AddByName<game::QualityLooks>(host, member), looks);
    host.SetActive(true);
    w.Tick();
    if (c.selected < 0) {
        // Stricter than Selected() == -1, which would also accept looks that were partly changed.
        EXPECT_TRUE(looks.AllShown());
    } else {
        EXPECT_EQ(looks.Selected(), c.selected);
    }
    // Reading only.
    EXPECT_EQ(w.app().Get<engine::PrefStore>().GetInt("seting"), c.seting);
    // GetInt gives 0 for an absent key, so only HasKey shows that no 0 was stored.
    EXPECT_EQ(w.app().Get<engine::PrefStore>().HasKey("seting"), c.seting != 0);
}

INSTANTIATE_TEST_SUITE_P(Stored, QualityDisplay,
                         ::testing::Combine(::testing::Values("QallitySet", "SettingsGlobal"),
                                            ::testing::Values(DisplayCase{4, 0}, DisplayCase{3, 1},
                                                              DisplayCase{2, 2}, DisplayCase{1, 3},
                                                              DisplayCase{0, -1},
                                                              DisplayCase{5, -1})));

namespace {
struct ChoiceCase {
    const char* operation;
    int seting;
    int selected;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.operation;
}

class SettingsGlobalChoice : public ::testing::TestWithParam<ChoiceCase> {};
}  // namespace

TEST_P(SettingsGlobalChoice, StoresAndShowsButAppliesNothing) {
    auto c = GetParam();
    test::TestWorld w = optionstest::World();
    // Starts as Ultra, so the other three operations have to move both the number and the looks.
    w.app().Get<engine::PrefStore>().SetInt("seting", 1);
    optionstest::Radio looks(w, kQualityNames);
    auto& host = w.Create("Options");
    host.SetActive(false);
    Link(optionstest::AddByName<game::QualityLooks>(host, "SettingsGlobal"), looks);
    host.SetActive(true);
    QualitySettings::SetQualityLevel(2);
    Application::SetTargetFrameRate(45);
    w.Tick();
    ASSERT_EQ(looks.Selected(), 3);
    ASSERT_TRUE(host.SendMessage(c.operation));
    EXPECT_EQ(w.app().Get<engine::PrefStore>().GetInt("seting"), c.seting);
    EXPECT_EQ(looks.Selected(), c.selected);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(Application::targetFrameRate(), 45);
}

// The operations are found by their text, so the spelling here has to agree with the class.
INSTANTIATE_TEST_SUITE_P(Operations, SettingsGlobalChoice,
                         ::testing::Values(ChoiceCase{"LOW", 4, 0}, ChoiceCase{"MEDIUM", 3, 1},
                                           ChoiceCase{"HIGTHS", 2, 2}, ChoiceCase{"ULTRA", 1, 3}));
