#include <gtest/gtest.h>

#include <cmath>

#include "PuzzleWorld.h"
#include "game/puzzles/SafeCrackLock.h"

using namespace engine;
using game::SafeCrackLock;
using puzzletest::PuzzleWorld;

namespace {

constexpr float kW = 1280, kH = 720;

// The safe in a small level: its container (success action: Door.Open), the close-up camera
// and the puzzle object with its stethoscope, sweet-spot marker and dial, opened by the player.
class SafeWorld : public PuzzleWorld {
  public:
    explicit SafeWorld(uint64_t seed = 1) {
        Random::InitState(seed);
        playerCamera->tag = "Suka";
        test::MainCamera(w);
        door = &Receiving("Door");
        container = &Container("Safe");
        container->activateFunctions = {{{&door->transform(), "Open"}}};
        auto& obj = w.Create("SafePuzzle");
        obj.Add<AudioSource>();
        auto& box = obj.Add<BoxCollider>();
        box.size = {4, 3, 0.1f};
        lock = &obj.Add<SafeCrackLock>();
        stethoscope = &w.Create("Stethoscope");
        hotspot = &w.Create("Hotspot");
        dial = &w.Create("Dial");
        for (auto* c : {stethoscope, hotspot, dial}) c->transform().SetParent(&obj.transform());
        lock->stethoscope = &stethoscope->transform();
        lock->hotspotObject = &hotspot->transform();
        lock->dial = &dial->transform();
        lock->lockParent = &container->transform();
        lock->activator = player;
        lock->sequence = {5, 2, 4};
        lock->soundTurn = &test::AddClip(w.app(), "turn", 0.3f);
        lock->soundClick = &test::AddClip(w.app(), "click");
        lock->soundReset = &test::AddClip(w.app(), "reset");
        lock->soundUnlock = &test::AddClip(w.app(), "unlock");
        // The container has brought the puzzle up: the player is hidden, the camera off.
        player->SetActive(false);
        playerCamera->GetComponent<Camera>()->SetEnabled(false);
    }

    void Axis(const char* name, float v) {
        InputEvent e{InputEvent::Kind::Axis};
        e.axis = name;
        e.value = v;
        w.app().Get<InputState>().Queue(e);
    }
    void Finger(int id, Vec2 at, TouchPhase phase) {
        InputEvent e{InputEvent::Kind::Touch};
        e.touchId = id;
        e.position = at;
        e.phase = phase;
        w.app().Get<InputState>().Queue(e);
    }
    std::vector<std::string> sounds() { return puzzletest::Played(w.trace(), "SafePuzzle"); }
    int Count(const std::string& clip) {
        int n = 0;
        for (auto& s : sounds()) n += s == clip;
        return n;
    }
    bool puzzleGone() { return w.world().Find("SafePuzzle") == nullptr; }

    GameObject* door = nullptr;
    game::LockContainer* container = nullptr;
    SafeCrackLock* lock = nullptr;
    GameObject *stethoscope = nullptr, *hotspot = nullptr, *dial = nullptr;
};

TEST(SafeCrackLock, StartFacesTheCameraAndRuns) {
    SafeWorld s;
    s.lock->direction = 5;
    s.w.Tick();
    EXPECT_EQ(s.lock->controlsType, "android");
    EXPECT_NE(test::LogText(s.w.log()).find("android"), std::string::npos);
    EXPECT_EQ(s.lock->PlayerCamera.get(), s.playerCamera->GetComponent<Camera>());
    Vec3 p = s.lock->transform().position();
    EXPECT_NEAR(p.z, 2, 1e-4);
    EXPECT_NEAR(s.lock->transform().forward().z, -1, 1e-4);  // turned to face the camera
    EXPECT_EQ(s.lock->direction, 1);
    EXPECT_EQ(s.lock->lockState, 1);
}

TEST(SafeCrackLock, TheSameSeedHidesTheSweetSpotInTheSamePlace) {
    std::vector<Vec3> spots;
    for (uint64_t seed : {7u, 7u, 8u}) {
        SafeWorld s(seed);
        s.w.Tick();
        Vec3 local = s.hotspot->transform().localPosition();
        EXPECT_LE(std::fabs(local.x), 2.f);
        EXPECT_LE(std::fabs(local.y), 1.5f);
        EXPECT_EQ(local.z, 0);
        EXPECT_EQ(s.lock->hotspot, s.hotspot->transform().position());
        spots.push_back(local);
    }
    EXPECT_EQ(spots[0], spots[1]);
    EXPECT_NE(spots[0], spots[2]);
}

TEST(SafeCrackLock, AFixedSweetSpotStaysWhereTheScenePutIt) {
    SafeWorld s;
    s.lock->randomHotspot = false;
    s.hotspot->transform().SetLocalPosition({0.3f, -0.2f, 0});
    s.w.Tick();
    EXPECT_EQ(s.hotspot->transform().localPosition(), Vec3(0.3f, -0.2f, 0));
}

struct NumberCase {
    float angle;
    int number;
};
class DialNumbers : public ::testing::TestWithParam<NumberCase> {};
TEST_P(DialNumbers, NearestWholeStepOfThreePointSixDegrees) {
    EXPECT_EQ(SafeCrackLock::DialNumber(GetParam().angle), GetParam().number);
}
INSTANTIATE_TEST_SUITE_P(Cases, DialNumbers,
                         ::testing::Values(NumberCase{0, 0}, NumberCase{1.7f, 0},
                                           NumberCase{1.9f, 1}, NumberCase{180, 50},
                                           NumberCase{356.5f, 99}, NumberCase{358.3f, 100},
                                           NumberCase{360, 100}));

// One turn of one degree (dialSpeed 60 over a sixtieth of a second) from a starting angle.
struct TurnCase {
    const char* name;
    float from;
    bool left;
    int direction;
    std::vector<int> sequence;
    float to;
    int index;         // sequenceIndex after
    float resetCount;  // dialResetCount after
    int clicks;
};
class DialTurns : public ::testing::TestWithParam<TurnCase> {};
TEST_P(DialTurns, WrapAndClickOnlyTheRightWay) {
    const TurnCase& k = GetParam();
    SafeWorld s;
    s.w.Tick();
    s.lock->SetEnabled(false);  // the turns below are the test's own
    s.lock->dialSpeed = 60;
    s.lock->dialTarget = k.from;
    s.lock->direction = k.direction;
    s.lock->sequence = k.sequence;
    ASSERT_NEAR(Time::deltaTime(), 1.0 / 60, 1e-6);
    k.left ? s.lock->DialLeft(1) : s.lock->DialRight(1);
    EXPECT_NEAR(s.lock->dialTarget, k.to, 1e-3);
    EXPECT_EQ(s.lock->sequenceIndex, k.index);
    EXPECT_NEAR(s.lock->dialResetCount, k.resetCount, 1e-3);
    EXPECT_EQ(s.Count("click"), k.clicks);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, DialTurns,
    ::testing::Values(TurnCase{"LeftWrapsBelowZero", 0.5f, true, 1, {50}, 359.5f, 0, 0, 0},
                      TurnCase{"RightWrapsPastThreeSixty", 359.5f, false, -1, {50}, 0.5f, 0, 0, 0},
                      // Just above 0 the position answers to 100, just below 360 to 0.
                      TurnCase{"ZeroAnswersHundred", 2, true, 1, {100}, 1, 1, 0, 1},
                      TurnCase{"ThreeSixtyAnswersZero", 358.5f, false, -1, {0}, 359.5f, 1, 0, 1},
                      // The right number reached the wrong way only counts towards a reset.
                      TurnCase{"WrongWayNoClick", 2, true, -1, {100}, 1, 0, 1, 0},
                      TurnCase{"WrongWayRight", 358.5f, false, 1, {0}, 359.5f, 0, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Wrong-way turning over the limit starts the combination again in the starting direction.
struct ResetCase {
    int index;
    int direction;
};
class WrongWayReset : public ::testing::TestWithParam<ResetCase> {};
TEST_P(WrongWayReset, RestoresTheStartingDirectionAndPlaysTheResetSound) {
    SafeWorld s;
    s.w.Tick();
    s.lock->SetEnabled(false);
    s.lock->sequenceIndex = GetParam().index;
    s.lock->direction = GetParam().direction;
    s.lock->dialResetCount = 71;  // 100 degrees a second adds 1.67 this step: over 72
    s.lock->Reset();
    EXPECT_EQ(s.lock->sequenceIndex, 0);
    EXPECT_EQ(s.lock->direction, 1);
    EXPECT_EQ(s.lock->dialResetCount, 0);
    EXPECT_EQ(s.Count("reset"), 1);
    s.lock->dialResetCount = 10;
    s.lock->Reset();  // under the limit: only counts
    EXPECT_NEAR(s.lock->dialResetCount, 10 + 100.0 / 60, 1e-3);
    EXPECT_EQ(s.Count("reset"), 1);
}
INSTANTIATE_TEST_SUITE_P(Cases, WrongWayReset,
                         ::testing::Values(ResetCase{0, 1}, ResetCase{1, -1}, ResetCase{2, 1},
                                           ResetCase{3, -1}));

struct LoudCase {
    float d;
    float loudness;
};
class SweetSpotLoudness : public ::testing::TestWithParam<LoudCase> {};
TEST_P(SweetSpotLoudness, FullInsideTheRangeFadingAcrossTheFalloff) {
    EXPECT_NEAR(SafeCrackLock::Loudness(GetParam().d, 0.05f, 0.1f), GetParam().loudness, 1e-5);
}
INSTANTIATE_TEST_SUITE_P(Cases, SweetSpotLoudness,
                         ::testing::Values(LoudCase{0, 1}, LoudCase{0.05f, 1}, LoudCase{0.1f, 0.5f},
                                           LoudCase{0.15f, 0}, LoudCase{0.3f, 0}));

// The combination found by the keyboard's "Horizontal" axis: left for 5, right for 2, left
// for 4, then the safe opens through its container.
TEST(SafeCrackLock, TheCombinationInAlternatingDirectionsOpensTheSafe) {
    SafeWorld s;
    s.w.Tick();
    auto turnUntil = [&](float axis, int index) {
        s.Axis("Horizontal", axis);
        for (int i = 0; i < 400 && s.lock->sequenceIndex < index; ++i) s.w.Tick();
        s.Axis("Horizontal", 0);
        s.w.Tick();
        return s.lock->sequenceIndex;
    };
    EXPECT_EQ(turnUntil(1, 1), 1);
    EXPECT_EQ(100 - SafeCrackLock::DialNumber(s.lock->dialTarget), 5);
    EXPECT_EQ(s.lock->direction, -1);
    EXPECT_EQ(turnUntil(-1, 2), 2);
    EXPECT_EQ(turnUntil(1, 3), 3);
    EXPECT_EQ(s.Count("click"), 3);
    EXPECT_EQ(s.Count("reset"), 0);
    EXPECT_GT(s.Count("turn"), 0);
    // The dial moves in whole steps.
    float z = s.dial->transform().localEulerAngles().z;
    float steps = z / 3.6f;
    EXPECT_NEAR(steps, std::round(steps), 1e-3);
    EXPECT_EQ(s.lock->lockState, 2);
    EXPECT_EQ(s.Count("unlock"), 1);
    EXPECT_TRUE(s.heard.empty());
    s.w.RunFor(1.1);
    EXPECT_EQ(s.heard, std::vector<std::string>{"Door.Open"});
    EXPECT_FALSE(s.container->locked);
    EXPECT_TRUE(s.player->activeSelf());
    EXPECT_TRUE(s.playerCamera->GetComponent<Camera>()->enabled());
    EXPECT_TRUE(s.puzzleGone());
}

TEST(SafeCrackLock, AnEmptyCombinationOpensAtTheEndOfTheFirstFrame) {
    SafeWorld s;
    s.lock->sequence.clear();
    s.w.Tick();
    EXPECT_EQ(s.lock->lockState, 2);
    s.w.RunFor(1.1);
    EXPECT_EQ(s.heard, std::vector<std::string>{"Door.Open"});
}

TEST(SafeCrackLock, AbortGivesThePlayerBackAndTheSafeStaysLocked) {
    SafeWorld s;
    s.w.Tick();
    bool help = false;
    for (auto& d : s.w.app().Get<GuiState>().frameDraws)
        help |= d.kind == GuiDraw::Kind::Label && d.text == SafeCrackLock::kHelpText &&
                d.rect.y == kH - 100 && d.rect.width == kW && d.rect.height == 100;
    EXPECT_TRUE(help);
    for (auto* p : s.panels) p->GetComponent<BoxCollider>()->SetEnabled(false);
    test::TouchAt(s.w.app(), {50, kH - 25});  // the abort button, top left
    s.w.Tick(2);
    EXPECT_TRUE(s.puzzleGone());
    EXPECT_TRUE(s.player->activeSelf());
    // The camera and the on-screen controls come back with the player.
    EXPECT_EQ(s.controls(), PuzzleWorld::Controls::On);
    EXPECT_TRUE(s.container->locked);
    EXPECT_TRUE(s.heard.empty());
}

// Where a finger lands decides what it holds.
struct AssignCase {
    const char* name;
    float x;  // fraction of the screen width
    bool stethoscope;
    bool dial;
};
class TouchAssignment : public ::testing::TestWithParam<AssignCase> {};
TEST_P(TouchAssignment, LeftHoldsTheDialRightTheStethoscopeMiddleNothing) {
    const AssignCase& k = GetParam();
    SafeWorld s;
    s.w.Tick();
    s.Finger(3, {k.x * kW, kH / 2}, TouchPhase::Began);
    s.w.Tick();
    EXPECT_EQ(s.lock->touchStethoscope, k.stethoscope);
    EXPECT_EQ(s.lock->touchStethoscopeIndex, k.stethoscope ? 0 : -1);
    EXPECT_EQ(s.lock->touchDial, k.dial);
    EXPECT_EQ(s.lock->touchDialIndex, k.dial ? 0 : -1);
    s.Finger(3, {k.x * kW, kH / 2}, TouchPhase::Ended);
    s.w.Tick();
    EXPECT_FALSE(s.lock->touchStethoscope);
    EXPECT_FALSE(s.lock->touchDial);
}
INSTANTIATE_TEST_SUITE_P(Cases, TouchAssignment,
                         ::testing::Values(AssignCase{"Left", 0.2f, false, true},
                                           AssignCase{"Middle", 0.45f, false, false},
                                           AssignCase{"Right", 0.7f, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SafeCrackLock, ThreeFingersFreezeTheAssignments) {
    SafeWorld s;
    s.w.Tick();
    s.Finger(0, {0.7f * kW, 300}, TouchPhase::Began);
    s.Finger(1, {0.2f * kW, 300}, TouchPhase::Began);
    s.Finger(2, {0.25f * kW, 300}, TouchPhase::Began);
    s.w.Tick();
    EXPECT_FALSE(s.lock->touchStethoscope);
    EXPECT_FALSE(s.lock->touchDial);
}

// The stethoscope's focus, one frame after it starts at 0.5, for each number of fingers down.
struct FocusCase {
    const char* name;
    int fingers;      // 0: none; 1: the stethoscope finger; 2: with a dial finger; 3: and one more
    bool moved;       // the stethoscope finger moved this frame
    float direction;  // +1 focus rises, -1 falls, 0 stays
};
class StethoscopeFocus : public ::testing::TestWithParam<FocusCase> {};
TEST_P(StethoscopeFocus, StillListensMovingDoesNot) {
    const FocusCase& k = GetParam();
    SafeWorld s;
    s.w.Tick();
    const Vec2 steth{0.7f * kW, 360};
    if (k.fingers >= 1) s.Finger(0, steth, TouchPhase::Began);
    if (k.fingers >= 2) s.Finger(1, {0.1f * kW, 360}, TouchPhase::Began);
    s.w.Tick();
    if (k.fingers >= 3) s.Finger(2, {0.5f * kW, 360}, TouchPhase::Began);
    if (k.moved) s.Finger(0, steth + Vec2{5, 0}, TouchPhase::Moved);
    s.lock->focus = 0.5f;
    s.w.Tick();
    const float f = s.lock->focus;
    if (k.direction > 0) {
        EXPECT_NEAR(f, 0.5f + 0.5f * 5 / 60.f, 1e-4);
    }
    if (k.direction < 0) {
        EXPECT_NEAR(f, 0.5f - 0.5f * 5 / 60.f, 1e-4);
    }
    if (k.direction == 0) {
        EXPECT_EQ(f, 0.5f);
    }
}
INSTANTIATE_TEST_SUITE_P(Cases, StethoscopeFocus,
                         ::testing::Values(FocusCase{"NoFingerStillMouse", 0, false, 1},
                                           FocusCase{"OneStill", 1, false, 1},
                                           FocusCase{"OneMoving", 1, true, -1},
                                           FocusCase{"TwoStill", 2, false, 1},
                                           FocusCase{"TwoMoving", 2, true, -1},
                                           FocusCase{"ThreeFrozen", 3, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SafeCrackLock, AStillStethoscopeOnTheSweetSpotIsHeard) {
    SafeWorld s;
    s.lock->randomHotspot = false;
    s.hotspot->transform().SetLocalPosition({0, 0, 0});
    s.w.Tick();
    // The finger on the right of the screen, over the door's middle: the ray through the screen
    // centre would hit it at the sweet spot, so put the sweet spot under the finger instead.
    const Vec2 at{0.7f * kW, kH / 2};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Camera::main()->ScreenPointToRay(at), hit, 50));
    s.lock->hotspot = hit.point + Vec3::forward() * 0.02f;
    s.Finger(0, at, TouchPhase::Began);
    s.w.Tick(60);
    auto& src = *s.lock->GetComponent<AudioSource>();
    EXPECT_GT(src.volume, 0.9f);
    EXPECT_NEAR(src.volume, s.lock->focus, 0.02f);
    // Slid far from it, the dial goes silent.
    s.Finger(0, {0.95f * kW, kH * 0.9f}, TouchPhase::Moved);
    s.w.Tick();
    EXPECT_EQ(src.volume, 0);
}

// The dial finger: alone, a swipe right turns right; with the stethoscope finger down too, a
// swipe of the dial finger right turns left.
struct DialTouchCase {
    const char* name;
    bool withStethoscope;
    float dx;
    bool increases;
};
class DialByTouch : public ::testing::TestWithParam<DialTouchCase> {};
TEST_P(DialByTouch, TurnsByTheFingersDown) {
    const DialTouchCase& k = GetParam();
    SafeWorld s;
    s.lock->sequence = {10};  // far from 180 degrees: no click in the way
    s.w.Tick();
    s.lock->dialTarget = 180;
    const Vec2 dial{0.1f * kW, 360};
    if (k.withStethoscope) s.Finger(0, {0.8f * kW, 360}, TouchPhase::Began);
    s.Finger(1, dial, TouchPhase::Began);
    s.w.Tick();
    s.Finger(1, dial + Vec2{k.dx, 0}, TouchPhase::Moved);
    s.w.Tick();
    if (k.increases) {
        EXPECT_GT(s.lock->dialTarget, 180);
    } else {
        EXPECT_LT(s.lock->dialTarget, 180);
    }
    EXPECT_GT(s.Count("turn"), 0);
}
INSTANTIATE_TEST_SUITE_P(Cases, DialByTouch,
                         ::testing::Values(DialTouchCase{"AloneRight", false, 10, true},
                                           DialTouchCase{"AloneLeft", false, -10, false},
                                           DialTouchCase{"BothRight", true, 10, false},
                                           DialTouchCase{"BothLeft", true, -10, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The abort button and the help label are drawn with the scene's skin, or the default skin when
// the field is empty.
class SafeSkin : public ::testing::TestWithParam<bool> {};
TEST_P(SafeSkin, TheAbortButtonAndHelpLabelAreDrawnWithIt) {
    const bool skinned = GetParam();
    SafeWorld s;
    if (skinned) s.lock->GUISkin = &puzzletest::AddCloseUpSkin(s.w.app());
    const GUISkin& skin = skinned ? s.lock->GUISkin->skin : GUISkin::Default();
    s.w.Tick();
    const GuiDraw *abort = nullptr, *help = nullptr;
    for (auto& d : s.w.app().Get<GuiState>().frameDraws) {
        if (d.kind == GuiDraw::Kind::Button) abort = &d;
        if (d.kind == GuiDraw::Kind::Label) help = &d;
    }
    ASSERT_TRUE(abort && help);
    EXPECT_EQ(abort->rect, (Rect{0, 0, 100, 50}));
    EXPECT_EQ(abort->fontSize, skinned ? 31 : 18);
    EXPECT_EQ(abort->textColor, skin.button.normal.textColor);
    EXPECT_EQ(abort->background, skin.button.normal.background);
    EXPECT_EQ(abort->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(help->fontSize, skinned ? 23 : 18);
    EXPECT_EQ(help->textColor, skin.label.normal.textColor);
    EXPECT_EQ(help->background, skinned ? Color(0, 0, 0, 0.7f) : Color::clear());
    EXPECT_EQ(help->alignment, skinned ? TextAnchor::LowerCenter : TextAnchor::UpperLeft);
    EXPECT_EQ(help->padding, skin.label.padding);
}
INSTANTIATE_TEST_SUITE_P(Skins, SafeSkin, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Set" : "Empty"; });

}  // namespace

namespace {

// The close-up's texts follow the stored language; English, or none stored, shows them as
// written.
struct LanguageCase {
    int language;  // "NewLeng"; 0: none stored
    const char* abort;
    bool englishHelp;
};
class SafeLanguage : public ::testing::TestWithParam<LanguageCase> {};
TEST_P(SafeLanguage, TheAbortCaptionAndHelpInTheStoredLanguage) {
    const LanguageCase& k = GetParam();
    SafeWorld s;
    if (k.language) Prefs::SetInt("NewLeng", k.language);
    s.w.Tick();
    std::string abort, help;
    for (auto& d : s.w.app().Get<GuiState>().frameDraws) {
        if (d.kind == GuiDraw::Kind::Button) abort = d.text;
        if (d.kind == GuiDraw::Kind::Label) help = d.text;
    }
    EXPECT_EQ(abort, k.abort);
    EXPECT_FALSE(help.empty());
    EXPECT_EQ(help == SafeCrackLock::kHelpText, k.englishHelp);
}
INSTANTIATE_TEST_SUITE_P(Languages, SafeLanguage,
                         ::testing::Values(LanguageCase{0, "Abort", true},
                                           LanguageCase{1, "Отмена", false},
                                           LanguageCase{2, "Abort", true},
                                           LanguageCase{3, "Cancelar", false},
                                           LanguageCase{4, "Vazgeç", false}));

}  // namespace

namespace {

// A level whose player camera keeps the main camera's tag (nothing tagged "Suka"): the close-up
// gives back the camera its container switched off.
TEST(SafeCrackLock, WithoutASukaCameraGivesBackTheContainersCamera) {
    SafeWorld s;
    s.playerCamera->tag = "Untagged";
    s.w.Tick();
    EXPECT_EQ(s.lock->PlayerCamera.get(), s.playerCamera->GetComponent<Camera>());
    test::TouchAt(s.w.app(), {50, kH - 25});  // the abort button
    s.w.Tick(2);
    EXPECT_TRUE(s.puzzleGone());
    EXPECT_TRUE(s.playerCamera->GetComponent<Camera>()->enabled());
}

}  // namespace
