#pragma once
#include <string>

#include "engine/Engine.h"

namespace game {

// The end of every level: the player object goes, then the root of the on-screen controls,
// and the next scene follows at the end of the frame.
void LeaveLevel(const engine::Ref<engine::GameObject>& player,
                const engine::Ref<engine::GameObject>& controls, const std::string& scene);

}  // namespace game
