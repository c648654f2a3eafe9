#pragma once

namespace engine {
class ClassRegistry;
}

namespace framework {

// Registers the camera effects (bloom, colour glow, video tape) and the touch-look control.
void RegisterEffectsAndLookClasses(engine::ClassRegistry& r);

}  // namespace framework
