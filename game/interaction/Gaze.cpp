/*
 * Makes objects react to the player's view. Items register their collider in a static map as they
 * awake, and a repeating camera ray looks up the collider it hits there, so an unregistered one
 * counts as looking at nothing. A newly found item is activated after the selected one was told to
 * deactivate. Activation applies the item's flags to its two lists, and deactivation undoes that
 * at once or after a delay, unless the item is locked.
 */
#include "game/interaction/Gaze.h"

#include "engine/physics/Physics.h"

namespace game {

using namespace engine;

std::map<const engine::Collider*, Ref<InteractiveItem>> Look::itemHolder;

void InteractiveItem::Awake() {
    Collider = m_Collider ? m_Collider : Ref<engine::Collider>(GetComponent<engine::Collider>());
    if (!Collider)
        Log::Error("Add component [Collider] at: " + gameObject().name);
    else
        Look::AddInteractiveItem(*this);
    if (!Has(Create) && !Has(Enable))
        Log::Warning("Doesn't set activation flag(Enable|Create) on " + gameObject().name);
    // EveryTime needs Deactivate to run, and Lock makes it return at once, so Lock gives way:
    // flags 1 + 4 + 8 = 13 become 5.
    if (Has(EveryTime) && Has(Lock)) {
        actionType &= ~Lock;
        Log::Warning("Use EveryTime or Lock flag. Lock flag was removed.");
    }
}

void InteractiveItem::OnDestroy() {
    Look::RemoveInteractiveItem(*this);
}

// Returns false while the item is active or in transition, or when target is farther than
// activateDistance; a distance equal to it is still in reach.
bool InteractiveItem::Activate(Vec3 target) {
    if (m_state == Activated || m_state == Transition) return false;
    if ((transform().position() - target).magnitude() > activateDistance) return false;
    EnablePass(enable, actionType);
    DisablePass(disable, actionType);
    m_state = Activated;
    return true;
}

void InteractiveItem::EnablePass(std::vector<Ref<GameObject>>& obj, int action) {
    if (action & Create) {
        // One slot for each entry of obj, so an empty entry leaves an empty copy that later loops
        // skip.
        activated.assign(obj.size(), Ref<GameObject>());
        for (size_t i = 0; i < obj.size(); ++i)
            if (obj[i]) activated[i] = &Instantiate(*obj[i]);
        if (action & Enable)
            for (auto& o : activated)
                if (o) o->SetActive(true);
    } else if (action & Enable) {
        for (auto& o : obj)
            if (o) o->SetActive(true);
    }
    if (selfDestroy) engine::Destroy(gameObject());
}

void InteractiveItem::DisablePass(std::vector<Ref<GameObject>>& obj, int action) {
    if (!(action & (Create | Enable))) return;
    for (auto& o : obj)
        if (o) o->SetActive(false);
}

void InteractiveItem::DestroyPass(std::vector<Ref<GameObject>>& obj) {
    for (auto& o : obj)
        if (o) engine::Destroy(*o);
    if (selfDestroy) engine::Destroy(gameObject());
}

void InteractiveItem::Deactivate() {
    if (Has(Lock) || m_state == Transition) return;
    // Set before the wait, so that neither a second Deactivate nor an Activate gets through during
    // it.
    m_state = Transition;
    if (Has(EveryTime))
        MakeDeactivate();
    else
        StartSequence(DeactivateLater());
}

Sequence InteractiveItem::DeactivateLater() {
    co_await Wait(deactivateTime);
    MakeDeactivate();
}

void InteractiveItem::MakeDeactivate() {
    if (Has(Create)) {
        DestroyPass(activated);
        // Plain Enable instead of actionType: with Create in it the pass would copy these objects
        // and overwrite activated.
        EnablePass(disable, Enable);
    } else if (Has(Enable)) {
        EnablePass(disable, actionType);
        DisablePass(enable, actionType);
    }
    // Without EveryTime the state stays Transition, which Activate refuses, so the item works
    // once.
    if (Has(EveryTime)) m_state = Deactivated;
}

void InteractiveItem::Describe(ClassBuilder<InteractiveItem>& c) {
    c.field("selfDestroy", &InteractiveItem::selfDestroy)
        .field("actionType", &InteractiveItem::actionType)
        .field("activateDistance", &InteractiveItem::activateDistance)
        .field("deactivateTime", &InteractiveItem::deactivateTime)
        .field("m_Collider", &InteractiveItem::m_Collider)
        .field("enable", &InteractiveItem::enable)
        .field("disable", &InteractiveItem::disable);
    c.property("State", &InteractiveItem::State);
    c.method("Deactivate", &InteractiveItem::Deactivate);
}

void Look::AddInteractiveItem(InteractiveItem& item) {
    auto it = itemHolder.find(item.Collider.get());
    if (it != itemHolder.end() && it->second) {
        Log::Error("Same component [Collider] for " + it->second->gameObject().name + " and " +
                   item.gameObject().name);
        return;
    }
    itemHolder[item.Collider.get()] = &item;
}

void Look::RemoveInteractiveItem(InteractiveItem& item) {
    auto it = itemHolder.find(item.Collider.get());
    // A duplicate that was turned away has the same key, so the entry goes only if it is this
    // item's own.
    if (it != itemHolder.end() && it->second.get() == &item) itemHolder.erase(it);
}

void Look::Awake() {
    StartSequence(Gaze());
}

Sequence Look::Gaze() {
    for (;;) {
        RaycastHit hit;
        InteractiveItem* x = nullptr;
        if (Physics::Raycast(m_camera->position(), m_camera->forward(), hit, distanceOfSight,
                             Physics::DefaultRaycastLayers)) {
            auto it = itemHolder.find(hit.collider);
            if (it != itemHolder.end()) x = it->second.get();
        }
        if (x) {
            if (x != selectedItem.get()) {
                if (selectedItem) selectedItem->Deactivate();
                // Reach is measured from this object, not from the camera. A refused item isn't
                // selected, so each later ray that hits it tries again.
                if (x->Activate(transform().position())) selectedItem = x;
            }
        } else if (selectedItem) {
            selectedItem->Deactivate();
            selectedItem = nullptr;
        }
        co_await Wait(updateTime);
    }
}

void Look::Describe(ClassBuilder<Look>& c) {
    c.field("m_camera", &Look::m_camera)
        .field("updateTime", &Look::updateTime)
        .field("distanceOfSight", &Look::distanceOfSight);
    c.sharedReset(&Look::ResetShared);
}

}  // namespace game
