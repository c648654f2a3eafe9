/*
 * Boots a whole level from JSON text and plays it through queued input events, so that loading,
 * references between objects, aiming, interaction and looking are checked together. Each test
 * boots the level, runs two frames so that the aim is taken, queues input and runs the frame that
 * handles it.
 */
#include <gtest/gtest.h>

#include "PlayerRig.h"
#include "framework/controls/TouchControls.h"
#include "support/World.h"

using namespace fwtest;

namespace {
// A level as a designer writes it: the player with its camera, a radio to switch on a lamp, and
// the on-screen controls.
constexpr const char* kLevel = R"({ "objects": [
    { "id": "player", "name": "Player", "tag": "Player", "position": [0, 1, 0], "components": [
        { "type": "TouchLook", "horizontalSensitivity": 1, "verticalSensitivity": 1 },
        { "type": "PlayerEventHandler", "messageTime": 2 },
        { "type": "PlayerInput" },
        { "type": "InteractionManager", "interactDistance": 3, "interactCrosshair": "black" } ],
      "children": [
        { "id": "cam", "name": "PlayerCamera", "position": [0, 0.7, 0], "components": [
            { "type": "Camera" },
            { "type": "FirstPersonCamera", "pitchDownLimit": 30 } ] } ] },
    { "id": "radio", "name": "Radio", "position": [0, 1.7, 2], "components": [
        { "type": "BoxCollider", "size": [0.5, 0.5, 0.5] },
        { "type": "Interactable", "interactionType": "Instant", "interactionText": "Static...",
          "onInteract": [{ "target": "lamp", "component": "ObjectSwitch", "method": "SwitchOn" }] } ] },
    { "id": "lamp", "name": "Lamp", "active": false, "components": [{ "type": "ObjectSwitch" }] },
    { "id": "panel", "name": "Panelroot", "components": [
        { "type": "TouchControls", "player": "player", "interactButton": [1000, 300, 100, 100] } ] } ] })";

struct Level {
    // Declared before app because the application's options read its folder while app is being
    // built; it also outlives app on the way out.
    test::ContentFolder content{test::Scenes{{"Level", kLevel}}};
    Application app{[this] {
        Application::Options o = FrameworkRun();
        o.contentDir = content.dir();
        return o;
    }()};
    // Returns the first object with exactly this name. It throws when there is none, so callers
    // can use the result without a null check.
    GameObject& Find(const std::string& name) {
        for (GameObject* g : app.world().Objects())
            if (g->name == name) return *g;
        throw std::runtime_error(name + " is not in the level");
    }
    void Queue(InputEvent e) { app.Get<InputState>().Queue(std::move(e)); }
    void Touch(int id, Vec2 at, TouchPhase phase) {
        InputEvent e{InputEvent::Kind::Touch};
        e.touchId = id;
        e.position = at;
        e.phase = phase;
        Queue(e);
    }
};
}  // namespace

TEST(FrameworkScene, TheInteractKeyOrButtonUsesWhatThePlayerLooksAt) {
    // Each pass boots a fresh level, so the Lamp starts inactive again and the trace holds nothing
    // from the other input.
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "key E" : "interact button");
        Level l;
        ASSERT_TRUE(l.app.Boot("Level"));
        l.app.RunFrames(2);
        auto* manager = l.Find("Player").GetComponent<InteractionManager>();
        ASSERT_NE(manager, nullptr);
        // The Radio's front face is at 2 - 0.25 = 1.75, within the manager's reach of 3.
        EXPECT_EQ(manager->aimedPath(), "Radio");
        EXPECT_EQ(manager->crosshairName(), "black");
        if (byKey) {
            InputEvent e{InputEvent::Kind::KeyDown};
            e.key = KeyCode::E;
            l.Queue(e);
        } else {
            l.Touch(1, {1050, 350}, TouchPhase::Began);
        }
        // One frame must carry the whole chain: the input becomes the "Interact" button, the
        // Radio's interaction starts, its onInteract event switches on the Lamp, and being Instant
        // it ends as well.
        l.app.RunFrames(1);
        EXPECT_TRUE(l.Find("Lamp").activeSelf());
        EXPECT_EQ(l.Find("Player").GetComponent<PlayerEventHandler>()->message(), "Static...");
        EXPECT_TRUE(l.app.trace().Has("interaction-started", "Radio"));
        EXPECT_TRUE(l.app.trace().Has("interaction-ended", "Radio"));
        EXPECT_EQ(l.app.log().ErrorCount(), 0u);
    }
}

TEST(FrameworkScene, ASwipeTurnsTheViewOffTheRadioWithinThePitchLimit) {
    Level l;
    ASSERT_TRUE(l.app.Boot("Level"));
    Screen::SetSize(1280, 720);
    l.app.RunFrames(2);
    // This point lies left of the interact button, which begins at x = 1000, so the finger is free
    // to look.
    l.Touch(2, {900, 400}, TouchPhase::Began);
    l.app.RunFrames(1);
    l.Touch(2, {940, 300}, TouchPhase::Moved);  // right 40, down 100
    l.app.RunFrames(1);
    l.Touch(2, {940, 300}, TouchPhase::Ended);
    l.app.RunFrames(1);
    auto* cam = l.Find("PlayerCamera").GetComponent<FirstPersonCamera>();
    // With a sensitivity of 1, a pixel turns the view by one degree. The 100 down would give a
    // pitch of 100, which pitchDownLimit holds at 30; the 40 to the right are not limited.
    EXPECT_NEAR(cam->pitch(), 30, 1e-3);
    EXPECT_NEAR(Rig::Signed(l.Find("Player").transform().eulerAngles().y), 40, 1e-3);
    EXPECT_EQ(l.Find("Player").GetComponent<InteractionManager>()->aimedPath(), "");
}
