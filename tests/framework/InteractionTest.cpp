/*
 * Checks what the interaction manager aims at, what it asks of that object, and what reaches the
 * player and the trace. The tests put boxes on the eye's line, tick the world so that the manager
 * takes its aim, and then start or end the interaction through the player's event handler. The
 * tick must come first: the aim changes during a frame, while StartInteract acts at once on the
 * aim already taken.
 */
#include <gtest/gtest.h>

#include "PlayerRig.h"

using namespace fwtest;

namespace {
// An interactable that writes down what the manager asks of it.
class Probe : public Interactable {
  public:
    std::vector<std::string> calls;
    bool accept = true;
    bool TryInteract(PlayerEventHandler* p) override {
        calls.push_back("try");
        // The attempt is recorded before it is decided, so a refusal still shows as "try". With
        // accept false the base class is not asked at all.
        return accept && Interactable::TryInteract(p);
    }
    void FinishInteraction() override {
        calls.push_back("finish");
        Interactable::FinishInteraction();
    }
    // The gaze hooks do not call the base class, yet gazed() is expected to turn true, so that
    // flag must not depend on them.
    void OnGazeEnter() override { calls.push_back("gaze-enter"); }
    void OnGazeExit() override { calls.push_back("gaze-exit"); }
};

struct Placed {
    const char* name;
    float z;
    enum Kind { Item, Wall, Untouchable } kind = Item;
    // Zero sets no limit of its own; the manager's reach alone decides.
    float ownReach = 0;
};
struct AimCase {
    const char* title;
    std::vector<Placed> scene;
    float reach;
    const char* expected;  // path of the object looked at, "" for none
};
}  // namespace

class RayPicks : public ::testing::TestWithParam<AimCase> {};

TEST_P(RayPicks, TheNearestInteractableWithinReach) {
    Rig r;
    r.manager.interactDistance = GetParam().reach;
    for (const Placed& p : GetParam().scene) {
        GameObject& g = r.Box(p.name, p.z);
        if (p.kind == Placed::Wall) continue;
        auto& i = g.Add<Probe>();
        i.interactDistance = p.ownReach;
        if (p.kind == Placed::Untouchable) i.interactionType = InteractionType::None;
    }
    r.w.Tick(2);
    EXPECT_EQ(r.manager.aimedPath(), GetParam().expected);
    // The conversion to std::string makes this compare text; two char pointers would compare
    // addresses.
    EXPECT_EQ(r.manager.crosshairShown(), std::string(GetParam().expected) != "");
}

// A box is 0.4 deep, so its front face is 0.2 nearer than its z. The Key at 1.5 is met at 1.3:
// within a reach of 2, but past its own reach of 1.0. The Wall at 0.8 is met at 0.6 and hides it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayPicks,
    ::testing::Values(
        AimCase{"within reach", {{"Key", 1.5f}}, 2, "Key"},
        AimCase{"beyond reach", {{"Key", 3}}, 2, ""},
        AimCase{"nearer of two", {{"Far", 1.8f}, {"Near", 1.0f}}, 2, "Near"},
        AimCase{"behind a wall", {{"Wall", 0.8f, Placed::Wall}, {"Key", 1.5f}}, 2, ""},
        AimCase{"in front of a wall", {{"Wall", 1.8f, Placed::Wall}, {"Key", 1.0f}}, 2, "Key"},
        AimCase{"beyond its own reach", {{"Key", 1.5f, Placed::Item, 1.0f}}, 2, ""},
        AimCase{"not interactable", {{"Key", 1.0f, Placed::Untouchable}}, 2, ""},
        AimCase{"no reach at all", {{"Key", 1.0f}}, 0, ""}),
    [](const auto& info) {
        // Test names may not hold spaces, so "within reach" becomes "within_reach".
        std::string n = info.param.title;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(RayPicks, ATurnAwayEndsTheGazeAndAChildColliderCountsForItsParent) {
    Rig r;
    GameObject& item = r.w.Create("Radio");
    auto& probe = item.Add<Probe>();
    GameObject& handle = r.Box("Handle", 1.2f);
    handle.transform().SetParent(&item.transform(), true);
    r.w.Tick();
    EXPECT_EQ(r.manager.aimedPath(), "Radio");
    EXPECT_TRUE(probe.gazed());
    // A quarter turn from +z faces +x, so the ray misses the box, which reaches only 0.2 to each
    // side.
    r.player.transform().SetRotation(Quat::Euler(0, 90, 0));
    r.w.Tick();
    EXPECT_EQ(r.manager.aimedPath(), "");
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"gaze-enter", "gaze-exit"}));
}

class Interaction : public ::testing::Test {
  protected:
    // Must stay ahead of probe: members are built in declaration order, and the box is made in
    // this world.
    Rig r;
    Probe& probe = r.Box("Key", 1.2f).Add<Probe>();
    std::vector<std::string> Traced() {
        std::vector<std::string> out;
        // Calling rfind with position 0 matches the prefix only at the start of the kind, so other
        // events are passed over.
        for (auto& e : r.w.trace().events())
            if (e.kind.rfind("interaction-", 0) == 0) out.push_back(e.kind + " " + e.subject);
        return out;
    }
};

TEST_F(Interaction, TheInteractControlStartsThenEndsIt) {
    r.w.Tick();
    r.events.StartInteract();
    EXPECT_EQ(r.events.currentInteractable(), &probe);
    EXPECT_EQ(r.manager.currentPath(), "Key");
    EXPECT_FALSE(r.manager.crosshairShown());  // no interaction crosshair while in use
    r.events.StartInteract();
    EXPECT_EQ(r.events.currentInteractable(), nullptr);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"gaze-enter", "try", "finish"}));
    EXPECT_EQ(Traced(),
              (std::vector<std::string>{"interaction-started Key", "interaction-ended Key"}));
}

TEST_F(Interaction, TheInteractButtonDrivesTheSameActivity) {
    r.w.Tick();
    r.events.PressButton("Interact");
    r.w.Tick();
    EXPECT_EQ(r.events.currentInteractable(), &probe);
    // If the button still counted as down, this frame would toggle the interaction off and add an
    // ended event.
    r.w.Tick();  // the press is over: nothing more happens
    EXPECT_EQ(Traced(), std::vector<std::string>{"interaction-started Key"});
}

TEST_F(Interaction, AnInstantOneStartsAndEndsAtOnce) {
    probe.interactionType = InteractionType::Instant;
    r.w.Tick();
    r.events.StartInteract();
    EXPECT_EQ(r.events.currentInteractable(), nullptr);
    EXPECT_EQ(Traced(),
              (std::vector<std::string>{"interaction-started Key", "interaction-ended Key"}));
}

// Each refusal is undone before the next, so one reason acts at a time: the Probe itself, then
// recipient tags that lack "Player", then the input flag. The flag stops the attempt before the
// Probe is asked, hence two "try" entries for three calls.
TEST_F(Interaction, RefusedOnesAndForbiddenInteractionLeaveNoTrace) {
    r.w.Tick();
    probe.accept = false;
    r.events.StartInteract();
    probe.accept = true;
    probe.recipientTags = {"Monstr"};
    r.events.StartInteract();
    probe.recipientTags = {};
    r.input.allowInteraction = false;
    r.events.StartInteract();
    EXPECT_EQ(r.events.currentInteractable(), nullptr);
    EXPECT_TRUE(Traced().empty());
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"gaze-enter", "try", "try"}));
}

TEST_F(Interaction, TheInteractionTextGoesToTheOnScreenMessageForItsTime) {
    probe.interactionText = "A rusty key";
    r.events.messageTime = 1;
    r.w.Tick();
    r.events.StartInteract();
    EXPECT_EQ(r.events.message(), "A rusty key");
    r.w.RunFor(1.05);
    EXPECT_EQ(r.events.message(), "");
}

TEST_F(Interaction, TheSetUpFindsThePlayerAndItsCamera) {
    r.w.Tick();
    EXPECT_EQ(probe.player.get(), &r.events);
    EXPECT_EQ(probe.playerCamera.get(), &r.camera);
    EXPECT_EQ(probe.cachedTransform.get(), &probe.transform());
    EXPECT_EQ(probe.characterController.get(), nullptr);
}

TEST_F(Interaction, NoCrosshairBeforeItsTimeOut) {
    r.w.Tick();
    ASSERT_TRUE(r.manager.crosshairShown());
    // A point in game time, not a duration. One tick and 0.4 s leave it about 0.08 s ahead;
    // another 0.15 s passes it.
    r.manager.crosshairTimeout = static_cast<float>(r.w.time() + 0.5);
    r.w.Tick();
    EXPECT_FALSE(r.manager.crosshairShown());
    r.w.RunFor(0.4);
    EXPECT_FALSE(r.manager.crosshairShown());
    r.w.RunFor(0.15);
    EXPECT_TRUE(r.manager.crosshairShown());
}

TEST_F(Interaction, TheShownCrosshairIsTheInteractionOneWhileAimedElseThePlayers) {
    Texture hand, grab;
    hand.name = "hand";
    grab.name = "grab";
    r.manager.interactCrosshair = &hand;
    r.events.SetCrosshair(&grab);
    r.w.Tick();
    EXPECT_EQ(r.manager.crosshairName(), "hand");
    r.events.StartInteract();
    EXPECT_EQ(r.manager.crosshairName(), "grab");
    r.events.ClearCrosshair();
    EXPECT_EQ(r.manager.crosshairName(), "");
    // Clearing leaves a texture of width 0 in place instead of a null one, so the name is empty
    // while the pointer is set.
    ASSERT_TRUE(r.events.crosshair);
    EXPECT_EQ(r.events.crosshair->width, 0);
}

TEST(RayPicks, ThePlayersOwnBodyIsLookedThrough) {
    Rig r;
    // A body around the eye, and something carried in front of it.
    r.player.Add<SphereCollider>().radius = 1;
    // The Lamp's front face is 0.35 ahead of the eye and the Key's is 1.3, so the Lamp would win
    // if the player's children were not skipped.
    GameObject& carried = r.w.Create("Lamp");
    carried.transform().SetParent(&r.player.transform());
    carried.transform().SetLocalPosition({0, 0.7f, 0.5f});
    carried.Add<BoxCollider>().size = {0.3f, 0.3f, 0.3f};
    r.Box("Key", 1.5f).Add<Probe>();
    r.w.Tick();
    EXPECT_EQ(r.manager.aimedPath(), "Key");
}
