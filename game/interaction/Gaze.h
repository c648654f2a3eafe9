#pragma once
#include <map>
#include <vector>

#include "engine/Engine.h"

namespace game {

// An object that reacts when the player looks at it: it switches lists of other objects on or
// off, or copies them, and can undo this when the gaze leaves.
class InteractiveItem : public engine::Behaviour {
  public:
    enum STATE { None = 0, Activated = 1, Deactivated = 2, Transition = 3 };
    enum ACTIONS { EveryTime = 1, Create = 2, Enable = 4, Lock = 8 };

    bool selfDestroy = true;
    int actionType = 0;  // ACTIONS bits
    float activateDistance = 1;
    float deactivateTime = 0;
    engine::Ref<engine::Collider> m_Collider;
    engine::Ref<engine::Collider> Collider;  // the one registered
    std::vector<engine::Ref<engine::GameObject>> enable;
    std::vector<engine::Ref<engine::GameObject>> disable;
    std::vector<engine::Ref<engine::GameObject>> activated;  // the copies made by Create
    int m_state = None;

    int State() const { return m_state; }
    bool Activate(engine::Vec3 target);
    void Deactivate();
    void EnablePass(std::vector<engine::Ref<engine::GameObject>>& obj, int action);
    void DisablePass(std::vector<engine::Ref<engine::GameObject>>& obj, int action);
    void DestroyPass(std::vector<engine::Ref<engine::GameObject>>& obj);

    void Awake();
    void OnDestroy();
    static void Describe(engine::ClassBuilder<InteractiveItem>& c);

  private:
    bool Has(int flag) const { return (actionType & flag) != 0; }
    void MakeDeactivate();
    engine::Sequence DeactivateLater();
};

// The player's gaze: twice a second (by default) a ray along the view finds the interactive
// item looked at and activates or deactivates items as the gaze moves.
class Look : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> m_camera;
    float updateTime = 0.5f;
    float distanceOfSight = 1000;
    engine::Ref<InteractiveItem> selectedItem;
    static std::map<const engine::Collider*, engine::Ref<InteractiveItem>> itemHolder;

    static void AddInteractiveItem(InteractiveItem& item);
    static void RemoveInteractiveItem(InteractiveItem& item);

    void Awake();
    static void ResetShared() { itemHolder.clear(); }
    static void Describe(engine::ClassBuilder<Look>& c);

  private:
    engine::Sequence Gaze();
};

}  // namespace game
