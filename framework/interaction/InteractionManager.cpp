/*
 * Works out what the player is looking at and turns the interact control into the start or end of
 * an interaction. Update runs Aim first, so a press acts on what the ray found in that same frame.
 * Aim stores its result in `aimed_` and calls the gaze hooks when that changes; Interact then
 * reads it. The interaction in progress is stored in the player's event handler, so without one
 * nothing can be started or ended, though aiming still works.
 */
#include "framework/interaction/InteractionManager.h"

#include "engine/physics/Collider.h"
#include "framework/camera/FirstPersonCamera.h"
#include "framework/interaction/Interactable.h"
#include "framework/player/PlayerEventHandler.h"
#include "framework/player/PlayerInput.h"

namespace framework {

using namespace engine;

namespace {
// The interactable that owns a collider: on its object or the nearest parent that has one.
Interactable* OwnerOf(const Collider& c) {
    // The nearest interactable wins even when it is disabled or out of reach; Aim then rejects it
    // without trying one further up.
    for (GameObject* go = &c.gameObject(); go; go = go->parent())
        if (auto* i = go->GetComponent<Interactable>()) return i;
    return nullptr;
}
}  // namespace

bool InteractionManager::OnPlayer(const Collider& c) const {
    // Matches the player's object itself, so colliders on its children count as the player's,
    // while those on a parent of the player do not.
    for (const GameObject* go = &c.gameObject(); go; go = go->parent())
        if (go == &gameObject()) return true;
    return false;
}

void InteractionManager::Awake() {
    player_ = GetComponent<PlayerEventHandler>();
    if (!player_)
        Log::Warning(gameObject().Path() +
                     ": the interaction manager has no player "
                     "event handler on its object; nothing can be used");
}

Transform& InteractionManager::eye() const {
    if (auto* cam = GetComponentInChildren<FirstPersonCamera>()) return cam->transform();
    if (auto* cam = GetComponentInChildren<Camera>()) return cam->transform();
    return transform();
}

Interactable* InteractionManager::aimed() const {
    return aimed_.get();
}

Interactable* InteractionManager::current() const {
    return player_ ? player_->currentInteractable() : nullptr;
}

std::string InteractionManager::aimedPath() const {
    return aimed_ ? aimed_->gameObject().Path() : std::string();
}

std::string InteractionManager::currentPath() const {
    Interactable* c = current();
    return c ? c->gameObject().Path() : std::string();
}

void InteractionManager::Aim() {
    Interactable* found = nullptr;
    Transform& from = eye();
    // With a reach of zero or less no ray is cast, and whatever was aimed at is let go below.
    if (interactDistance > 0) {
        // The nearest collider that is not the player's decides: a wall hides what is behind.
        auto decide = [&](const RaycastHit& hit) {
            Interactable* i = OwnerOf(*hit.collider);
            // An item's own distance can only shorten the reach: with a manager reach of 2, an
            // item set to 1.5 and hit at 1.8 is refused, while one set to 5 still ends at 2.
            if (i && i->isActiveAndEnabled() && i->interactionType != InteractionType::None &&
                (i->interactDistance <= 0 || hit.distance <= i->interactDistance))
                found = i;
        };
        RaycastHit first;
        if (Physics::Raycast(from.position(), from.forward(), first, interactDistance,
                             interactLayers)) {
            if (!OnPlayer(*first.collider)) {
                decide(first);
            } else {
                // The eye sits inside the player's own body: its colliders are looked through.
                for (const RaycastHit& hit : Physics::RaycastAll(
                         from.position(), from.forward(), interactDistance, interactLayers)) {
                    // Stopping at the first hit that is not the player's relies on RaycastAll
                    // giving its hits nearest first.
                    if (OnPlayer(*hit.collider)) continue;
                    decide(hit);
                    break;
                }
            }
        }
    }
    // The hooks run on a change of target only, not on each frame of looking.
    if (found == aimed_.get()) return;
    Ref<Interactable> left = aimed_;
    // Set before the hooks run, so a hook that asks for `aimed()` already gets the new target.
    aimed_ = found;
    if (left) {
        left->gazed_ = false;
        left->OnGazeExit();
    }
    if (found) {
        found->gazed_ = true;
        found->OnGazeEnter();
    }
}

void InteractionManager::Update() {
    Aim();
    if (player_ && player_->ButtonDown("Interact")) Interact();
}

void InteractionManager::Interact() {
    if (!player_) return;
    // Checked before the current interaction is looked at, so forbidding interaction blocks ending
    // one through here too; EndInteraction called directly is not held back.
    if (auto* in = GetComponent<PlayerInput>(); in && !in->allowInteraction) return;
    if (current()) {
        EndInteraction();
        return;
    }
    // Held as a Ref because TryInteract runs the item's own code, after which the item may be
    // gone.
    Ref<Interactable> target = aimed_;
    if (!target || !target->TryInteract(player_.get())) return;
    if (!target) return;  // destroyed by its own interaction
    const std::string path = target->gameObject().Path();
    // An Instant item is not made current here, so the next use can start an interaction straight
    // away.
    if (target->interactionType == InteractionType::Instant) {
        Trace::Add("interaction-started", path, target->typeName());
        target->FinishInteraction();
        Trace::Add("interaction-ended", path, target->typeName());
        return;
    }
    // The item may have made itself current already; either way it is now.
    player_->SetCurrentInteractable(target.get());
    Trace::Add("interaction-started", path, target->typeName());
}

void InteractionManager::EndInteraction() {
    Ref<Interactable> item = current();
    if (!item) return;
    // Path and type are copied first, because the item may not outlive FinishInteraction and the
    // trace still needs them.
    const std::string path = item->gameObject().Path();
    const std::string type = item->typeName();
    item->FinishInteraction();
    // Cleared after the hook, so the item is still the current one while it finishes.
    if (player_) player_->SetCurrentInteractable(nullptr);
    Trace::Add("interaction-ended", path, type);
}

bool InteractionManager::crosshairShown() const {
    // With a timeout of 12.5 the crosshair stays hidden at time 12.4 and may show from 12.5 on.
    return aimed_ && !current() && Time::state().time >= crosshairTimeout;
}

std::string InteractionManager::crosshairName() const {
    // While the interaction crosshair is up without a texture the name is empty; the player's
    // crosshair is not used instead.
    if (crosshairShown()) return interactCrosshair ? interactCrosshair->name : std::string();
    return player_ ? player_->crosshairName() : std::string();
}

void InteractionManager::Describe(ClassBuilder<InteractionManager>& c) {
    c.field("interactDistance", &InteractionManager::interactDistance)
        .field("interactLayers", &InteractionManager::interactLayers)
        .field("interactCrosshair", &InteractionManager::interactCrosshair)
        .field("crosshairTimeout", &InteractionManager::crosshairTimeout)
        .method("Interact", &InteractionManager::Interact)
        .method("EndInteraction", &InteractionManager::EndInteraction)
        .property("aimed", &InteractionManager::aimedPath)
        .property("current", &InteractionManager::currentPath)
        .property("crosshairShown", &InteractionManager::crosshairShown)
        .property("crosshairName", &InteractionManager::crosshairName);
}

}  // namespace framework
