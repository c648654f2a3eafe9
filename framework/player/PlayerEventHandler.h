#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"

namespace framework {

class Interactable;
class InteractionManager;
class WeaponHandler;

// Whether a frame is running, for presses made between frames (by the runner or a test): those
// count for the next frame. Installed by RegisterPlayer.
struct PlayerFrame {
    bool running = false;
};

// The player's event handler, on the player object: the player's activities (interact, switch
// weapon), the named buttons that went down this frame, the wielded weapon, the current
// interaction, the crosshair and the on-screen message. Items and level scripts talk to the
// player through it.
class PlayerEventHandler : public engine::Behaviour {
  public:
    // The method called by name on every registered listener when a weapon switch ends.
    static constexpr const char* kWeaponSwitchEnded = "OnStop_SetWeapon";

    float weaponSwitchTime = 0.3f;           // seconds from asking for a weapon to holding it
    float messageTime = 3;                   // seconds an on-screen message stays
    engine::Ref<engine::Texture> crosshair;  // the crosshair items ask for; none: none shown

    // The interact activity: the interaction manager on the player (or a child) ends the
    // current interaction, or starts one with what the player looks at.
    void StartInteract();
    // The weapon-switch activity: after `weaponSwitchTime` the weapon `index` (0: none) is in
    // hand and every registered listener is called by the name kWeaponSwitchEnded. Asking
    // again while a switch runs replaces it; a negative index, or one the player's weapon
    // handler has no weapon for, is refused.
    void SwitchWeapon(int index);
    bool switchingWeapon() const { return switching_; }
    int currentWeapon() const { return currentWeapon_; }

    // Objects that want the weapon-switch end; registering twice counts once. Destroyed
    // listeners drop out by themselves.
    void RegisterListener(engine::GameObject& listener);
    void UnregisterListener(engine::GameObject& listener);
    size_t listenerCount() const;

    // A named button ("Attack", "Interact", "Run" ...) pressed by an on-screen control or a
    // script: down for the rest of this frame, or for the next frame when pressed between two.
    void PressButton(std::string name);
    // Went down this frame: pressed as above, or a key of the project's button of that name.
    bool ButtonDown(std::string_view name) const;

    Interactable* currentInteractable() const;
    void SetCurrentInteractable(Interactable* item);

    // An empty 0x0 crosshair (the player's own), or the given texture.
    void SetCrosshair(engine::Texture* texture);
    void ClearCrosshair();
    std::string crosshairName() const;  // empty for none or the empty crosshair

    // Shown for `messageTime` seconds; a new message replaces the old one at once.
    void ShowMessage(std::string text);
    std::string message() const { return messageShown() ? message_ : std::string(); }
    bool messageShown() const;

    engine::Vec3 velocity() const;       // the first-person controller's, zero without one
    engine::Vec3 lookDirection() const;  // the first-person camera's forward, else the body's
    bool dead() const;                   // the damage handler on the player says so

    InteractionManager* interactionManager() const;
    // The weapon handler on the player or among its children (inactive ones too), or null.
    WeaponHandler* weaponHandler() const;

    static void Describe(engine::ClassBuilder<PlayerEventHandler>& c);

  private:
    engine::Sequence WeaponSwitch(int index);

    int currentWeapon_ = 0;
    bool switching_ = false;
    engine::SequenceHandle switch_{};
    std::vector<engine::Ref<engine::GameObject>> listeners_;
    std::map<std::string, int64_t, std::less<>> pressed_;  // button name -> frame pressed
    engine::Ref<Interactable> current_;
    std::unique_ptr<engine::Texture> empty_;
    std::string message_;
    double messageUntil_ = -1;
};

}  // namespace framework
