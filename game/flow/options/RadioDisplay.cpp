/*
 * Sets both looks of every option on each call, so no earlier choice has to be remembered.
 */
#include "game/flow/options/RadioDisplay.h"

namespace game {

void ShowRadio(std::span<const RadioLook> group, size_t chosen) {
    for (size_t i = 0; i < group.size(); ++i) {
        group[i].selected->SetActive(i == chosen);
        group[i].unselected->SetActive(i != chosen);
    }
}

}  // namespace game
