#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Camera;
struct InputEvent;

// What a press at a screen point would tap: the first collider (triggers included) on the main
// camera's ray through it. The engine's own tap delivery and the runner's `tap` use this one rule.
bool PickTap(const Camera& camera, Vec2 screen, RaycastHit& hit);

// Taps the objects under this frame's presses and releases (OnMouseDown / OnMouseUp).
void DeliverTaps(const std::vector<InputEvent>& events);

}  // namespace engine
