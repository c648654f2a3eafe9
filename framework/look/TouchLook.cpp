#include "framework/look/TouchLook.h"

#include <algorithm>

#include "framework/controls/TouchControls.h"

namespace framework {

using namespace engine;

void TouchLook::Start() {
    if (!controls)
        if (GameObject* root = GameObject::FindWithTag("Panelroot"))
            controls = root->GetComponent<TouchControls>();
}

void TouchLook::Update() {
    Vec2 raw{Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")};
    if (controls) {
        fingers_.clear();
        // Controls switched off (a cinematic, a menu) take the fingers with them.
        if (controls->isActiveAndEnabled()) raw = raw + controls->lookDelta();
    } else {
        raw = raw + OwnFingers();
    }
    lookVector = {raw.x * horizontalSensitivity, raw.y * verticalSensitivity};
}

Vec2 TouchLook::OwnFingers() {
    Vec2 raw;
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        auto it = std::find(fingers_.begin(), fingers_.end(), t.fingerId);
        if (it == fingers_.end()) {
            // Only a finger that lands in the area looks; one sliding in from the move pad
            // does not.
            if (t.phase != TouchPhase::Began || w <= 0 || h <= 0) continue;
            if (!lookArea.Contains({t.position.x / w, t.position.y / h})) continue;
            fingers_.push_back(t.fingerId);
            it = fingers_.end() - 1;
        }
        raw = raw + t.deltaPosition;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) fingers_.erase(it);
    }
    // A finger the platform dropped without an end is forgotten as well.
    std::erase_if(fingers_, [](int id) {
        for (int i = 0; i < Input::touchCount(); ++i)
            if (Input::GetTouch(i).fingerId == id) return false;
        return true;
    });
    return raw;
}

void TouchLook::OnDisable() {
    lookVector = {};
    fingers_.clear();
}

void TouchLook::Describe(ClassBuilder<TouchLook>& c) {
    c.field("horizontalSensitivity", &TouchLook::horizontalSensitivity)
        .field("verticalSensitivity", &TouchLook::verticalSensitivity)
        .field("lookArea", &TouchLook::lookArea)
        .field("controls", &TouchLook::controls);
}

}  // namespace framework
