#pragma once
#include <vector>

#include "engine/Engine.h"

namespace framework {

class PlayerEventHandler;

// The weapons the player can wield, on the player or a child of it (the camera that draws what
// is held): `weapons[i - 1]` is the object of weapon i, 0 is none. The one in hand is shown and
// the others hidden. The player's weapon-switch activity drives it: asking for a weapon puts the
// one in hand away at once, and the new one shows when the switch ends.
class WeaponHandler : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> weapons;

    void Start();

    // Shows weapon `index` (0: none) and hides the others; an index without a weapon is
    // refused with an error and changes nothing.
    bool Show(int index);
    int weaponCount() const { return static_cast<int>(weapons.size()); }
    int shownWeapon() const { return shown_; }
    bool HasWeapon(int index) const { return index >= 0 && index <= weaponCount(); }

    static void Describe(engine::ClassBuilder<WeaponHandler>& c);

  private:
    int shown_ = 0;
};

}  // namespace framework
