#pragma once
#include <string>

#include "engine/Engine.h"
#include "engine/physics/Physics.h"

namespace framework {

class Interactable;
class PlayerEventHandler;

// On the player: casts a ray from the player's camera straight ahead, `interactDistance` far, on
// `interactLayers`, every frame. The nearest collider hit decides: an interactable on its object
// (or a parent) within its reach is the one looked at; a wall in front hides what is behind it.
// The player's own colliders (its body, anything it carries) are looked through.
// The interact control (the player's interact activity, or the "Interact" button going down)
// ends the current interaction or starts one with the interactable looked at.
class InteractionManager : public engine::Behaviour {
  public:
    float interactDistance = 2;
    engine::LayerMask interactLayers{engine::Physics::DefaultRaycastLayers};
    engine::Ref<engine::Texture> interactCrosshair;  // shown while an interactable is looked at
    // No interaction crosshair before this game time (items set it when they let go).
    float crosshairTimeout = 0;

    void Awake();
    void Update();

    // Ends the current interaction, or else tries the one looked at. Ignored while the player's
    // input component forbids interaction.
    void Interact();
    void EndInteraction();

    Interactable* aimed() const;
    Interactable* current() const;
    std::string aimedPath() const;
    std::string currentPath() const;
    bool crosshairShown() const;  // the interaction crosshair is up now
    // The texture to draw: the interaction crosshair while it is up, else the player's.
    std::string crosshairName() const;

    static void Describe(engine::ClassBuilder<InteractionManager>& c);

  private:
    void Aim();
    bool OnPlayer(const engine::Collider& c) const;
    engine::Transform& eye() const;

    engine::Ref<PlayerEventHandler> player_;
    engine::Ref<Interactable> aimed_;
};

}  // namespace framework
