/*
 * Replays a script's input lines into the engine's input queue as time passes. The constructor
 * refuses a script holding anything but input, so Feed only has to translate the lines it steps
 * over. The position in the script is kept between calls and only moves forward, which means each
 * line is handled once.
 */
#include "frontend/input/ScriptedInput.h"

#include <fmt/format.h>

#include "engine/input/Input.h"

namespace frontend {

using runner::PlayOp;

namespace {

// Keep this list in step with the switch in Feed: a kind accepted here without a case there would
// be stepped over silently.
bool IsInput(PlayOp op) {
    switch (op) {
        case PlayOp::KeyDown:
        case PlayOp::KeyUp:
        case PlayOp::Touch:
        case PlayOp::Axis:
        case PlayOp::Accel:
        case PlayOp::Shake:
        case PlayOp::Quit:
            return true;
        default:
            return false;
    }
}

void QueueAccel(engine::InputState& input, engine::Vec3 a) {
    engine::InputEvent e{engine::InputEvent::Kind::Accel};
    e.accel = a;
    input.Queue(e);
}

}  // namespace

ScriptedInput::ScriptedInput(runner::PlayScript script) : script_(std::move(script)) {
    // Bad lines are collected first so that one exception reports them together.
    std::vector<std::string> bad;
    for (const runner::PlayLine& l : script_.lines)
        if (!IsInput(l.op))
            bad.push_back(
                fmt::format("{}:{}: '{}' is not input; a window's script gives only "
                            "key-down, key-up, touch, axis, accel, shake and quit",
                            script_.file, l.line, l.text));
    if (!bad.empty()) throw runner::PlayScriptError(std::move(bad));
}

bool ScriptedInput::Feed(double now, engine::InputState& input) {
    // Stops at the first line that is not yet due, so lines run in script order. With lines at
    // 0.5, 1.0 and 1.5, a call at 1.2 queues two and leaves next_ at 2.
    for (; next_ < script_.lines.size() && script_.lines[next_].time <= now; ++next_) {
        const runner::PlayLine& l = script_.lines[next_];
        switch (l.op) {
            case PlayOp::KeyDown:
            case PlayOp::KeyUp: {
                engine::InputEvent e{l.op == PlayOp::KeyDown ? engine::InputEvent::Kind::KeyDown
                                                             : engine::InputEvent::Kind::KeyUp};
                e.key = l.key;
                input.Queue(e);
                break;
            }
            case PlayOp::Touch: {
                engine::InputEvent e{engine::InputEvent::Kind::Touch};
                e.touchId = l.touchId;
                e.phase = l.phase;
                e.position = l.point;
                input.Queue(e);
                break;
            }
            case PlayOp::Axis: {
                engine::InputEvent e{engine::InputEvent::Kind::Axis};
                e.axis = l.name;
                e.value = l.number;
                input.Queue(e);
                break;
            }
            case PlayOp::Accel:
                QueueAccel(input, l.target);
                break;
            case PlayOp::Shake:
                // Eight readings swing between +2.5 and -2.5 on x, then one at rest ends the
                // shake; all nine are queued in the same call.
                for (int i = 0; i < 8; ++i) QueueAccel(input, {i % 2 ? -2.5f : 2.5f, 0, -1});
                QueueAccel(input, {0, 0, -1});
                break;
            case PlayOp::Quit:
                // The return skips the loop's own increment; without this step the next call would
                // meet the same quit line again.
                ++next_;
                return false;
            default:
                break;
        }
    }
    return true;
}

}  // namespace frontend
