/*
 * Turns queued input events into per-frame state that game code polls through Input's static
 * calls. BeginFrame moves that state on: it clears the last frame's presses and releases, ages the
 * touches, replays the queue in order and then eases the key-driven axes. The queries only read
 * the result, so they answer for the frame last begun. Mouse buttons are kept as key codes in the
 * same sets as keyboard keys.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"

namespace engine {

namespace {
struct KeyName {
    const char* name;
    KeyCode code;
};
// Searched in both directions, name to code and code to name, before the letter, digit and
// function key ranges are tried.
const KeyName kNamed[] = {
    {"None", KeyCode::None},
    {"Backspace", KeyCode::Backspace},
    {"Tab", KeyCode::Tab},
    {"Return", KeyCode::Return},
    {"Escape", KeyCode::Escape},
    {"Space", KeyCode::Space},
    {"Delete", KeyCode::Delete},
    {"UpArrow", KeyCode::UpArrow},
    {"DownArrow", KeyCode::DownArrow},
    {"RightArrow", KeyCode::RightArrow},
    {"LeftArrow", KeyCode::LeftArrow},
    {"RightShift", KeyCode::RightShift},
    {"LeftShift", KeyCode::LeftShift},
    {"RightControl", KeyCode::RightControl},
    {"LeftControl", KeyCode::LeftControl},
    {"RightAlt", KeyCode::RightAlt},
    {"LeftAlt", KeyCode::LeftAlt},
    {"Menu", KeyCode::Menu},
    {"Mouse0", KeyCode::Mouse0},
    {"Mouse1", KeyCode::Mouse1},
    {"Mouse2", KeyCode::Mouse2},
};
}  // namespace

// Names are case-sensitive except for single letters: "a" and "A" give the same key. A bare digit
// and its "Alpha" form also agree, so "7" and "Alpha7" are one key. Anything unknown gives
// nullopt.
std::optional<KeyCode> KeyCodeFromName(std::string_view n) {
    for (auto& k : kNamed)
        if (n == k.name) return k.code;
    if (n.size() == 1) {
        char c = n[0];
        if (c >= 'A' && c <= 'Z')
            return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
        if (c >= 'a' && c <= 'z')
            return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
        if (c >= '0' && c <= '9')
            return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    }
    if (n.size() == 6 && n.substr(0, 5) == "Alpha" && n[5] >= '0' && n[5] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[5] - '0'));
    // A lone "F" was already taken as the letter above. "F10" builds f as 1, then 10, and gives F1
    // + 9; "F13" falls through to nullopt.
    if (n.size() >= 2 && n[0] == 'F') {
        int f = 0;
        for (char c : n.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            f = f * 10 + (c - '0');
        }
        if (f >= 1 && f <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + f - 1);
    }
    return std::nullopt;
}

// A code outside the table and the three ranges comes back as its decimal number, which
// KeyCodeFromName does not turn back into that code.
std::string KeyCodeName(KeyCode k) {
    for (auto& e : kNamed)
        if (e.code == k) return e.name;
    int v = static_cast<int>(k);
    if (v >= static_cast<int>(KeyCode::A) && v <= static_cast<int>(KeyCode::Z))
        return std::string(1, static_cast<char>('A' + v - static_cast<int>(KeyCode::A)));
    if (v >= static_cast<int>(KeyCode::Alpha0) && v <= static_cast<int>(KeyCode::Alpha9))
        return "Alpha" + std::to_string(v - static_cast<int>(KeyCode::Alpha0));
    if (v >= static_cast<int>(KeyCode::F1) && v <= static_cast<int>(KeyCode::F12))
        return "F" + std::to_string(v - static_cast<int>(KeyCode::F1) + 1);
    return std::to_string(v);
}

// Replaces the definitions only. Eased values are stored by axis name, so an axis that keeps its
// name goes on from its old value.
void InputState::SetAxes(std::vector<AxisDef> defs) {
    axes_ = std::move(defs);
}

// The first axis of that name wins. The pointer goes into `axes_` and must not be kept across
// SetAxes.
const AxisDef* InputState::FindAxis(std::string_view name) const {
    for (auto& a : axes_)
        if (a.name == name) return &a;
    return nullptr;
}

// Call once per frame, before anything polls. Returns the key, mouse button and touch events in
// arrival order; mouse moves, axis values and acceleration are only absorbed into the state.
std::vector<InputEvent> InputState::BeginFrame(float dt) {
    down_.clear();
    up_.clear();
    accelerationEvents.clear();
    // Touches that ended last frame are gone; the others become stationary until moved.
    for (auto it = activeTouches_.begin(); it != activeTouches_.end();) {
        if (it->second.phase == TouchPhase::Ended || it->second.phase == TouchPhase::Canceled) {
            // The ended touch stayed listed for one whole frame so that game code could see its
            // final phase.
            it = activeTouches_.erase(it);
        } else {
            it->second.phase = TouchPhase::Stationary;
            it->second.deltaPosition = {};
            ++it;
        }
    }
    std::vector<InputEvent> pointer;
    auto events = std::move(queued_);
    // A moved-from vector has unspecified contents; clearing it makes sure no event is replayed
    // next frame.
    queued_.clear();
    for (auto& e : events) {
        switch (e.kind) {
            case InputEvent::Kind::KeyDown:
                // A repeated key-down for a key already held is no new press, though the event is
                // still passed on. A key pressed and released within one frame lands in both
                // `down_` and `up_`.
                if (!held_.count(e.key)) down_.insert(e.key);
                held_.insert(e.key);
                pointer.push_back(e);
                break;
            case InputEvent::Kind::KeyUp:
                // `erase` returns how many it removed, so a release without a recorded press does
                // not count.
                if (held_.erase(e.key)) up_.insert(e.key);
                pointer.push_back(e);
                break;
            case InputEvent::Kind::MouseDown: {
                KeyCode k = static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + e.button);
                if (!held_.count(k)) down_.insert(k);
                held_.insert(k);
                mousePosition = e.position;
                pointer.push_back(e);
                break;
            }
            case InputEvent::Kind::MouseUp: {
                KeyCode k = static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + e.button);
                if (held_.erase(k)) up_.insert(k);
                mousePosition = e.position;
                pointer.push_back(e);
                break;
            }
            case InputEvent::Kind::MouseMove:
                mousePosition = e.position;
                break;
            case InputEvent::Kind::Touch: {
                Touch& t = activeTouches_[e.touchId];
                // A new touch has no earlier position, so its delta is zero. A move from (10, 10)
                // to (14, 10) gives (4, 0).
                Vec2 prev = e.phase == TouchPhase::Began ? e.position : t.position;
                t.fingerId = e.touchId;
                t.deltaPosition = e.position - prev;
                t.position = e.position;
                t.phase = e.phase;
                t.deltaTime = dt;
                pointer.push_back(e);
                break;
            }
            case InputEvent::Kind::Axis:
                virtualAxis_[e.axis] = e.value;
                break;
            case InputEvent::Kind::Accel:
                acceleration = e.accel;
                accelerationEvents.push_back({e.accel, dt});
                break;
        }
    }
    // Rebuilt after the replay, so it holds this frame's phases, including touches that have just
    // ended.
    touches.clear();
    for (auto& [id, t] : activeTouches_) touches.push_back(t);
    // Key-driven axes move toward their target at their sensitivity, fall back at their gravity.
    for (auto& a : axes_) {
        float target = 0;
        for (KeyCode k : a.positive)
            if (held_.count(k)) target += 1;
        for (KeyCode k : a.negative)
            if (held_.count(k)) target -= 1;
        // Opposite keys cancel to 0, and two held keys of the same side still count as 1.
        target = std::clamp(target, -1.f, 1.f);
        float& v = axisValue_[a.name];
        // With snap, reversing starts from the centre: at -0.6 with target 1, the value drops to 0
        // before it moves, instead of first climbing back.
        if (a.snap && target != 0 && (v * target) < 0) v = 0;
        float rate = target != 0 ? a.sensitivity : a.gravity;
        // With sensitivity 3 and dt 0.1, a held key takes the value from 0 to 0.3, then 0.6, and
        // stops at 1. Once the target is 0, gravity sets the speed.
        v = Mathf::MoveTowards(v, target, rate * dt);
    }
    return pointer;
}

// A nonzero virtual value wins and is returned as it is, without clamping; at 0 the keys' eased
// value takes over. An unknown name gives 0.
float InputState::GetAxis(std::string_view name) const {
    if (auto it = virtualAxis_.find(name); it != virtualAxis_.end() && it->second != 0)
        return it->second;
    if (auto it = axisValue_.find(name); it != axisValue_.end()) return it->second;
    return 0;
}

float InputState::GetAxisRaw(std::string_view name) const {
    if (auto it = virtualAxis_.find(name); it != virtualAxis_.end() && it->second != 0)
        return it->second;
    // Works from the held keys rather than the eased value, so it jumps straight to -1, 0 or 1.
    const AxisDef* a = FindAxis(name);
    if (!a) return 0;
    float v = 0;
    for (KeyCode k : a->positive)
        if (held_.count(k)) v += 1;
    for (KeyCode k : a->negative)
        if (held_.count(k)) v -= 1;
    return std::clamp(v, -1.f, 1.f);
}

// A nonzero virtual value counts as held whatever its sign, while among keys only the positive
// ones count.
bool InputState::GetButton(std::string_view name) const {
    if (auto it = virtualAxis_.find(name); it != virtualAxis_.end() && it->second != 0) return true;
    const AxisDef* a = FindAxis(name);
    if (!a) return false;
    for (KeyCode k : a->positive)
        if (held_.count(k)) return true;
    return false;
}

// Looks at key presses only; a virtual axis value does not register here. With two positive keys
// bound, pressing the second while the first is held reports down again.
bool InputState::GetButtonDown(std::string_view name) const {
    const AxisDef* a = FindAxis(name);
    if (!a) return false;
    for (KeyCode k : a->positive)
        if (down_.count(k)) return true;
    return false;
}

// Releasing one of two held positive keys reports up even though GetButton stays true for the
// other.
bool InputState::GetButtonUp(std::string_view name) const {
    const AxisDef* a = FindAxis(name);
    if (!a) return false;
    for (KeyCode k : a->positive)
        if (up_.count(k)) return true;
    return false;
}

InputState& Input::state() {
    return Runtime::Current().Get<InputState>();
}
bool Input::GetKey(KeyCode k) {
    return state().GetKey(k);
}
bool Input::GetKeyDown(KeyCode k) {
    return state().GetKeyDown(k);
}
bool Input::GetKeyUp(KeyCode k) {
    return state().GetKeyUp(k);
}
// The same mapping BeginFrame uses to store buttons; the two must stay in step or mouse queries
// miss their presses.
static KeyCode MouseKey(int b) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + b);
}
bool Input::GetMouseButton(int b) {
    return state().GetKey(MouseKey(b));
}
bool Input::GetMouseButtonDown(int b) {
    return state().GetKeyDown(MouseKey(b));
}
bool Input::GetMouseButtonUp(int b) {
    return state().GetKeyUp(MouseKey(b));
}
bool Input::anyKeyDown() {
    return state().anyKeyDown();
}
float Input::GetAxis(std::string_view n) {
    return state().GetAxis(n);
}
float Input::GetAxisRaw(std::string_view n) {
    return state().GetAxisRaw(n);
}
bool Input::GetButton(std::string_view n) {
    return state().GetButton(n);
}
bool Input::GetButtonDown(std::string_view n) {
    return state().GetButtonDown(n);
}
bool Input::GetButtonUp(std::string_view n) {
    return state().GetButtonUp(n);
}
Vec2 Input::mousePosition() {
    return state().mousePosition;
}
int Input::touchCount() {
    return static_cast<int>(state().touches.size());
}
// Returns a copy. `at` throws std::out_of_range for a bad index, and a negative one becomes a huge
// size_t and throws as well.
Touch Input::GetTouch(int i) {
    return state().touches.at(static_cast<size_t>(i));
}
// The latest sample, kept through frames that bring no new one, unlike the event list, which each
// BeginFrame empties.
Vec3 Input::acceleration() {
    return state().acceleration;
}
int Input::accelerationEventCount() {
    return static_cast<int>(state().accelerationEvents.size());
}
// Samples are in arrival order; a bad index throws, as in GetTouch.
AccelerationEvent Input::GetAccelerationEvent(int i) {
    return state().accelerationEvents.at(static_cast<size_t>(i));
}

}  // namespace engine
