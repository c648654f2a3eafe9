#pragma once
#include <cstddef>
#include <span>

#include "engine/Engine.h"

namespace game {

// One option of an option group as the menus show it: an object for its selected look and one
// for its unselected look.
struct RadioLook {
    const engine::Ref<engine::GameObject>& selected;
    const engine::Ref<engine::GameObject>& unselected;
};

// Shows option `chosen` of the group as selected and every other option as unselected.
void ShowRadio(std::span<const RadioLook> group, size_t chosen);

}  // namespace game
