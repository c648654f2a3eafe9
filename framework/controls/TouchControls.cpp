/*
 * Turns touches and keys into one frame's move vector, look movement, run state and button
 * presses. Poll clears the one-frame results, assigns new fingers to controls through Hit, carries
 * held fingers over to the next frame, then mixes in the keyboard and limits the move vector.
 * Presses go out through Press to the player and the record event. Enabling puts the object on the
 * run's shared list; disabling or destroying takes it off again.
 */
#include "framework/controls/TouchControls.h"

#include <algorithm>
#include <cmath>

#include "framework/player/PlayerEventHandler.h"

namespace framework {

using namespace engine;

// An unset object counts as shown, so a control with nothing assigned always answers.
bool TouchControls::Live(const Ref<GameObject>& shown) const {
    return !shown || shown->activeInHierarchy();
}

// The two pads depend on their rectangle alone; the three buttons must also have their object
// switched on.
bool TouchControls::Hit(Control c, Vec2 p) const {
    switch (c) {
        case Control::Move:
            return moveArea.Contains(p);
        case Control::Look:
            return lookArea.Contains(p);
        case Control::Run:
            return Live(runObject) && runButton.Contains(p);
        case Control::Interact:
            return Live(interactObject) && interactButton.Contains(p);
        case Control::Record:
            return Live(recordObject) && recordButton.Contains(p);
    }
    return false;
}

void TouchControls::Press(Control c) {
    // Looked up on demand and tried again at the next press while no player has been found.
    if (!player) {
        if (GameObject* go = GameObject::FindWithTag("Player"))
            player = go->GetComponent<PlayerEventHandler>();
    }
    // The flag lets one press through per poll, so a finger and a key in the same frame, or two
    // fingers on the button, reach the player once.
    if (c == Control::Interact && !interactPressed_) {
        interactPressed_ = true;
        if (player) player->PressButton("Interact");
    } else if (c == Control::Record && !recordPressed_) {
        recordPressed_ = true;
        if (player) player->PressButton("Record");
        // Raised even when there is no player to receive the button.
        onRecord.Invoke();
    }
}

void TouchControls::Poll() {
    // These results last one poll, while fingers_ and the two pad fingers carry over between
    // frames.
    interactPressed_ = recordPressed_ = false;
    lookDelta_ = {};
    bool runHeld = false;
    std::map<int, Control> still;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        auto it = fingers_.find(t.fingerId);
        if (it == fingers_.end()) {
            // A finger is claimed only in the frame it lands. One that landed on nothing stays
            // ignored, even if it later slides over a control.
            if (t.phase != TouchPhase::Began) continue;
            // Buttons first: they sit on top of the pads.
            for (Control c :
                 {Control::Run, Control::Interact, Control::Record, Control::Move, Control::Look}) {
                if (!Hit(c, t.position)) continue;
                // Each pad follows one finger. A second finger on a taken pad falls through to the
                // next control in the list, or stays unclaimed.
                if (c == Control::Move && moveFinger_ >= 0) continue;
                if (c == Control::Look && lookFinger_ >= 0) continue;
                it = fingers_.emplace(t.fingerId, c).first;
                if (c == Control::Move) {
                    moveFinger_ = t.fingerId;
                    // The landing point becomes the centre of the stick, wherever in the area it
                    // is.
                    moveOrigin_ = t.position;
                }
                if (c == Control::Look) lookFinger_ = t.fingerId;
                Press(c);
                break;
            }
            if (it == fingers_.end()) continue;
        }
        const bool lifted = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // Only fingers still down are kept, so a lifted one, or one that vanished without an end
        // phase, loses its control after this loop.
        if (!lifted) still.insert(*it);
        if (it->second == Control::Run && !lifted) runHeld = Live(runObject);
        // Movement reported in the lifting frame still counts, since the finger is released only
        // after the loop.
        if (it->second == Control::Look) lookDelta_ = lookDelta_ + t.deltaPosition;
    }
    fingers_ = std::move(still);
    if (!fingers_.count(moveFinger_)) moveFinger_ = -1;
    if (!fingers_.count(lookFinger_)) lookFinger_ = -1;

    Vec2 move{};
    // The radius check also keeps the division below from dividing by zero. With a radius of 100,
    // a finger 50 pixels right of its landing point gives x = 0.5.
    if (moveFinger_ >= 0 && moveRadius > 0) {
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Touch t = Input::GetTouch(i);
            if (t.fingerId == moveFinger_)
                move = {(t.position.x - moveOrigin_.x) / moveRadius,
                        (t.position.y - moveOrigin_.y) / moveRadius};
        }
    }
    if (keyboard) {
        auto held = [](KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b); };
        // Keys add to the finger's value, and opposite keys cancel out.
        move.x += (held(KeyCode::D, KeyCode::RightArrow) ? 1.f : 0.f) -
                  (held(KeyCode::A, KeyCode::LeftArrow) ? 1.f : 0.f);
        move.y += (held(KeyCode::W, KeyCode::UpArrow) ? 1.f : 0.f) -
                  (held(KeyCode::S, KeyCode::DownArrow) ? 1.f : 0.f);
        if (held(KeyCode::LeftShift, KeyCode::RightShift) && Live(runObject)) runHeld = true;
        if ((Input::GetKeyDown(KeyCode::E) || Input::GetKeyDown(KeyCode::Return)) &&
            Live(interactObject))
            Press(Control::Interact);
        if (Input::GetKeyDown(KeyCode::R) && Live(recordObject)) Press(Control::Record);
    }
    const float length = std::hypot(move.x, move.y);
    // Longer vectors are cut to length 1 with their direction kept: W and D together give (1, 1),
    // which becomes about (0.71, 0.71). Shorter ones stay as they are, so a slight push stays
    // slight.
    move_ = length > 1 ? Vec2{move.x / length, move.y / length} : move;
    running_ = runHeld;
}

void TouchControls::OnEnable() {
    // Guards against a second entry, which would have this object polled twice a frame.
    if (listed_) return;
    if (auto* rt = Runtime::TryCurrent())
        if (auto* list = rt->TryGet<TouchControlsList>()) {
            list->enabled.push_back(this);
            listed_ = true;
        }
}

// The list holds bare pointers, so the entry must go before the object does. Repeated calls do
// nothing.
void TouchControls::Unlist() {
    if (!listed_) return;
    listed_ = false;
    if (auto* rt = Runtime::TryCurrent())
        if (auto* list = rt->TryGet<TouchControlsList>()) std::erase(list->enabled, this);
}

void TouchControls::OnDestroy() {
    Unlist();
}

// Clears the held state as well, so nothing stays pressed while switched off. A finger still down
// when the controls come back must be lifted and land again to count.
void TouchControls::OnDisable() {
    Unlist();
    fingers_.clear();
    moveFinger_ = lookFinger_ = -1;
    move_ = lookDelta_ = {};
    running_ = interactPressed_ = recordPressed_ = false;
}

void TouchControls::Describe(ClassBuilder<TouchControls>& c) {
    c.field("moveArea", &TouchControls::moveArea)
        .field("moveRadius", &TouchControls::moveRadius)
        .field("lookArea", &TouchControls::lookArea)
        .field("runButton", &TouchControls::runButton)
        .field("interactButton", &TouchControls::interactButton)
        .field("recordButton", &TouchControls::recordButton)
        .field("runObject", &TouchControls::runObject)
        .field("interactObject", &TouchControls::interactObject)
        .field("recordObject", &TouchControls::recordObject)
        .field("player", &TouchControls::player)
        .field("keyboard", &TouchControls::keyboard)
        .field("onRecord", &TouchControls::onRecord)
        .property("moveX", &TouchControls::moveX)
        .property("moveY", &TouchControls::moveY)
        .property("running", &TouchControls::running)
        .property("looking", &TouchControls::looking)
        .property("lookDelta", &TouchControls::lookDelta)
        .property("interactPressed", &TouchControls::interactPressed)
        .property("recordPressed", &TouchControls::recordPressed);
}

}  // namespace framework
