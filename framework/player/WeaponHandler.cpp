/*
 * Keeps at most one weapon object active: Start takes the current weapon from the nearest
 * PlayerEventHandler at or above this object, and Show switches the objects to match.
 */
#include "framework/player/WeaponHandler.h"

#include "framework/player/PlayerEventHandler.h"

namespace framework {

using namespace engine;

void WeaponHandler::Start() {
    int index = 0;
    for (GameObject* go = &gameObject(); go; go = go->parent())
        if (auto* p = go->GetComponent<PlayerEventHandler>()) {
            index = p->currentWeapon();
            break;
        }
    // Show would refuse an index out of range and leave the objects as they are; 0 hides them all
    // instead.
    if (!HasWeapon(index)) index = 0;
    Show(index);
}

bool WeaponHandler::Show(int index) {
    if (!HasWeapon(index)) {
        Log::Error(gameObject().Path() + ": no weapon " + std::to_string(index) +
                   " (the player has " + std::to_string(weaponCount()) + ")");
        return false;
    }
    shown_ = index;
    // Slot i holds weapon i + 1: index 2 activates weapons[1], and index 0 matches no slot.
    for (int i = 0; i < weaponCount(); ++i)
        if (const Ref<GameObject>& w = weapons[size_t(i)]) w->SetActive(i + 1 == index);
    return true;
}

void WeaponHandler::Describe(ClassBuilder<WeaponHandler>& c) {
    c.field("weapons", &WeaponHandler::weapons)
        .method("Show", &WeaponHandler::Show)
        .property("shownWeapon", &WeaponHandler::shownWeapon)
        .property("weaponCount", &WeaponHandler::weaponCount);
}

}  // namespace framework
