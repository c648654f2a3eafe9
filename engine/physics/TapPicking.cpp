/*
 * Turns presses and releases that the UI left alone into mouse messages for the object under the
 * pointer. Each event is handled by itself: a ray from the main camera finds the first collider,
 * and its object gets the message, so a release goes to whatever lies under it then, not to the
 * object pressed earlier.
 */
#include "engine/physics/TapPicking.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace engine {

bool PickTap(const Camera& camera, Vec2 screen, RaycastHit& hit) {
    // The far clip plane bounds the ray, so nothing beyond the camera's view distance can be
    // tapped.
    return Runtime::Current().Get<PhysicsWorld>().Raycast(
        camera.ScreenPointToRay(screen), hit, camera.farClipPlane, Physics::DefaultRaycastLayers,
        QueryTriggerInteraction::Collide);
}

void DeliverTaps(const std::vector<InputEvent>& events) {
    for (auto& e : events) {
        if (e.consumed) continue;  // taken by the UI
        bool down = (e.kind == InputEvent::Kind::MouseDown && e.button == 0) ||
                    (e.kind == InputEvent::Kind::Touch && e.phase == TouchPhase::Began);
        bool up = (e.kind == InputEvent::Kind::MouseUp && e.button == 0) ||
                  (e.kind == InputEvent::Kind::Touch && e.phase == TouchPhase::Ended);
        if (!down && !up) continue;
        // Looked up per event, after the cheap filters; without a main camera the event is
        // dropped.
        Camera* cam = Camera::main();
        if (!cam) continue;
        RaycastHit hit;
        if (!PickTap(*cam, e.position, hit)) continue;
        GameObject& target = hit.collider->gameObject();
        if (down) Trace::Add("tap", target.Path());
        Runtime::Current().world().SendMouse(target, down ? 0 : 1);
    }
}

}  // namespace engine
