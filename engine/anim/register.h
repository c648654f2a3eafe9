#pragma once

namespace engine {

class Setup;

// Animation and Animator, the "animations" and "controllers" asset sections, and the frame
// step that advances them.
void RegisterAnim(Setup& s);

}  // namespace engine
