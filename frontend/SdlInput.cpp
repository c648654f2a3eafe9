/*
 * Translates SDL events into the engine's input queue. Handle is called per event and queues keys,
 * touches and pointer moves at once, while mouse motion is summed in dx_ and dy_ until EndFrame
 * sends it as two axis values. The finger state kept between calls pairs each touch's beginning
 * with its end, so one object has to see the whole event stream.
 */
#include "frontend/SdlInput.h"

namespace frontend {

using engine::InputEvent;
using engine::KeyCode;

namespace {
// Pixels of mouse motion for one unit of "Mouse X" / "Mouse Y".
constexpr float kMouseAxisPerPixel = 0.1f;
}  // namespace

KeyCode KeyFromSdl(SDL_Keycode k) {
    // Letters, digits and function keys are mapped by their distance from the first of their run,
    // which needs both enums to list them in the same unbroken order: SDLK_c is 2 past SDLK_a, so
    // it gives KeyCode::A + 2.
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // the phone's back key
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_MENU:
        case SDLK_APPLICATION:
            return KeyCode::Menu;
        default:
            return KeyCode::None;
    }
}

void SdlInput::Handle(const SDL_Event& e, engine::InputState& input, float scale, int height) {
    // Scales window coordinates to drawable pixels and turns y over. With scale 2 and height 1440,
    // the point (50, 100) becomes (100, 1440 - 200) = (100, 1240).
    auto at = [&](int x, int y) {
        return engine::Vec2{static_cast<float>(x) * scale,
                            static_cast<float>(height) - static_cast<float>(y) * scale};
    };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat would otherwise queue a fresh KeyDown again and again while a key is
            // held.
            if (e.key.repeat) break;
            // The shake does not use the key up: the code goes on below and queues K as an
            // ordinary key as well.
            if (e.key.keysym.sym == kShakeKey && e.type == SDL_KEYDOWN) {
                // Side to side at 2.5 g a few times, then the device at rest again.
                for (int i = 0; i < 8; ++i) {
                    InputEvent a{InputEvent::Kind::Accel};
                    // Even readings push to +x and odd ones to -x, so the burst starts at 2.5 and
                    // ends at -2.5, with z at its resting -1 throughout.
                    a.accel = {i % 2 ? -2.5f : 2.5f, 0, -1};
                    input.Queue(a);
                }
                InputEvent rest{InputEvent::Kind::Accel};
                rest.accel = {0, 0, -1};
                input.Queue(rest);
            }
            KeyCode k = KeyFromSdl(e.key.keysym.sym);
            if (k == KeyCode::None) break;
            InputEvent ev{e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown
                                                : InputEvent::Kind::KeyUp};
            ev.key = k;
            input.Queue(ev);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            engine::Vec2 p = at(e.button.x, e.button.y);
            int finger = -1;
            if (e.button.button == SDL_BUTTON_LEFT) {
                // A phone has no mouse: the left button is a finger, the second one with Alt.
                if (down) leftFinger_ = (SDL_GetModState() & KMOD_ALT) ? 1 : 0;
                // On release this is still the finger chosen at the press, so letting go of Alt in
                // between cannot end the wrong touch.
                finger = leftFinger_;
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                finger = 1;
            }
            // Other buttons leave finger at -1. A press of a finger already down is dropped too:
            // with Alt+left held, the right button adds no second Began, and whichever button is
            // released first ends the touch.
            if (finger < 0 || down == fingerDown_[finger]) break;
            fingerDown_[finger] = down;
            InputEvent ev{InputEvent::Kind::Touch};
            ev.touchId = finger;
            ev.phase = down ? engine::TouchPhase::Began : engine::TouchPhase::Ended;
            ev.position = p;
            input.Queue(ev);
            break;
        }
        case SDL_MOUSEMOTION: {
            engine::Vec2 p = at(e.motion.x, e.motion.y);
            InputEvent ev{InputEvent::Kind::MouseMove};
            ev.position = p;
            input.Queue(ev);
            // There is one pointer, so when both fingers are down they move to the same point.
            for (int finger = 0; finger < 2; ++finger) {
                if (!fingerDown_[finger]) continue;
                InputEvent t{InputEvent::Kind::Touch};
                t.touchId = finger;
                t.phase = engine::TouchPhase::Moved;
                t.position = p;
                input.Queue(t);
            }
            // These stay in SDL's own units, without `scale`. SDL's y grows downwards, hence the
            // minus: moving the mouse up gives a positive "Mouse Y".
            dx_ += static_cast<float>(e.motion.xrel);
            dy_ -= static_cast<float>(e.motion.yrel);
            break;
        }
        default:
            break;
    }
}

// Both axes are queued even when the mouse stood still, as 0. A motion of 30 to the right gives 30
// * 0.1 = 3.
void SdlInput::EndFrame(engine::InputState& input) {
    InputEvent x{InputEvent::Kind::Axis};
    x.axis = "Mouse X";
    x.value = dx_ * kMouseAxisPerPixel;
    input.Queue(x);
    InputEvent y{InputEvent::Kind::Axis};
    y.axis = "Mouse Y";
    y.value = dy_ * kMouseAxisPerPixel;
    input.Queue(y);
    // Without this reset the same motion would be counted again in the next frame.
    dx_ = dy_ = 0;
}

}  // namespace frontend
