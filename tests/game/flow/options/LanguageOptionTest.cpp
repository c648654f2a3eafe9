/*
 * Taps one language option in a small menu world and follows its transition: darken at once, wait
 * a second, switch the text, store the number and lighten. Menu builds the world and adds the
 * option by class name, so one test body serves all four classes. The fade is static and outlives
 * a test, so it is put into a known state before the tap. A last test checks that the other
 * settings stay as they are.
 */
#include <gtest/gtest.h>

#include <array>

#include "game/flow/options/LanguageOption.h"
#include "game/flow/shared/FadeInOut.h"
#include "support/Game.h"

using namespace engine;
using game::FadeInOut;

namespace {
struct LanguageCase {
    const char* member;
    int language;  // "NewLeng"
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.member;
}

// The menu's texts in four languages (Russian shown), the option under test and its sound.
struct Menu {
    test::TestWorld w = optionstest::World();
    std::array<GameObject*, 4> texts{&w.Create("RUS"), &w.Create("ENG"), &w.Create("POR"),
                                     &w.Create("TUR")};
    AudioSource& source = w.Create("Audio").Add<AudioSource>();
    GameObject& button = w.Create("Language");

    explicit Menu(const char* member) {
        optionstest::MainCamera(w);
        for (size_t i = 1; i < 4; ++i) texts[i]->SetActive(false);
        source.playOnAwake = false;
        button.transform().SetLocalPosition({0, 0, 5});
        button.Add<BoxCollider>();
        // Inactive while the component is added and linked, so it wakes at SetActive(true) with
        // its fields filled.
        button.SetActive(false);
        auto& b = optionstest::AddByName<game::LanguageOptionBase>(button, member);
        b.RUS = texts[0];
        b.ENG = texts[1];
        b.POR = texts[2];
        b.TUR = texts[3];
        b.touchSound = &optionstest::AddClip(w.app(), "touch");
        b.Sound = &source;
        button.SetActive(true);
        w.Tick();
    }
    // Index of the single active text, -1 for none and 99 for several: with ENG and TUR active, 1
    // becomes 99, which no expected index equals.
    int Shown() const {
        int shown = -1;
        for (size_t i = 0; i < 4; ++i)
            if (texts[i]->activeSelf()) shown = shown < 0 ? static_cast<int>(i) : 99;
        return shown;
    }
};

class LanguageOptions : public ::testing::TestWithParam<LanguageCase> {};
}  // namespace

TEST_P(LanguageOptions, DarkenWaitASecondSwitchStoreAndLighten) {
    auto c = GetParam();
    Menu m(c.member);
    // Whatever the previous transition left.
    FadeInOut::Lighten(0.3f);
    // RUSO stores the same 1 again, so for that case only the recorded write below proves that it
    // stored anything.
    m.w.app().Get<engine::PrefStore>().SetInt("NewLeng", 1);

    optionstest::Tap(m.w, {0, 0, 5});
    const double tappedAt = m.w.time();
    EXPECT_EQ(m.source.oneShotsPlaying(), 1);
    ASSERT_TRUE(m.source.clip);
    EXPECT_EQ(m.source.clip->name, "touch");
    EXPECT_EQ(FadeInOut::fadeDir, 1);
    EXPECT_FLOAT_EQ(FadeInOut::fadeSpeed, 0.5f);
    EXPECT_EQ(m.Shown(), 0);

    m.w.RunFor(0.95);
    EXPECT_EQ(m.Shown(), 0);
    EXPECT_EQ(FadeInOut::fadeDir, 1);
    EXPECT_EQ(m.w.app().Get<engine::PrefStore>().GetInt("NewLeng"), 1);

    m.w.RunFor(0.1);
    // Languages count from 1 and texts from 0: TURO stores 4 and shows index 3.
    EXPECT_EQ(m.Shown(), c.language - 1);
    EXPECT_EQ(m.w.app().Get<engine::PrefStore>().GetInt("NewLeng"), c.language);
    EXPECT_EQ(FadeInOut::fadeDir, -1);
    EXPECT_FLOAT_EQ(FadeInOut::fadeSpeed, 0.5f);
    // One second after the tap.
    auto writes = m.w.trace().OfKind("pref-written");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].subject, "NewLeng");
    // 1.5 / 60 is 0.025 seconds, a frame and a half at 60 frames a second, as the wait can end
    // only on a frame.
    EXPECT_NEAR(writes[0].time - tappedAt, 1.0, 1.5 / 60);
}

INSTANTIATE_TEST_SUITE_P(Family, LanguageOptions,
                         ::testing::Values(LanguageCase{"RUSO", 1}, LanguageCase{"ENGO", 2},
                                           LanguageCase{"PORO", 3}, LanguageCase{"TURO", 4}));

TEST(LanguageOptions, DoNotTouchQualityOrSensitivity) {
    Menu m("TURO");
    m.w.app().Get<engine::PrefStore>().SetInt("seting", 3);
    m.w.app().Get<engine::PrefStore>().SetInt("Sen", 2);
    QualitySettings::SetQualityLevel(1);
    optionstest::Tap(m.w, {0, 0, 5});
    // Runs past the switch at one second, so a late write would show as well.
    m.w.RunFor(1.5);
    EXPECT_EQ(m.w.app().Get<engine::PrefStore>().GetInt("seting"), 3);
    EXPECT_EQ(m.w.app().Get<engine::PrefStore>().GetInt("Sen"), 2);
    EXPECT_FALSE(m.w.app().Get<engine::PrefStore>().HasKey("LengSett"));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
}
