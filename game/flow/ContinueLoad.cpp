#include "game/flow/ContinueLoad.h"

#include <array>

namespace game {

using namespace engine;

namespace {
// Level 2 is played in "Level3-R"; there is no "Level2" scene.
constexpr std::array<const char*, 11> kLevelScenes = {"Level1", "Level3-R", "Level3", "Level4",
                                                      "Level5", "Level6",   "Level7", "Level8",
                                                      "Level9", "Level10",  "Level11"};
}  // namespace

std::string LevelScene(int level) {
    if (level < 1 || level > static_cast<int>(kLevelScenes.size())) return {};
    return kLevelScenes[static_cast<size_t>(level - 1)];
}

Sequence ContinueLoad::Start() {
    for (int level = 1; level <= static_cast<int>(kLevelScenes.size()); ++level) {
        if (Prefs::GetInt("Level") != level) continue;
        co_await Wait(1);
        co_await SceneManager::LoadSceneAsync(LevelScene(level));
        co_return;
    }
    // Any other value: the continue scene stays.
}

}  // namespace game
