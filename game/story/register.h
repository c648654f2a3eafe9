#pragma once

namespace engine {
class Setup;
}

namespace game {

// The story: intro cinematics, movies, caption runs and the levels' scripted events.
void RegisterStory(engine::Setup& s);

}  // namespace game
