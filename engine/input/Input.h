#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    RightShift = 303,
    LeftShift,
    RightControl,
    LeftControl,
    RightAlt,
    LeftAlt,
    Menu = 319,
    Mouse0 = 323,
    Mouse1,
    Mouse2,
};
// "Escape", "E", "Alpha1", "Menu" ...; nullopt for an unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
std::string KeyCodeName(KeyCode k);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    float deltaTime = 0;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

struct AccelerationEvent {
    Vec3 acceleration;
    float deltaTime = 0;
};

// A named axis or button of project.json: keys that drive it.
struct AxisDef {
    std::string name;
    std::vector<KeyCode> positive, negative;
    float sensitivity = 3, gravity = 3;
    bool snap = true;
};

// One raw input happening, queued by the runner or a test and applied at the start of a frame.
struct InputEvent {
    enum class Kind { KeyDown, KeyUp, MouseDown, MouseUp, MouseMove, Touch, Axis, Accel } kind;
    KeyCode key = KeyCode::None;
    int button = 0;
    Vec2 position{};
    int touchId = 0;
    TouchPhase phase = TouchPhase::Began;
    std::string axis{};
    float value = 0;
    Vec3 accel{};
    // Taken by the UI this frame: the 3D world's taps skip it.
    bool consumed = false;
};

// The input state of one Application.
class InputState {
  public:
    void Queue(InputEvent e) { queued_.push_back(std::move(e)); }
    // Applies queued events for the new frame. Returns the pointer events, for taps and the
    // overlay.
    std::vector<InputEvent> BeginFrame(float dt);
    // What BeginFrame applied this frame (taps and the overlay read it).
    std::vector<InputEvent> frameEvents;
    void SetAxes(std::vector<AxisDef> defs);

    bool GetKey(KeyCode k) const { return held_.count(k) > 0; }
    bool GetKeyDown(KeyCode k) const { return down_.count(k) > 0; }
    bool GetKeyUp(KeyCode k) const { return up_.count(k) > 0; }
    bool anyKeyDown() const { return !down_.empty(); }
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    Vec2 mousePosition;
    bool mousePresent = true;
    std::vector<Touch> touches;
    Vec3 acceleration{0, 0, -1};
    std::vector<AccelerationEvent> accelerationEvents;

  private:
    const AxisDef* FindAxis(std::string_view name) const;
    std::vector<InputEvent> queued_;
    std::set<KeyCode> held_, down_, up_;
    std::vector<AxisDef> axes_;
    std::map<std::string, float, std::less<>> axisValue_;    // smoothed key axes
    std::map<std::string, float, std::less<>> virtualAxis_;  // set directly (script, touch pad)
    std::map<int, Touch> activeTouches_;
};

// Static access for game code, like the platform's input class.
class Input {
  public:
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    static bool GetMouseButton(int b);
    static bool GetMouseButtonDown(int b);
    static bool GetMouseButtonUp(int b);
    static bool anyKeyDown();
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static Vec2 mousePosition();
    static int touchCount();
    static Touch GetTouch(int i);
    static Vec3 acceleration();
    static int accelerationEventCount();
    static AccelerationEvent GetAccelerationEvent(int i);
    static InputState& state();
};

}  // namespace engine
