/*
 * Checks that the title component shows the one text matching the stored "NewLeng" number and
 * hides the other three, and that it touches none of them when the number is absent or unknown.
 * The preference is written before the first tick, since that is when the component applies it.
 */
#include <gtest/gtest.h>

#include "game/flow/RUSENG.h"
#include "support/Game.h"

using namespace engine;

namespace {
struct DisplayCase {
    int language;               // stored "NewLeng"; 0 is absent
    std::array<bool, 4> shown;  // RU, ENG, POR, TUR
};

void PrintTo(const DisplayCase& c, std::ostream* os) {
    *os << "NewLeng " << c.language;
}

class LanguageDisplay : public ::testing::TestWithParam<DisplayCase> {};
}  // namespace

TEST_P(LanguageDisplay, ShowsTheStoredLanguageOnly) {
    auto c = GetParam();
    test::TestWorld w = flowtest::CodeWorld();
    // For 0 the key is left unwritten, so that case covers a missing preference and not a stored
    // zero.
    if (c.language != 0) w.app().Get<engine::PrefStore>().SetInt("NewLeng", c.language);
    // The scene's own choice: two shown, two hidden.
    std::array<GameObject*, 4> texts = {&w.Create("RU"), &w.Create("ENG"), &w.Create("POR"),
                                        &w.Create("TUR")};
    // Starting from two shown and two hidden makes both directions count: language 3 has to hide
    // RU and ENG and also switch POR on.
    texts[2]->SetActive(false);
    texts[3]->SetActive(false);
    auto& display = w.Create("Title").Add<game::RUSENG>();
    display.thisObjectRU = texts[0];
    display.thisObjectENG = texts[1];
    display.thisObjectPOR = texts[2];
    display.thisObjectTUR = texts[3];
    w.Tick();
    // The order of this array must match the order of the flags in DisplayCase.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(texts[i]->activeSelf(), c.shown[i]) << texts[i]->name;
}

INSTANTIATE_TEST_SUITE_P(
    Stored, LanguageDisplay,
    ::testing::Values(
        DisplayCase{1, {true, false, false, false}}, DisplayCase{2, {false, true, false, false}},
        DisplayCase{3, {false, false, true, false}}, DisplayCase{4, {false, false, false, true}},
        // Nothing or something unknown stored: the scene's defaults stay.
        DisplayCase{0, {true, true, false, false}}, DisplayCase{5, {true, true, false, false}}));
