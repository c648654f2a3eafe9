/*
 * Keeps the list of enabled cameras and converts between screen pixels and world space. OnEnable
 * and OnDisable maintain the list, which main and allCameras read, so its order decides which
 * tagged camera is the main one. Both conversions go through a -1..1 range across the screen and
 * share the same field of view, aspect and orthographic size, so a change to one needs its mirror
 * in the other.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
// Enabled cameras of the running game, in enable order.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cams;
    return cams;
}
}  // namespace

void Camera::Describe(ClassBuilder<Camera>& c) {
    c.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("cullingMask", &Camera::cullingMask)
        // Cameras live in a per-process list; a new run starts with none.
        .sharedReset([] { Cameras().clear(); });
}

void Camera::OnEnable() {
    Cameras().push_back(this);
    Trace::Add("camera-on", gameObject().Path());
}
void Camera::OnDisable() {
    // Leaves the list even when no run is current; only the trace line needs one.
    std::erase(Cameras(), this);
    if (Runtime::TryCurrent()) Trace::Add("camera-off", gameObject().Path());
}

std::vector<Camera*> Camera::allCameras() {
    return Cameras();
}

Camera* Camera::main() {
    for (Camera* c : Cameras())
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

float Camera::aspect() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // A screen without height counts as square, which avoids dividing by zero.
    return h > 0 ? w / h : 1.f;
}

Ray Camera::ScreenPointToRay(Vec2 s) const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // On an 800x600 screen the pixel (600, 300) gives nx 0.5 and ny 0, halfway from the centre to
    // the right edge.
    float nx = (s.x / w) * 2 - 1, ny = (s.y / h) * 2 - 1;  // -1..1, origin bottom left
    const Transform& t = transform();
    if (orthographic) {
        // Orthographic rays are parallel: the pixel moves the origin on the near plane, not the
        // direction.
        Vec3 local{nx * orthographicSize * aspect(), ny * orthographicSize, nearClipPlane};
        return {t.TransformPoint(local), t.forward()};
    }
    float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // At distance 1 the view reaches tanHalf up and down, about 0.577 for a 60 degree field of
    // view.
    Vec3 dir{nx * tanHalf * aspect(), ny * tanHalf, 1};
    return {t.position(), t.TransformDirection(dir).normalized()};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Transform& t = transform();
    Vec3 l = Quat::Inverse(t.rotation()) * (world - t.position());
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (orthographic) {
        float nx = l.x / (orthographicSize * aspect()), ny = l.y / orthographicSize;
        return {(nx + 1) * 0.5f * w, (ny + 1) * 0.5f * h, l.z};
    }
    // At or behind the camera the division by depth would blow up or mirror the point, so a fixed
    // off-screen position is returned with the real z.
    if (l.z <= 1e-6f) return {-1, -1, l.z};
    float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float nx = l.x / (l.z * tanHalf * aspect()), ny = l.y / (l.z * tanHalf);
    return {(nx + 1) * 0.5f * w, (ny + 1) * 0.5f * h, l.z};
}

}  // namespace engine
