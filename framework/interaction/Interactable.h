#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"

namespace framework {

class PlayerEventHandler;
class FirstPersonController;
class FirstPersonCamera;
class WeaponHandler;

// How the interact control treats an interactable.
enum class InteractionType {
    Normal,   // the first use starts an interaction, held until the next use ends it
    Instant,  // one use: started and ended at once
    None,     // not interactable (the ray passes it by)
};
constexpr auto EnumNames(InteractionType) {
    return std::array{std::pair{"Normal", InteractionType::Normal},
                      std::pair{"Instant", InteractionType::Instant},
                      std::pair{"None", InteractionType::None}};
}

// The base of everything the player can use with the interact control. The interaction
// manager on the player casts its ray at colliders; the interactable on the hit collider's
// object (or a parent of it) is the one looked at. Items derive from it and override the hooks;
// a plain Interactable in a scene raises its event lists instead.
//
// A derived item that has its own Start calls Interactable::Start() first: the set-up caches the
// own transform and finds the player (the object tagged "Player") with its event handler,
// controller, first-person camera and weapon handler.
class Interactable : public engine::Behaviour {
  public:
    InteractionType interactionType = InteractionType::Normal;
    float interactDistance = 0;              // 0: the interaction manager's reach
    std::vector<std::string> recipientTags;  // tags of players it answers; empty: any
    std::string interactionText;             // on-screen message when an interaction starts
    engine::Event<> onInteract;
    engine::Event<> onFinishInteraction;
    engine::Event<> onGazeEnter;
    engine::Event<> onGazeExit;

    // Filled by the set-up (and again by the first interaction when the player came later).
    engine::Ref<engine::Transform> cachedTransform;
    engine::Ref<PlayerEventHandler> player;
    engine::Ref<FirstPersonController> characterController;
    engine::Ref<FirstPersonCamera> playerCamera;
    engine::Ref<WeaponHandler> weaponHandler;

    void Start();

    // Called by the interaction manager when the player uses the interact control on it; true
    // when the interaction took place. The base refuses a player whose tag is not a recipient,
    // shows `interactionText` and raises `onInteract`.
    virtual bool TryInteract(PlayerEventHandler* player);
    // The manager ends the interaction (the interact control used again, or an Instant one).
    virtual void FinishInteraction();
    // The player's ray came onto it / left it.
    virtual void OnGazeEnter();
    virtual void OnGazeExit();

    bool AcceptsPlayer(const PlayerEventHandler& p) const;
    bool gazed() const { return gazed_; }

    static void Describe(engine::ClassBuilder<Interactable>& c);

  protected:
    void FindPlayer(PlayerEventHandler* p);

  private:
    friend class InteractionManager;
    bool gazed_ = false;
};

}  // namespace framework
