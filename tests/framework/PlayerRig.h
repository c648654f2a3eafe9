#pragma once
// A first-person player built in code for the framework tests: the body with its event
// handler, input flags, interaction manager and look control, and the camera child 0.7 above
// it. The body stands at (0, 1, 0) looking along +z, so the eye is at (0, 1.7, 0).
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "framework/camera/FirstPersonCamera.h"
#include "framework/damage/DamageHandler.h"
#include "framework/interaction/Interactable.h"
#include "framework/interaction/InteractionManager.h"
#include "framework/look/TouchLook.h"
#include "framework/player/FirstPersonController.h"
#include "framework/player/PlayerEventHandler.h"
#include "framework/player/PlayerInput.h"
#include "framework/register.h"
#include "support/World.h"

namespace fwtest {

using namespace engine;
using namespace framework;

inline Application::Options FrameworkRun() {
    Application::Options o;
    o.modules = {framework::RegisterFramework};
    return o;
}

struct Rig {
    test::TestWorld w{FrameworkRun()};
    GameObject& player = w.Create("Player");
    PlayerEventHandler& events = (player.tag = "Player", player.Add<PlayerEventHandler>());
    PlayerInput& input = player.Add<PlayerInput>();
    InteractionManager& manager = player.Add<InteractionManager>();
    TouchLook& look = player.Add<TouchLook>();
    GameObject& eye = MakeEye();
    FirstPersonCamera& camera = eye.Add<FirstPersonCamera>();

    Rig() {
        player.transform().SetLocalPosition({0, 1, 0});
        Screen::SetSize(1280, 720);
    }

    GameObject& MakeEye() {
        GameObject& e = w.Create("PlayerCamera");
        e.transform().SetParent(&player.transform());
        e.transform().SetLocalPosition({0, 0.7f, 0});
        e.Add<Camera>();
        return e;
    }

    // A box of side `size` on the eye's line, `z` ahead of the player.
    GameObject& Box(const std::string& name, float z, float size = 0.4f) {
        GameObject& g = w.Create(name);
        g.transform().SetLocalPosition({0, 1.7f, z});
        g.Add<BoxCollider>().size = {size, size, size};
        return g;
    }

    InputState& in() { return w.app().Get<InputState>(); }
    void Touch(int id, Vec2 at, TouchPhase phase) {
        InputEvent e{InputEvent::Kind::Touch};
        e.touchId = id;
        e.position = at;
        e.phase = phase;
        in().Queue(e);
    }
    void Key(KeyCode k, bool down) {
        InputEvent e{down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp};
        e.key = k;
        in().Queue(e);
    }
    void Axis(const std::string& name, float value) {
        InputEvent e{InputEvent::Kind::Axis};
        e.axis = name;
        e.value = value;
        in().Queue(e);
    }
    float yaw() const { return Signed(player.transform().eulerAngles().y); }
    static float Signed(float deg) {
        while (deg > 180) deg -= 360;
        while (deg < -180) deg += 360;
        return deg;
    }
    std::vector<std::string> Trace(std::string_view kind) {
        std::vector<std::string> out;
        for (auto& e : w.trace().OfKind(kind)) out.push_back(e.subject);
        return out;
    }
};

}  // namespace fwtest
