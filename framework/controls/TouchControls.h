#pragma once
#include <map>
#include <vector>

#include "engine/Engine.h"

namespace framework {

class PlayerEventHandler;

// The on-screen controls of the first-person player, on the root of the controls (the object
// tagged "Panelroot"): a move pad, a look area, and the run, interact and record buttons, each a
// rectangle in screen pixels (origin bottom left). A finger that lands on a control drives it
// until it is lifted; buttons lie above the pads. A control whose object (`runObject` ...) is
// set and switched off does not answer.
//
// The keyboard drives the same controls: W A S D or the arrows move, a Shift key runs, E or
// Enter interacts, R records; the mouse looks through the look axes ("Mouse X", "Mouse Y") of
// the look control. The state is plain data for whoever draws the controls. The controls are
// read once a frame in the input phase, before any Update, so a press is seen in its frame.
class TouchControls : public engine::Behaviour {
  public:
    engine::Rect moveArea{0, 0, 400, 400};
    float moveRadius = 100;  // pixels from the finger's landing point for a full move
    engine::Rect lookArea{640, 0, 640, 720};
    engine::Rect runButton{40, 440, 120, 120};
    engine::Rect interactButton{1120, 300, 120, 120};
    engine::Rect recordButton{1120, 560, 120, 120};
    engine::Ref<engine::GameObject> runObject;
    engine::Ref<engine::GameObject> interactObject;
    engine::Ref<engine::GameObject> recordObject;
    engine::Ref<PlayerEventHandler> player;  // the object tagged "Player" when unset
    bool keyboard = true;
    engine::Event<> onRecord;

    // This frame's input; called by the frame step of the controls.
    void Poll();
    void OnEnable();
    void OnDisable();
    void OnDestroy();

    float moveX() const { return move_.x; }  // -1 (left) .. 1 (right)
    float moveY() const { return move_.y; }  // -1 (back) .. 1 (forward)
    engine::Vec2 move() const { return move_; }
    bool running() const { return running_; }
    bool looking() const { return lookFinger_ >= 0; }
    // This frame's movement in pixels of the finger on the look area (zero when none): what the
    // look control turns the view by. A finger on a button lying over the look area is the
    // button's and does not look.
    engine::Vec2 lookDelta() const { return lookDelta_; }
    bool interactPressed() const { return interactPressed_; }
    bool recordPressed() const { return recordPressed_; }

    static void Describe(engine::ClassBuilder<TouchControls>& c);

  private:
    enum class Control { Move, Look, Run, Interact, Record };
    bool Live(const engine::Ref<engine::GameObject>& shown) const;
    void Unlist();  // out of the run's list of enabled controls
    bool Hit(Control c, engine::Vec2 p) const;
    void Press(Control c);

    std::map<int, Control> fingers_;  // finger id -> the control it landed on
    int moveFinger_ = -1, lookFinger_ = -1;
    engine::Vec2 moveOrigin_, move_, lookDelta_;
    bool running_ = false, interactPressed_ = false, recordPressed_ = false;
    bool listed_ = false;
};

// The enabled controls of a run, listed by the controls themselves as they are enabled,
// disabled and destroyed, so the frame step polls them without walking the world.
struct TouchControlsList {
    std::vector<TouchControls*> enabled;
};

}  // namespace framework
