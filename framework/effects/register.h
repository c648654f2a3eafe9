#pragma once

namespace engine {
class Setup;
}

namespace framework {

// The camera effects: bloom, colour glow, video tape.
void RegisterEffects(engine::Setup& s);

}  // namespace framework
