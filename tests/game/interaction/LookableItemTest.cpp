// Examinable items: taken to the eye, turned, put back where they lay; weapons, layers, freezing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "framework/camera/FirstPersonCamera.h"
#include "framework/interaction/InteractionManager.h"
#include "framework/look/TouchLook.h"
#include "framework/player/FirstPersonController.h"
#include "framework/player/PlayerEventHandler.h"
#include "framework/player/PlayerInput.h"
#include "game/interaction/LookableItem.h"
#include "game/register.h"
#include "tests/game/doors/DoorRig.h"

using namespace engine;
using game::LookableItem;

namespace {

// Drives an examinable item through its whole cycle in a small test world: taken, carried to the
// eye, turned, let go and brought back. Holder builds the player, the camera and the item, and
// records the item's events. A test calls Start, then Use, lets simulated time pass and compares
// poses, layers and input flags. Start has to come before Use, because the item is built inactive
// and is switched on there, which leaves room to change its settings first. Later cases add a
// pivot, a wielded weapon, an early release, missing components and layer edge cases.
constexpr int kWeaponLayer = 12;

// The game installed (the framework's player frame and timers with it), 50 frames a second.
engine::Application::Options GameRig() {
    auto o = doortest::Rig();
    // Assignment replaces whatever module list the door rig came with, so game::Register is the
    // one entry left.
    o.modules = {game::Register};
    return o;
}

// The player at (0, 1, 0) looking along +z with its eye 0.7 up; a box item 1.5 ahead at eye
// height, with a child (and a grandchild under it) and a shelf as its parent.
struct Holder {
    // Declared first, because the object references below are initialised from it; it is also
    // destroyed after the members that follow.
    test::TestWorld w{GameRig()};
    GameObject& player = w.Create("Player");
    GameObject& eye = w.Create("PlayerCamera");
    GameObject& shelf = w.Create("Shelf");
    GameObject& item = w.Create("Item");
    GameObject& child = w.Create("Label");
    GameObject& grandchild = w.Create("Ink");
    framework::PlayerEventHandler* events = nullptr;
    framework::PlayerInput* input = nullptr;
    framework::InteractionManager* manager = nullptr;
    framework::TouchLook* touch = nullptr;
    framework::FirstPersonCamera* camera = nullptr;
    Rigidbody* body = nullptr;
    LookableItem* lookable = nullptr;
    // Names of the item's events in the order they were raised. The member events, without the
    // underscore, is the player's handler instead.
    std::vector<std::string> events_;

    // With parented false the item stays at the top of the scene, which is what the release cases
    // vary; the shelf object exists either way.
    explicit Holder(bool parented = true) {
        w.app().Get<LayerNames>().names[kWeaponLayer] = "Weapon";
        player.tag = "Player";
        player.transform().SetLocalPosition({0, 1, 0});
        player.Add<CharacterController>();
        player.Add<framework::FirstPersonController>();
        events = &player.Add<framework::PlayerEventHandler>();
        input = &player.Add<framework::PlayerInput>();
        manager = &player.Add<framework::InteractionManager>();
        touch = &player.Add<framework::TouchLook>();
        player.Add<AudioSource>().playOnAwake = false;
        eye.transform().SetParent(&player.transform());
        eye.transform().SetLocalPosition({0, 0.7f, 0});
        eye.Add<Camera>();
        camera = &eye.Add<framework::FirstPersonCamera>();
        camera->pitchDownLimit = 60;

        // Parent first, pose second: the setters below take world values, so the item ends level
        // with the eye (1 + 0.7 = 1.7) with or without a parent.
        if (parented) item.transform().SetParent(&shelf.transform());
        item.transform().SetPosition({0, 1.7f, 1.5f});
        item.transform().SetRotation(Quat::Euler(0, 30, 0));
        // The three objects get layers 3, 4 and 5, all different, so a test can tell which of them
        // was changed and whether each got its own layer back.
        item.layer = 3;
        item.Add<BoxCollider>().size = {0.3f, 0.3f, 0.3f};
        child.transform().SetParent(&item.transform(), false);
        child.layer = 4;
        grandchild.transform().SetParent(&child.transform(), false);
        grandchild.layer = 5;
        // Off while the remaining components are added, so the item starts only when Start
        // switches it on, with its settings complete.
        item.SetActive(false);
        body = &item.Add<Rigidbody>();
        body->useGravity = false;
        lookable = &item.Add<LookableItem>();
        lookable->fetchSpeed = 25;  // half the way each 50 Hz frame
        lookable->lookPosition = {0, -0.1f, 0.5f};
        lookable->lookRotation = {10, 0, 0};
        // Each listener keeps its own copy of the name but points back to this Holder, so the
        // Holder must stay where it was built for as long as the events can fire.
        for (auto [ev, name] : {std::pair{&lookable->onStartGrab, "start-grab"},
                                {&lookable->onGrabbed, "grabbed"},
                                {&lookable->onStartPutAway, "start-put-away"},
                                {&lookable->onPutAway, "put-away"}})
            ev->AddListener([this, n = std::string(name)] { events_.push_back(n); });
        lookable->GrabSounds = {&test::AddClip(w.app(), "pick")};
        lookable->DropSounds = {&test::AddClip(w.app(), "drop")};
    }
    // Anything the item should find when it starts, such as a pivot or another fetch speed, is set
    // before this call.
    void Start() {
        item.SetActive(true);
        w.Tick(2);
    }
    // Goes through the manager, so it obeys allowInteraction: while the item is on its way in, the
    // call does nothing, and a test that wants it released then calls the item directly.
    void Use() {  // the interact control
        manager->Interact();
        w.Tick();
    }
    // Takes lookPosition from the eye's space to the world's. With the eye at (0, 1.7, 0) looking
    // along +z, {0, -0.1, 0.5} becomes (0, 1.6, 0.5).
    Vec3 eyeTarget() const { return eye.transform().TransformPoint(lookable->lookPosition); }
    // The look rotation multiplies on the right, so it is applied in the eye's own frame: 10
    // degrees about the eye's x axis, whichever way the player faces.
    Quat eyeRotation() const {
        return eye.transform().rotation() * Quat::Euler(lookable->lookRotation);
    }
    // A find result of 0 means the detail begins with the clip's name, so text after the name does
    // not matter; each match adds 1.
    int Sounds(const std::string& clip) {
        int n = 0;
        for (auto& e : w.trace().OfKind("sound-played")) n += e.detail.find(clip) == 0;
        return n;
    }
};

// The place is exact; the turn comes back through the body's own pose once it is dynamic again
// (Bullet's float matrices), so it is exact to a millionth.
void ExpectAt(const Transform& t, Vec3 p, Quat q) {
    EXPECT_EQ(t.position(), p);
    // Compared part by part, so a negated quaternion would fail here although it stands for the
    // same turn.
    EXPECT_NEAR(t.rotation().x, q.x, 1e-6f);
    EXPECT_NEAR(t.rotation().y, q.y, 1e-6f);
    EXPECT_NEAR(t.rotation().z, q.z, 1e-6f);
    EXPECT_NEAR(t.rotation().w, q.w, 1e-6f);
}

}  // namespace

TEST(LookableItem, GoesToTheEyeTurnsAndReturnsExactlyWithTheSceneStartPlace) {
    Holder h;
    h.Start();
    // Read before the item is disturbed: this is the pose it has to come back to.
    const Vec3 home = h.item.transform().position();
    const Quat homeRot = h.item.transform().rotation();
    // Knocked about before it is taken: it still goes back to where the level started it.
    h.item.transform().SetPosition({0.05f, 1.75f, 1.45f});
    // Gives the manager a frame to aim at the item where it now lies, since Use acts on whatever
    // is aimed at.
    h.w.Tick();
    ASSERT_EQ(h.manager->aimed(), h.lookable);
    h.Use();
    EXPECT_TRUE(h.lookable->grabbed());
    EXPECT_TRUE(h.lookable->fetching());
    EXPECT_FALSE(h.input->allowGameplayInput);
    EXPECT_FALSE(h.camera->allowLookInput);
    EXPECT_FALSE(h.input->allowInteraction) << "no interaction while moving";
    EXPECT_EQ(h.Sounds("pick"), 1);
    EXPECT_EQ(h.events->currentInteractable(), h.lookable);
    // Own object and direct child on "Weapon"; the grandchild keeps its layer.
    EXPECT_EQ(h.item.layer, kWeaponLayer);
    EXPECT_EQ(h.child.layer, kWeaponLayer);
    EXPECT_EQ(h.grandchild.layer, 5);

    // At fetch speed 25 half the distance is left after each frame (25 x 0.02 = 0.5). Halving
    // alone never quite arrives, so the exact comparison below also shows that the item ends on
    // the target itself.
    h.w.RunFor(1);
    EXPECT_FALSE(h.lookable->fetching());
    EXPECT_TRUE(h.input->allowInteraction);
    ExpectAt(h.item.transform(), h.eyeTarget(), h.eyeRotation());
    EXPECT_EQ(h.events_, (std::vector<std::string>{"start-grab", "grabbed"}));

    // The look control turns it about the camera's up axis: -lookSpeed x horizontal a frame.
    h.touch->SetEnabled(false);
    // With the touch component disabled, the vector written here stands through the three frames
    // that follow.
    h.touch->lookVector = {2, 0};
    const Quat before = h.item.transform().rotation();
    h.w.Tick(3);
    // Three frames at horizontal 2 give 30 degrees, so 10 a frame, or 5 for each unit of input.
    // AngleBetween gives a size without a direction, so the sense of the turn is not checked.
    EXPECT_NEAR(LookableItem::AngleBetween(before, h.item.transform().rotation()), 30, 0.05f);
    EXPECT_EQ(h.item.transform().position(), h.eyeTarget()) << "turning does not move it";
    h.touch->lookVector = {};

    // Read before Use, which also runs a frame and so moves the clock on.
    const double released = h.w.time();
    h.Use();  // the interact control lets it go
    EXPECT_FALSE(h.lookable->grabbed());
    EXPECT_EQ(h.item.layer, 3);
    EXPECT_EQ(h.child.layer, 4);
    EXPECT_FALSE(h.input->allowGameplayInput) << "still frozen on the way back";
    EXPECT_NEAR(h.manager->crosshairTimeout, released + 0.5, 1e-4);
    EXPECT_TRUE(h.body->isKinematic) << "held still on its way, whatever the release pushed";
    h.w.RunFor(1);
    ExpectAt(h.item.transform(), home, homeRot);
    EXPECT_FALSE(h.body->isKinematic);
    // The body is dynamic again and has no gravity, so a push left over from the release would
    // show as drift during this second.
    h.w.RunFor(1);
    ExpectAt(h.item.transform(), home, homeRot);  // and it rests there
    EXPECT_TRUE(h.input->allowGameplayInput);
    EXPECT_TRUE(h.camera->allowLookInput);
    EXPECT_TRUE(h.input->allowInteraction);
    EXPECT_EQ(h.events_,
              (std::vector<std::string>{"start-grab", "grabbed", "start-put-away", "put-away"}));
    EXPECT_EQ(h.events->currentInteractable(), nullptr);
}

// The pivot goes to the eye and returns to its own start pose, while the item keeps its place and
// changes layer. The pivot is not the item's parent here, so moving it cannot carry the item
// along.
TEST(LookableItem, APivotMovesInsteadOfTheItemWhileLayersStayOnTheItem) {
    Holder h;
    GameObject& pivot = h.w.Create("Pivot");
    pivot.transform().SetPosition({0, 1.6f, 1.5f});
    pivot.layer = 6;
    h.lookable->pivot = &pivot.transform();
    h.Start();
    h.Use();
    h.w.RunFor(1);
    ExpectAt(pivot.transform(), h.eyeTarget(), h.eyeRotation());
    EXPECT_EQ(h.item.transform().position(), (Vec3{0, 1.7f, 1.5f}));
    EXPECT_EQ(pivot.layer, 6);
    EXPECT_EQ(h.item.layer, kWeaponLayer);
    h.Use();
    h.w.RunFor(1);
    ExpectAt(pivot.transform(), {0, 1.6f, 1.5f}, Quat{});
}

// Taking is split in two: the item counts as grabbed at once, but it moves and raises its first
// event only when the switch to weapon 0 has ended.
TEST(LookableItem, AWieldedWeaponIsPutAwayFirstAndTakenAgainOnRelease) {
    Holder h;
    h.lookable->fetchSpeed = 2;  // the move takes about 2 s
    h.Start();
    // The half second that follows covers the 0.3 s switch, so weapon 2 is in hand before the item
    // is used.
    h.events->SwitchWeapon(2);
    h.w.RunFor(0.5);
    ASSERT_EQ(h.events->currentWeapon(), 2);
    const Vec3 home = h.item.transform().position();
    h.Use();
    EXPECT_TRUE(h.lookable->grabbed());
    EXPECT_FALSE(h.lookable->fetching()) << "waits for the weapon to go";
    EXPECT_TRUE(h.events->switchingWeapon());
    // Still inside the 0.3 s switch, so nothing has moved yet; the next 0.2 s goes past its end.
    h.w.RunFor(0.2);
    EXPECT_EQ(h.item.transform().position(), home);
    EXPECT_TRUE(h.events_.empty());
    h.w.RunFor(0.2);  // the switch (0.3 s) has ended: OnStop_SetWeapon starts the move
    EXPECT_EQ(h.events->currentWeapon(), 0);
    EXPECT_EQ(h.events_, (std::vector<std::string>{"start-grab"}));
    h.w.RunFor(3);
    EXPECT_EQ(h.events_, (std::vector<std::string>{"start-grab", "grabbed"}));
    EXPECT_EQ(h.events->currentWeapon(), 0) << "no weapon while examining";
    h.Use();
    h.w.RunFor(0.5);
    EXPECT_EQ(h.events->currentWeapon(), 2) << "the same weapon back in hand";
}

struct ReleaseCase {
    const char* title;
    bool parented;
    bool attack;  // "Attack" instead of the interact control
    bool released;
    // Drop sounds expected: the interact control plays one, an attack lets go without any.
    int drops;
    // GoogleTest finds this through the argument's type and prints the title, not the raw bytes of
    // the struct, when a case fails.
    friend void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.title; }
};

class LookableRelease : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(LookableRelease, AttackLetsGoQuietlyOnlyWhenTheItemHasAParent) {
    const ReleaseCase& c = GetParam();
    Holder h(c.parented);
    h.Start();
    h.Use();
    h.w.RunFor(1);
    ASSERT_TRUE(h.lookable->grabbed());
    h.camera->pitchDownLimit = 20;  // lowered while examining; restored 0.1 s after release
    if (c.attack)
        h.events->PressButton("Attack");
    else
        h.manager->Interact();
    // Two frames are 0.04 s, before the camera limit is restored at 0.1 s; the 0.2 s further down
    // goes past that moment.
    h.w.Tick(2);
    EXPECT_EQ(!h.lookable->grabbed(), c.released);
    EXPECT_EQ(h.Sounds("drop"), c.drops);
    h.w.RunFor(0.2);
    // 60 is the limit Holder set and the release brings back; 20 stays for as long as the item is
    // held.
    EXPECT_EQ(h.camera->pitchDownLimit, c.released ? 60 : 20);
    if (!c.released) {
        h.Use();
        EXPECT_FALSE(h.lookable->grabbed()) << "the interact control still lets it go";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LookableRelease,
                         ::testing::Values(ReleaseCase{"interact control", true, false, true, 1},
                                           ReleaseCase{"attack", true, true, true, 0},
                                           ReleaseCase{"attack, no parent", false, true, false, 0}),
                         [](const auto& info) {
                             // Test names take letters, digits and underscores, so "attack, no
                             // parent" becomes attack__no_parent. The cast matters because isalnum
                             // is undefined for a negative char.
                             std::string s = info.param.title;
                             for (char& ch : s)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return s;
                         });

// An item released before it arrives skips "grabbed" and turns back at once, so three events are
// expected where a full cycle has four.
TEST(LookableItem, ReleasedOnTheWayInItGoesStraightBack) {
    Holder h;
    h.lookable->fetchSpeed = 2;  // slow enough to be caught halfway
    h.Start();
    const Vec3 home = h.item.transform().position();
    h.Use();
    // Five frames are 0.1 s, far short of the 2 s or so that this fetch speed needs.
    h.w.Tick(5);
    ASSERT_TRUE(h.lookable->fetching());
    // Interaction is forbidden on the way in: the manager ignores the control, the item does not.
    h.manager->Interact();
    EXPECT_TRUE(h.lookable->grabbed());
    h.lookable->FinishInteraction();
    EXPECT_FALSE(h.lookable->grabbed());
    h.w.RunFor(6);
    EXPECT_EQ(h.item.transform().position(), home);
    EXPECT_EQ(h.events_, (std::vector<std::string>{"start-grab", "start-put-away", "put-away"}));
    EXPECT_TRUE(h.input->allowGameplayInput);
}

struct RefuseCase {
    const char* title;
    // Removes one thing the item depends on. The lambdas given here capture nothing, so a plain
    // function pointer can hold them.
    void (*spoil)(Holder&);
    friend void PrintTo(const RefuseCase& c, std::ostream* os) { *os << c.title; }
};

class LookableRefuses : public ::testing::TestWithParam<RefuseCase> {};

TEST_P(LookableRefuses, NothingMovesAndNoInteractionStarts) {
    Holder h;
    // Done while the item is still inactive, so the part is already gone when Start switches the
    // item on.
    GetParam().spoil(h);
    h.w.Tick();  // the removal takes effect at the end of the frame
    h.Start();
    const Vec3 home = h.item.transform().position();
    // Asks the item directly, so the refusal is its own and does not depend on what the manager is
    // aiming at.
    EXPECT_FALSE(h.lookable->TryInteract(h.events));
    h.w.RunFor(0.5);
    EXPECT_FALSE(h.lookable->grabbed());
    EXPECT_EQ(h.item.transform().position(), home);
    EXPECT_TRUE(h.input->allowGameplayInput);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LookableRefuses,
    ::testing::Values(
        RefuseCase{"no rigid body", [](Holder& h) { h.w.world().Destroy(*h.body); }},
        RefuseCase{"no first-person player",
                   [](Holder& h) {
                       h.w.world().Destroy(
                           *h.player.GetComponent<framework::FirstPersonController>());
                   }},
        RefuseCase{
            "no character controller",
            [](Holder& h) { h.w.world().Destroy(*h.player.GetComponent<CharacterController>()); }},
        RefuseCase{"no first-person camera", [](Holder& h) { h.w.world().Destroy(*h.camera); }}),
    [](const auto& info) {
        std::string s = info.param.title;
        for (char& ch : s)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return s;
    });

// SetLayers(false) puts the look layer on and SetLayers(true) puts the remembered layers back.
TEST(LookableItem, LayersSkipADestroyedChildAndAnUnknownLayerChangesNothing) {
    Holder h;
    h.Start();
    h.lookable->SetLayers(false);
    // Destroyed at once, between the two calls, so the restore meets a child that no longer exists
    // and must still reach the item.
    h.w.world().DestroyImmediate(h.child);
    h.lookable->SetLayers(true);
    EXPECT_EQ(h.item.layer, 3);

    h.lookable->lookLayer = "NoSuchLayer";
    h.lookable->SetLayers(false);
    EXPECT_EQ(h.item.layer, 3);
    EXPECT_NE(test::LogText(h.w.log()).find("no layer named \"NoSuchLayer\""), std::string::npos);
}

TEST(LookableItem, ArrivalAngleOfTwoRotations) {
    struct Case {
        Quat a, b;
        float degrees;
    };
    // Rotations 0.05 degrees apart have to give 0, so a tiny difference counts as none. The
    // negated identity is the same turn, also 0, and tilts of 20 and -20 degrees are 40 apart.
    for (const Case& c : {Case{Quat{}, Quat{}, 0}, Case{Quat{}, Quat::Euler(0, 90, 0), 90},
                          Case{Quat::Euler(0, 10, 0), Quat::Euler(0, 10.05f, 0), 0},
                          Case{Quat{}, Quat{0, 0, 0, -1}, 0},  // the same rotation
                          Case{Quat::Euler(20, 0, 0), Quat::Euler(-20, 0, 0), 40}})
        EXPECT_NEAR(LookableItem::AngleBetween(c.a, c.b), c.degrees, 1e-3);
}
