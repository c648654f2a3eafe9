/*
 * Destroys a level's two objects before requesting the next scene; both references must be set.
 */
#include "game/flow/shared/LeaveLevel.h"

namespace game {

using namespace engine;

void LeaveLevel(const Ref<GameObject>& player, const Ref<GameObject>& controls,
                const std::string& scene) {
    Destroy(*player);
    Destroy(*controls);
    SceneManager::LoadScene(scene);
}

}  // namespace game
