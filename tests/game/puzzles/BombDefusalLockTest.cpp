/*
 * Builds a bomb puzzle in code and checks it from the dealing of wire roles to the message the
 * level receives. The first Tick shuffles the wires and renames them by role, so tests set counts,
 * time or skin before it and look wires up by role after it. A wire is then cut through CutWire,
 * the pointer or a tap, or the countdown is left to run out. A decided bomb sends its message
 * through the container and is destroyed after a delay, so its fields have to be read before that.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PuzzleWorld.h"
#include "game/puzzles/BombDefusalLock.h"

using namespace engine;
using game::BombDefusalLock;

namespace {

// Makes a new material on each call, even for a repeated name, so wires do not start out sharing
// one. The reference is taken before the move, after which the asset database owns the material.
Material& AddMaterial(Application& app, const std::string& name) {
    auto m = std::make_unique<Material>(Shader::Find("Diffuse"));
    m->name = name;
    Material& ref = *m;
    app.Get<AssetDatabase>().Add("materials", std::move(m));
    return ref;
}

// A bomb in a level: its container (fail action Lamp.Boom, success Door.Open), its cutters,
// timer display, beeper and `n` wires named by their first colour.
class BombWorld : public puzzletest::PuzzleWorld {
  public:
    // The wires are called wire0, wire1 and so on until the first Tick, when those given a role
    // are renamed after it.
    explicit BombWorld(int n, uint64_t seed = 3, int colours = 3) {
        // The shuffles depend on this global generator, so it is seeded before the bomb exists;
        // the same seed has to give the same roles.
        Random::InitState(seed);
        auto& app = w.app();
        door = &Receiving("Door");
        lamp = &Receiving("Lamp");
        container = &Container("BombCase");
        container->activateFunctions = {{{&door->transform(), "Open"}}};
        container->failFunctions = {{{&lamp->transform(), "Boom"}}};
        auto& obj = w.Create("Bomb");
        obj.Add<AudioSource>();
        obj.Add<MeshRenderer>().sharedMaterials = {&AddMaterial(app, "BombBody")};
        bomb = &obj.Add<BombDefusalLock>();
        auto& cam = w.Create("BombCamera");
        // In this pose no wire lies under the pointer, which suits tests that set currentWire by
        // hand. The pointer and tap tests move the camera and turn it round.
        cam.transform().SetPosition({0, 0, -50});
        cam.transform().SetRotation(Quat::Euler(0, 180, 0));  // looks away from the wires
        cam.Add<Camera>();
        bomb->cameraObject = &cam.transform();
        auto& cutter = w.Create("Cutters");
        auto& anim = cutter.Add<Animation>();
        anim.clip = &puzzletest::AddAnimation(app, "SnipSnip", 0.5f);
        anim.AddClip(anim.clip.get());
        bomb->cutterObject = &cutter.transform();
        auto& timer = w.Create("Timer");
        text = &timer.Add<TextMesh>();
        bomb->timerObject = &timer.transform();
        auto& beeper = w.Create("Beeper");
        beeper.Add<MeshRenderer>().sharedMaterials = {&AddMaterial(app, "BeeperLight")};
        bomb->beeperObject = &beeper.transform();
        for (int i = 0; i < n; ++i) {
            auto& wire = w.Create("wire" + std::to_string(i));
            wire.tag = "Mkwire";
            wire.transform().SetParent(&obj.transform());
            wire.Add<SphereCollider>();
            wire.Add<MeshRenderer>().sharedMaterials = {&AddMaterial(app, "Wire")};
            // This model and the icon below are looked up as children of the wire by name, so both
            // the names and the parenting matter.
            auto& cut = w.Create("WireCut");
            cut.Add<MeshRenderer>().sharedMaterials = {&AddMaterial(app, "WireCutMat")};
            cut.transform().SetParent(&wire.transform());
            w.Create("IconCut").transform().SetParent(&wire.transform());
            bomb->wires.push_back(&wire.transform());
            wireObjects.push_back(&wire);
        }
        // Once the roles are dealt, the first three entries of wireColors belong to the defusing,
        // fatal and speed-up wires in that order. The palette holds four colours, so the colour
        // count must not exceed 4.
        const Color palette[] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color::white()};
        for (int i = 0; i < colours; ++i) bomb->wireColors.push_back(palette[i]);
        bomb->lockParent = &container->transform();
        bomb->activator = player;
        bomb->soundCut = &test::AddClip(app, "snip");
        bomb->soundBeep = &test::AddClip(app, "beep");
        bomb->soundFail = &test::AddClip(app, "bang");
        bomb->soundUnlock = &test::AddClip(app, "defused");
    }

    // Lists the wires that still exist in the order they were created, which is not the shuffled
    // order of bomb->wires. A destroyed wire leaves an empty Ref and is skipped.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& o : wireObjects)
            if (o) out.push_back(o->name);
        return out;
    }
    // Gives the first remaining wire with the role. The result is null before the first Tick, when
    // no wire has a role name yet, and after the last wire of that role is cut.
    GameObject* Wire(const std::string& role) {
        for (auto& o : wireObjects)
            if (o && o->name == role) return o.get();
        return nullptr;
    }
    // Cuts a wire as holding the cut button over it does.
    void CutWire(GameObject& wire) {
        // The wire has to be set first, because StartCutting is not told which one to cut. The
        // extra 0.05 seconds let the cut finish in a frame that falls after wireCutTime.
        bomb->currentWire = &wire.transform();
        bomb->StartCutting();
        w.RunFor(bomb->wireCutTime + 0.05);
    }
    // Counts only what the object named Bomb played, by clip name.
    int Count(const std::string& clip) {
        auto s = puzzletest::Played(w.trace(), "Bomb");
        return static_cast<int>(std::count(s.begin(), s.end(), clip));
    }
    bool bombGone() { return w.world().Find("Bomb") == nullptr; }

    // Plain pointers do not notice destruction. The bomb is removed some time after it is defused
    // or goes off, so its fields must be read before then; bombGone looks it up by name instead.
    GameObject *door = nullptr, *lamp = nullptr;
    game::LockContainer* container = nullptr;
    BombDefusalLock* bomb = nullptr;
    TextMesh* text = nullptr;
    // Refs: a bomb that goes off takes its wires with it.
    std::vector<engine::Ref<GameObject>> wireObjects;
};

// The shuffle leaves nothing where it was, for every size.
class ShuffleCycle : public ::testing::TestWithParam<int> {};
TEST_P(ShuffleCycle, EveryElementLeavesItsPlace) {
    test::TestWorld w = test::CodeWorld();
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Random::InitState(seed);
        std::vector<Color> colours;
        // Red stores the starting index, so an element that stayed in place is one whose red still
        // equals its position.
        for (int i = 0; i < GetParam(); ++i) colours.push_back(Color(float(i), 0, 0, 1));
        BombDefusalLock::RandomizeBuiltinArrayColor(colours);
        for (int i = 0; i < GetParam(); ++i) EXPECT_NE(colours[size_t(i)].r, float(i)) << seed;
    }
}
// Two is the smallest size that can work, with the swap as its only valid result; a single element
// has nowhere else to go.
INSTANTIATE_TEST_SUITE_P(Sizes, ShuffleCycle, ::testing::Values(2, 3, 5, 8));

// Roles for each combination of wire and colour counts.
struct RoleCase {
    const char* name;
    // What the bomb is given, and how many wires of each role it is asked to deal.
    int wires, colours, win, fail, timer;
    // How many wires really get the role, which is less than asked when wires or colours run
    // short.
    int winWires, failWires, timerWires;
    bool fewWiresWarning, fewColoursWarning;
};
class BombRoles : public ::testing::TestWithParam<RoleCase> {};
TEST_P(BombRoles, GivenInTheOrderDefusingFatalSpeedUp) {
    const RoleCase& k = GetParam();
    BombWorld b(k.wires, 5, k.colours);
    b.bomb->winWiresCount = k.win;
    b.bomb->failWiresCount = k.fail;
    b.bomb->timerWiresCount = k.timer;
    b.w.Tick();
    auto n = b.names();
    EXPECT_EQ(std::count(n.begin(), n.end(), "winWire"), k.winWires);
    EXPECT_EQ(std::count(n.begin(), n.end(), "failWire"), k.failWires);
    EXPECT_EQ(std::count(n.begin(), n.end(), "timerWire"), k.timerWires);
    const std::string log = test::LogText(b.w.log());
    // Comparing two bools checks both directions: a case that expects no warning fails if one is
    // logged.
    EXPECT_EQ(log.find("The number of win/fail/timer wires is larger than the total number of "
                       "wires available") != std::string::npos,
              k.fewWiresWarning);
    EXPECT_EQ(log.find("Must have at least 3 wire colors") != std::string::npos,
              k.fewColoursWarning);
    // In the shuffled order the roles come defusing first, then fatal, then speed-up.
    std::string order;
    for (auto& wire : b.bomb->wires)
        if (wire) order += wire->gameObject().name.substr(0, 1);
    std::string expect = std::string(size_t(k.winWires), 'w') +
                         std::string(size_t(k.failWires), 'f') +
                         std::string(size_t(k.timerWires), 't');
    // Only the leading letters are compared, since spare wires come after the roles: Spare has to
    // begin with wft, and its two other wires are not looked at. With too few colours the expected
    // text is empty.
    EXPECT_EQ(order.substr(0, expect.size()), expect);
    // Each role wears its colour, the cut-through model too.
    if (k.colours >= 3)
        for (auto& wire : b.bomb->wires) {
            const std::string role = wire->gameObject().name;
            // -1 marks a spare wire, which has no role colour to check.
            int c = role == "winWire" ? 0 : role == "failWire" ? 1 : role == "timerWire" ? 2 : -1;
            if (c < 0) continue;
            Color want = b.bomb->wireColors[size_t(c)];
            EXPECT_EQ(wire->gameObject().GetComponent<MeshRenderer>()->material()->color(), want);
            // The cut-through model takes the wire's place only after a cut, so it has to start
            // hidden.
            EXPECT_FALSE(wire->Find("WireCut")->gameObject().activeSelf());
        }
}
// TooFewWires asks for 1 + 1 + 1 roles with two wires: defusing and fatal are served first and the
// speed-up goes without. TooFewColours has wires enough, but with two colours no role is dealt at
// all.
INSTANTIATE_TEST_SUITE_P(
    Cases, BombRoles,
    ::testing::Values(RoleCase{"OneEach", 3, 3, 1, 1, 1, 1, 1, 1, false, false},
                      RoleCase{"Spare", 5, 4, 1, 1, 1, 1, 1, 1, false, false},
                      RoleCase{"TwoDefusing", 4, 3, 2, 1, 1, 2, 1, 1, false, false},
                      RoleCase{"TooFewWires", 2, 3, 1, 1, 1, 1, 1, 0, true, false},
                      RoleCase{"TooFewColours", 3, 2, 1, 1, 1, 0, 0, 0, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BombDefusalLock, TheSameSeedShufflesTheSameWires) {
    std::vector<std::vector<std::string>> runs;
    for (uint64_t seed : {11u, 11u}) {
        BombWorld b(5, seed, 4);
        b.w.Tick();
        runs.push_back(b.names());
    }
    // The names are in creation order, so equal lists mean that the same wires got the same roles.
    EXPECT_EQ(runs[0], runs[1]);
}

struct TimeCase {
    float left;
    const char* text;
};
class BombDisplay : public ::testing::TestWithParam<TimeCase> {};
TEST_P(BombDisplay, MinutesSecondsTenths) {
    EXPECT_EQ(BombDefusalLock::FormatTime(GetParam().left), GetParam().text);
}
// Tenths are cut off, not rounded: 9.95 shows 9 seconds and 9 tenths instead of 10 seconds, and
// 0.25 shows 2 tenths.
INSTANTIATE_TEST_SUITE_P(Cases, BombDisplay,
                         ::testing::Values(TimeCase{99, "01:39:0"}, TimeCase{9.95f, "00:09:9"},
                                           TimeCase{60.5f, "01:00:5"}, TimeCase{0.25f, "00:00:2"}));

// Each role's cut, and what the level sees of it.
struct CutCase {
    const char* name;
    const char* role;
    bool success, failure;
    // The countdown's speed after the cut: 0 once the bomb is decided either way, 1.1 after one
    // speed-up.
    float timerSpeed;
    std::vector<std::string> heard;
};
class BombCuts : public ::testing::TestWithParam<CutCase> {};
TEST_P(BombCuts, TheRoleDecides) {
    const CutCase& k = GetParam();
    BombWorld b(3);
    b.w.Tick();
    // The player object is off while the bomb is in use and comes back when it is decided, so the
    // speed-up case leaves it off.
    EXPECT_FALSE(b.player->activeSelf());
    GameObject* wire = b.Wire(k.role);
    ASSERT_NE(wire, nullptr);
    b.CutWire(*wire);
    EXPECT_EQ(b.Count("snip"), 1);
    EXPECT_EQ(b.bomb->success, k.success);
    EXPECT_EQ(b.bomb->failure, k.failure);
    EXPECT_NEAR(b.bomb->timerSpeed, k.timerSpeed, 1e-5);
    // The cut-through model stays in the bomb; the wire is gone.
    EXPECT_EQ(b.Wire(k.role), nullptr);
    // Long enough for the delayed message and the removal of the bomb. For the speed-up wire it
    // shows that neither comes.
    b.w.RunFor(2.1);
    EXPECT_EQ(b.heard, k.heard);
    EXPECT_EQ(b.bombGone(), k.success || k.failure);
    EXPECT_EQ(b.player->activeSelf(), k.success || k.failure);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, BombCuts,
    ::testing::Values(CutCase{"Defusing", "winWire", true, false, 0, {"Door.Open"}},
                      CutCase{"Fatal", "failWire", false, true, 0, {"Lamp.Boom"}},
                      CutCase{"SpeedUp", "timerWire", false, false, 1.1f, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BombDefusalLock, TheCountdownShowsOnItsTextAndRunsFasterAfterASpeedUpCut) {
    BombWorld b(3);
    b.w.Tick();
    // The count starts at 99, shown as 01:39:0, so the first frame already takes it below 01:39.
    // The tenths are left out of the comparison.
    EXPECT_EQ(b.text->text.substr(0, 5), "01:38");
    const float before = b.bomb->timeLeft;
    b.w.RunFor(1);
    const float normal = before - b.bomb->timeLeft;
    b.CutWire(*b.Wire("timerWire"));
    // The cut itself runs mostly at the old speed, so the second measurement starts after it.
    // Dividing its drop by the one before the cut gives the change in speed, 1.1.
    const float mid = b.bomb->timeLeft;
    b.w.RunFor(1);
    EXPECT_NEAR((mid - b.bomb->timeLeft) / normal, 1.1, 0.03);
    EXPECT_EQ(b.text->text, BombDefusalLock::FormatTime(b.bomb->timeLeft));
}

TEST(BombDefusalLock, RunningOutSetsItOffBeepingOnTheWay) {
    BombWorld b(3);
    // Starts above the 10-second mark, so the first frame is silent. One second later 9.5 are left
    // and one beep has sounded; another 9.6 seconds pass zero.
    b.bomb->timeLeft = 10.5f;
    b.w.Tick();
    EXPECT_EQ(b.Count("beep"), 0);
    b.w.RunFor(1);
    EXPECT_EQ(b.Count("beep"), 1);  // the first beep at 10 seconds
    b.w.RunFor(9.6);
    EXPECT_TRUE(b.bomb->failure);
    EXPECT_EQ(b.text->text, "BYE BYE");
    EXPECT_EQ(b.Count("bang"), 1);
    // More than ten beeps within the last ten seconds means they come faster than one a second for
    // part of the way.
    EXPECT_GT(b.Count("beep"), 10);
    // The bang comes at once, while the level's message and the removal follow about a second
    // later. That is why the failure flag is read before this wait.
    b.w.RunFor(1.1);
    EXPECT_EQ(b.heard, std::vector<std::string>{"Lamp.Boom"});
    EXPECT_TRUE(b.bombGone());
}

TEST(BombDefusalLock, ACutAfterTheBombWentOffChangesNothing) {
    BombWorld b(3);
    b.w.Tick();
    GameObject* win = b.Wire("winWire");
    ASSERT_NE(win, nullptr);
    // A Ref becomes empty when its object is destroyed, whereas the plain pointer would still look
    // set in the check below.
    engine::Ref<GameObject> winRef = win;
    b.CutWire(*b.Wire("failWire"));
    // The defusing wire may already be gone with the bomb; a cut on it, if it is left, is ignored.
    if (winRef) b.CutWire(*winRef);
    // Leaves time for a delayed success message to arrive, had the second cut counted.
    b.w.RunFor(2.5);
    EXPECT_EQ(b.heard, std::vector<std::string>{"Lamp.Boom"});
    EXPECT_EQ(b.Count("bang"), 1);
    EXPECT_EQ(b.Count("defused"), 0);
}

TEST(BombDefusalLock, FindsItsHighlightByNameAndDrawsItsHelp) {
    BombWorld b(3);
    b.w.Tick();
    // The rig assigns no highlight shader, so a set one was found by the bomb. The other, Diffuse,
    // is the shader AddMaterial gives the materials.
    ASSERT_NE(b.bomb->highlightShader.get(), nullptr);
    EXPECT_EQ(b.bomb->highlightShader->name, "Self-Illumin/Diffuse");
    EXPECT_EQ(b.bomb->tempShader->name, "Diffuse");
    bool help = false;
    for (auto& d : b.w.app().Get<GuiState>().frameDraws)
        help |= d.kind == GuiDraw::Kind::Label && d.text == BombDefusalLock::kHelpText;
    EXPECT_TRUE(help);
}

// The help label over the bottom 60 pixels, drawn with the scene's skin or, with the field
// empty, the default skin.
class BombSkin : public ::testing::TestWithParam<bool> {};
TEST_P(BombSkin, TheHelpLabelIsDrawnWithIt) {
    const bool skinned = GetParam();
    BombWorld b(3);
    // Set before the first Tick, because the draws of that frame are the ones examined.
    if (skinned) b.bomb->GUISkin = &puzzletest::AddCloseUpSkin(b.w.app());
    b.w.Tick();
    const GUISkin& skin = skinned ? b.bomb->GUISkin->skin : GUISkin::Default();
    std::vector<const GuiDraw*> labels;
    for (auto& d : b.w.app().Get<GuiState>().frameDraws)
        if (d.kind == GuiDraw::Kind::Label) labels.push_back(&d);
    // Fatal on a mismatch, since labels[0] is read next. It also rules out the help being drawn
    // twice in a frame.
    ASSERT_EQ(labels.size(), 1u);
    const GuiDraw& help = *labels[0];
    // On a screen of 1280 by 720 the label starts at y = 660 and spans the full width.
    EXPECT_EQ(help.rect, (Rect{0, 720 - 60, 1280, 60}));
    EXPECT_EQ(help.fontSize, skinned ? 23 : 18);
    EXPECT_EQ(help.textColor, skinned ? Color(0.9f, 1, 0.9f, 1) : Color::white());
    EXPECT_EQ(help.background, skin.label.normal.background);
    EXPECT_EQ(help.alignment, skin.label.alignment);
    EXPECT_EQ(help.padding, skin.label.padding);
    EXPECT_TRUE(help.wordWrap);
}
INSTANTIATE_TEST_SUITE_P(Skins, BombSkin, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Set" : "Empty"; });

}  // namespace

namespace {

// The pointer over a wire and the cut button held on it, as a player cuts.
TEST(BombDefusalLock, ThePointerPicksAWireAndHoldingTheButtonCutsIt) {
    BombWorld b(3);
    // Binds the cut button to the mouse button that the queued events press.
    b.w.app().Get<InputState>().SetAxes({AxisDef{"Fire1", {KeyCode::Mouse0}, {}, 1000, 1000}});
    b.bomb->cameraObject->SetPosition({0, 0, -5});
    b.bomb->cameraObject->SetRotation(Quat::identity());
    // Places the wires at x = -1, 0 and 1, in view of the moved camera and apart from each other
    // on the screen.
    for (int i = 0; i < 3; ++i)
        b.wireObjects[size_t(i)]->transform().SetLocalPosition({i - 1.f, 0, 0});
    b.w.Tick();
    GameObject& wire = *b.Wire("winWire");
    Camera& cam = *b.bomb->cameraObject->gameObject().GetComponent<Camera>();
    // Which of the three defuses depends on the shuffle, so the pointer position is projected from
    // that wire's own place.
    Vec3 s = cam.WorldToScreenPoint(wire.transform().position());
    InputEvent move{InputEvent::Kind::MouseMove};
    move.position = {s.x, s.y};
    b.w.app().Get<InputState>().Queue(move);
    // The move gets a frame of its own, so the picking and the highlight can be checked before a
    // cut begins.
    b.w.Tick();
    EXPECT_EQ(b.bomb->currentWire.get(), &wire.transform());
    EXPECT_FALSE(wire.transform().Find("IconCut")->gameObject().activeSelf());
    EXPECT_EQ(wire.GetComponent<MeshRenderer>()->material()->shader()->name,
              "Self-Illumin/Diffuse");
    InputEvent down{InputEvent::Kind::MouseDown};
    down.position = {s.x, s.y};
    b.w.app().Get<InputState>().Queue(down);
    // Half a second is still inside the cut and 1.1 seconds in total is past its end, so the
    // result has to appear between the two checks.
    b.w.RunFor(0.5);
    EXPECT_TRUE(b.bomb->isCuttingWire);
    EXPECT_FALSE(b.bomb->success);
    b.w.RunFor(0.6);
    EXPECT_TRUE(b.bomb->success);
    EXPECT_EQ(b.Count("snip"), 1);
}

TEST(BombDefusalLock, ReleasingTheButtonEarlyCancelsTheCut) {
    BombWorld b(3);
    b.w.app().Get<InputState>().SetAxes({AxisDef{"Fire1", {KeyCode::Mouse0}, {}, 1000, 1000}});
    b.w.Tick();
    // Set by hand, as the camera still looks away. With the fatal wire, a cut that went through
    // after all would show as a failure.
    b.bomb->currentWire = &b.Wire("failWire")->transform();
    InputEvent down{InputEvent::Kind::MouseDown};
    b.w.app().Get<InputState>().Queue(down);
    b.w.RunFor(0.5);
    EXPECT_TRUE(b.bomb->isCuttingWire);
    InputEvent up{InputEvent::Kind::MouseUp};
    b.w.app().Get<InputState>().Queue(up);
    b.w.Tick();
    EXPECT_FALSE(b.bomb->isCuttingWire);
    // Together with the half second already held, this is more than a full cut takes, so one that
    // had carried on would be finished.
    b.w.RunFor(1);
    EXPECT_FALSE(b.bomb->failure);
    EXPECT_NE(b.Wire("failWire"), nullptr);
    EXPECT_EQ(b.Count("snip"), 0);
}

}  // namespace

namespace {

// On a phone a tap picks the wire under the finger (the engine's tap rule, through the bomb's
// camera) and the cut then runs on by itself: the finger is already up, and a mouse button
// released meanwhile does not stop it. A tap beside the wires picks nothing.
struct TapCase {
    const char* name;
    const char* role;  // the wire tapped; nullptr: beside the wires
    // Presses and releases the mouse button during the cut. The same release cancels a cut that
    // was started with the mouse.
    bool mouseUpWhileCutting;
    bool success, failure;
};
class BombTap : public ::testing::TestWithParam<TapCase> {};
TEST_P(BombTap, ATapPicksTheWireAndCutsIt) {
    const TapCase& k = GetParam();
    BombWorld b(3);
    b.w.app().Get<InputState>().SetAxes({AxisDef{"Fire1", {KeyCode::Mouse0}, {}, 1000, 1000}});
    b.bomb->cameraObject->SetPosition({0, 0, -5});
    b.bomb->cameraObject->SetRotation(Quat::identity());
    for (int i = 0; i < 3; ++i)
        b.wireObjects[size_t(i)]->transform().SetLocalPosition({i - 1.f, 0, 0});
    b.w.Tick();
    Camera& cam = *b.bomb->cameraObject->gameObject().GetComponent<Camera>();
    GameObject* wire = k.role ? b.Wire(k.role) : nullptr;
    // The point (0, 3, 0) lies three units above the row of wires, so a tap there hits none of
    // them.
    Vec3 s = cam.WorldToScreenPoint(wire ? wire->transform().position() : Vec3{0, 3, 0});
    test::TouchAt(b.w.app(), {s.x, s.y});
    b.w.Tick();
    EXPECT_EQ(b.bomb->currentWire.get(), wire ? &wire->transform() : nullptr);
    EXPECT_EQ(b.bomb->isCuttingWire, wire != nullptr);
    if (k.mouseUpWhileCutting) {
        // The press gets its own frame, so the release is a real change of the button. That
        // release is only queued here and takes effect in the run below.
        b.w.app().Get<InputState>().Queue(InputEvent{InputEvent::Kind::MouseDown});
        b.w.Tick();
        b.w.app().Get<InputState>().Queue(InputEvent{InputEvent::Kind::MouseUp});
    }
    b.w.RunFor(b.bomb->wireCutTime + 0.1);
    EXPECT_EQ(b.bomb->success, k.success);
    EXPECT_EQ(b.bomb->failure, k.failure);
    // One snip even when the mouse is pressed in between, so that press does not add a second cut.
    EXPECT_EQ(b.Count("snip"), wire ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(Cases, BombTap,
                         ::testing::Values(TapCase{"DefusingWire", "winWire", false, true, false},
                                           TapCase{"FatalWire", "failWire", false, false, true},
                                           TapCase{"MouseReleasedMeanwhile", "winWire", true, true,
                                                   false},
                                           TapCase{"BesideTheWires", nullptr, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
