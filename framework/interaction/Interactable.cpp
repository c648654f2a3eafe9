/*
 * Lets a player use an object in the scene and passes the use on to bound events. Start looks up
 * the tagged player and caches its parts through FindPlayer; TryInteract checks the player's tag,
 * shows the text and raises the event. The gaze and finish methods only raise their own events.
 */
#include "framework/interaction/Interactable.h"

#include <algorithm>

#include "framework/camera/FirstPersonCamera.h"
#include "framework/player/FirstPersonController.h"
#include "framework/player/PlayerEventHandler.h"
#include "framework/player/WeaponHandler.h"

namespace framework {

using namespace engine;

void Interactable::Start() {
    cachedTransform = &transform();
    PlayerEventHandler* p = nullptr;
    if (GameObject* go = GameObject::FindWithTag("Player"))
        p = go->GetComponent<PlayerEventHandler>();
    FindPlayer(p);
}

// Works with a null player too, caching just the transform. Parts that are already set are kept,
// while the player itself is replaced.
void Interactable::FindPlayer(PlayerEventHandler* p) {
    if (!cachedTransform) cachedTransform = &transform();
    if (!p) return;
    player = p;
    if (!characterController) characterController = p->GetComponent<FirstPersonController>();
    if (!playerCamera) playerCamera = p->GetComponentInChildren<FirstPersonCamera>();
    if (!weaponHandler) weaponHandler = p->weaponHandler();
}

bool Interactable::AcceptsPlayer(const PlayerEventHandler& p) const {
    // An empty list accepts every player; otherwise one exact tag match is enough.
    if (recipientTags.empty()) return true;
    return std::find(recipientTags.begin(), recipientTags.end(), p.tag()) != recipientTags.end();
}

bool Interactable::TryInteract(PlayerEventHandler* p) {
    if (!p || !AcceptsPlayer(*p)) return false;
    // Covers the case where Start found no player: the one interacting now is taken instead.
    if (!player) FindPlayer(p);
    if (!interactionText.empty()) p->ShowMessage(interactionText);
    // The message goes out before the listeners run. The result is true once the player is
    // accepted, whatever the listeners do.
    onInteract.Invoke();
    return true;
}

void Interactable::FinishInteraction() {
    onFinishInteraction.Invoke();
}

void Interactable::OnGazeEnter() {
    onGazeEnter.Invoke();
}

void Interactable::OnGazeExit() {
    onGazeExit.Invoke();
}

void Interactable::Describe(ClassBuilder<Interactable>& c) {
    c.field("interactionType", &Interactable::interactionType)
        .field("interactDistance", &Interactable::interactDistance)
        .field("recipientTags", &Interactable::recipientTags)
        .field("interactionText", &Interactable::interactionText)
        .field("onInteract", &Interactable::onInteract)
        .field("onFinishInteraction", &Interactable::onFinishInteraction)
        .field("onGazeEnter", &Interactable::onGazeEnter)
        .field("onGazeExit", &Interactable::onGazeExit)
        .property("gazed", &Interactable::gazed);
}

}  // namespace framework
