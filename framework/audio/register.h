#pragma once

namespace engine {
class Setup;
}

namespace framework {

// The audio utility: a random clip of a list at a random pitch.
void RegisterAudioUtility(engine::Setup& s);

}  // namespace framework
