/*
 * Keeps player state that other components share, and passes activities on to the components that
 * carry them out: interacting to the interaction manager, showing weapons to the weapon handler.
 * These are looked up when needed rather than cached. A weapon switch runs as a sequence over
 * time, with `switching_` set until its wait ends. Presses and messages store a frame number or an
 * end time instead, which the queries compare with the clock, so they expire without an Update.
 */
#include "framework/player/PlayerEventHandler.h"

#include <algorithm>

#include "framework/camera/FirstPersonCamera.h"
#include "framework/damage/DamageHandler.h"
#include "framework/interaction/Interactable.h"
#include "framework/interaction/InteractionManager.h"
#include "framework/player/FirstPersonController.h"
#include "framework/player/WeaponHandler.h"

namespace framework {

using namespace engine;

InteractionManager* PlayerEventHandler::interactionManager() const {
    return GetComponentInChildren<InteractionManager>();
}

void PlayerEventHandler::StartInteract() {
    if (InteractionManager* m = interactionManager()) {
        m->Interact();
    } else {
        Log::Warning(gameObject().Path() +
                     ": the player has no interaction manager; nothing to interact with");
    }
}

void PlayerEventHandler::SwitchWeapon(int index) {
    if (index < 0) {
        Log::Error(gameObject().Path() + ": no weapon has the index " + std::to_string(index));
        return;
    }
    WeaponHandler* hand = weaponHandler();
    // Both refusals come before a running switch is touched, so a bad index leaves that switch to
    // finish. Without a weapon handler there is nothing to check against, and any index from 0 up
    // is accepted.
    if (hand && !hand->HasWeapon(index)) {
        Log::Error(gameObject().Path() + ": no weapon has the index " + std::to_string(index) +
                   " (the player has " + std::to_string(hand->weaponCount()) + ")");
        return;
    }
    // Stopping the old sequence keeps it from finishing too: with a switch time of 0.3, asking for
    // weapon 1 and 0.1 seconds later for weapon 2 puts only weapon 2 in hand, about 0.4 seconds
    // after the first request. Until then `currentWeapon_` keeps the earlier index.
    if (switch_.running()) StopSequence(switch_);
    switching_ = true;
    if (hand) hand->Show(0);  // the weapon in hand is put away first
    switch_ = StartSequence(WeaponSwitch(index));
}

WeaponHandler* PlayerEventHandler::weaponHandler() const {
    return GetComponentInChildren<WeaponHandler>(true);
}

Sequence PlayerEventHandler::WeaponSwitch(int index) {
    co_await Wait(weaponSwitchTime);
    // The state is updated before the listeners are called, so one that asks for the current
    // weapon gets the new index.
    currentWeapon_ = index;
    switching_ = false;
    // Looked up afresh, since the handler may have changed during the wait.
    if (WeaponHandler* hand = weaponHandler()) hand->Show(index);
    Trace::Add("weapon-switch", gameObject().Path(), std::to_string(index));
    // A listener may register or unregister others while it is told.
    std::vector<Ref<GameObject>> told = listeners_;
    // Going through the copy keeps the loop valid when `listeners_` changes; a listener added
    // meanwhile is first called at the next switch. The null test skips one destroyed by an
    // earlier listener.
    for (Ref<GameObject>& l : told)
        if (l) l->SendMessage(kWeaponSwitchEnded, SendMessageOptions::DontRequireReceiver);
}

void PlayerEventHandler::RegisterListener(GameObject& listener) {
    for (const Ref<GameObject>& l : listeners_)
        if (l.get() == &listener) return;
    listeners_.emplace_back(&listener);
}

void PlayerEventHandler::UnregisterListener(GameObject& listener) {
    std::erase_if(listeners_, [&](const Ref<GameObject>& l) { return l.get() == &listener; });
}

size_t PlayerEventHandler::listenerCount() const {
    // Destroyed listeners leave empty refs in the list, so its size could be too high.
    return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                             [](const Ref<GameObject>& l) { return bool(l); }));
}

void PlayerEventHandler::PressButton(std::string name) {
    int64_t frame = Time::frameCount();
    // A press made between frames while the count is 41 is stored as 42, so the coming frame sees
    // it; during frame 41 it is stored as 41. Without an application or a PlayerFrame the current
    // count is used.
    if (Application* app = Application::TryCurrent())
        if (auto* f = app->TryGet<PlayerFrame>(); f && !f->running) ++frame;
    pressed_[std::move(name)] = frame;
}

bool PlayerEventHandler::ButtonDown(std::string_view name) const {
    if (Input::GetButtonDown(name)) return true;
    auto it = pressed_.find(name);
    // Old entries stay in the map but no longer match once the frame count moves on; pressing the
    // same name again overwrites its entry.
    return it != pressed_.end() && it->second == Time::frameCount();
}

Interactable* PlayerEventHandler::currentInteractable() const {
    return current_.get();
}

void PlayerEventHandler::SetCurrentInteractable(Interactable* item) {
    current_ = item;
}

void PlayerEventHandler::SetCrosshair(Texture* texture) {
    if (!texture) {
        ClearCrosshair();
        return;
    }
    crosshair = texture;
}

void PlayerEventHandler::ClearCrosshair() {
    // The blank texture is made once and owned here, because `crosshair` goes on referring to it
    // after this call.
    if (!empty_) empty_ = std::make_unique<Texture>();
    crosshair = empty_.get();
}

std::string PlayerEventHandler::crosshairName() const {
    return crosshair ? crosshair->name : std::string();
}

void PlayerEventHandler::ShowMessage(std::string text) {
    message_ = std::move(text);
    // With a `messageTime` of 3, a message shown at time 10 is up until just before 13.
    messageUntil_ = Time::state().time + messageTime;
    Trace::Add("player-message", gameObject().Path(), message_);
}

bool PlayerEventHandler::messageShown() const {
    return !message_.empty() && Time::state().time < messageUntil_;
}

Vec3 PlayerEventHandler::velocity() const {
    // Looks on the player's own object only, whereas `dead()` also searches the children, inactive
    // ones included.
    auto* c = GetComponent<FirstPersonController>();
    return c ? c->velocity() : Vec3{};
}

Vec3 PlayerEventHandler::lookDirection() const {
    if (auto* cam = GetComponentInChildren<FirstPersonCamera>()) return cam->transform().forward();
    return transform().forward();
}

bool PlayerEventHandler::dead() const {
    auto* d = GetComponentInChildren<DamageHandler>(true);
    return d && d->IsDead();
}

void PlayerEventHandler::Describe(ClassBuilder<PlayerEventHandler>& c) {
    c.field("weaponSwitchTime", &PlayerEventHandler::weaponSwitchTime)
        .field("messageTime", &PlayerEventHandler::messageTime)
        .field("crosshair", &PlayerEventHandler::crosshair)
        .method("StartInteract", &PlayerEventHandler::StartInteract)
        .method("SwitchWeapon", &PlayerEventHandler::SwitchWeapon)
        .method("PressButton", &PlayerEventHandler::PressButton)
        .method("ShowMessage", &PlayerEventHandler::ShowMessage)
        .property("currentWeapon", &PlayerEventHandler::currentWeapon)
        .property("switchingWeapon", &PlayerEventHandler::switchingWeapon)
        .property("crosshairName", &PlayerEventHandler::crosshairName)
        .property("message", &PlayerEventHandler::message)
        .property("dead", &PlayerEventHandler::dead);
}

}  // namespace framework
