/*
 * Implements cameras, the screen and the quality level for the current Application. Cameras enter
 * a shared list when enabled and leave it when disabled, and the look-ups for the main camera and
 * all cameras read that list. Screen and quality values live in the Application, so their static
 * methods need a current one. The camera's conversions between pixels and world space take the
 * screen size from there on each call.
 */
#include "engine/render/Render.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/register.h"

namespace engine {

namespace {
// Enabled cameras of the running Application, in enable order.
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
        // Cameras live in a per-process list; a new Application starts with none.
        .sharedReset([] { Cameras().clear(); });
}

void Camera::OnEnable() {
    Cameras().push_back(this);
    Trace::Add("camera-on", gameObject().Path());
}
// The list holds raw pointers, so a camera has to leave it here. The removal happens even with no
// Application left; only the trace line is skipped then.
void Camera::OnDisable() {
    std::erase(Cameras(), this);
    if (Application::TryCurrent()) Trace::Add("camera-off", gameObject().Path());
}

// Returns a copy, so a caller may enable or disable cameras while looping over it.
std::vector<Camera*> Camera::allCameras() {
    return Cameras();
}

Camera* Camera::main() {
    for (Camera* c : Cameras())
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

// Width over height, 1280 x 720 giving about 1.78; a screen without height counts as square.
float Camera::aspect() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return h > 0 ? w / h : 1.f;
}

// Pixels are first mapped to -1..1: on a 1280 x 720 screen (640, 360) becomes (0, 0), straight
// ahead, and (1280, 720) becomes (1, 1). An orthographic ray starts on the near plane and runs
// parallel to the view; a perspective ray starts at the camera itself and fans out.
Ray Camera::ScreenPointToRay(Vec2 s) const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    float nx = (s.x / w) * 2 - 1, ny = (s.y / h) * 2 - 1;  // -1..1, origin bottom left
    const Transform& t = transform();
    if (orthographic) {
        Vec3 local{nx * orthographicSize * aspect(), ny * orthographicSize, nearClipPlane};
        return {t.TransformPoint(local), t.forward()};
    }
    // The field of view is the full vertical angle: 60 degrees gives tan 30, about 0.577, as the
    // half height one unit ahead. The aspect widens that for x.
    float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    Vec3 dir{nx * tanHalf * aspect(), ny * tanHalf, 1};
    return {t.position(), t.TransformDirection(dir).normalized()};
}

// Goes the other way from ScreenPointToRay. With a 60 degree view on a 720 pixel high screen, a
// point 10 ahead and 5.77 up gives ny = 1, so y = 720.
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Transform& t = transform();
    Vec3 l = Quat::Inverse(t.rotation()) * (world - t.position());
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (orthographic) {
        float nx = l.x / (orthographicSize * aspect()), ny = l.y / orthographicSize;
        return {(nx + 1) * 0.5f * w, (ny + 1) * 0.5f * h, l.z};
    }
    // At or behind the camera the division by depth has no meaning. Callers should tell this case
    // by z, since x and y can also be negative for points off screen.
    if (l.z <= 1e-6f) return {-1, -1, l.z};
    float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float nx = l.x / (l.z * tanHalf * aspect()), ny = l.y / (l.z * tanHalf);
    return {(nx + 1) * 0.5f * w, (ny + 1) * 0.5f * h, l.z};
}

ScreenState& Screen::state() {
    return Application::Current().screen();
}
int Screen::width() {
    return state().width;
}
int Screen::height() {
    return state().height;
}
Resolution Screen::currentResolution() {
    return state().current;
}
bool Screen::fullScreen() {
    return state().fullScreen;
}

void Screen::SetResolution(int w, int h, bool fullscreen) {
    SetResolution(w, h, fullscreen ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed);
}
// Leaves `current` alone: that is the device's own size, which SetSize changes. `fullScreen` is
// derived from the mode here, so both must be set together.
void Screen::SetResolution(int w, int h, FullScreenMode mode) {
    ScreenState& s = state();
    s.width = w;
    s.height = h;
    s.mode = mode;
    s.fullScreen = mode != FullScreenMode::Windowed;
    Trace::Add("resolution", std::to_string(w) + "x" + std::to_string(h),
               s.fullScreen ? "full screen" : "windowed");
}
void Screen::SetSize(int w, int h) {
    ScreenState& s = state();
    s.width = w;
    s.height = h;
    s.current = {w, h, s.current.refreshRate};
}

QualityState& QualitySettings::state() {
    return Application::Current().quality();
}
int QualitySettings::GetQualityLevel() {
    return state().level;
}
void QualitySettings::SetQualityLevel(int level, bool) {
    QualityState& q = state();
    q.level = std::clamp(level, 0, static_cast<int>(q.names.size()) - 1);
    Trace::Add("quality", std::to_string(q.level), q.names[static_cast<size_t>(q.level)]);
}
const std::vector<std::string>& QualitySettings::names() {
    return state().names;
}

void RegisterRenderClasses(ClassRegistry& r) {
    r.Register<Camera>();
}

}  // namespace engine
