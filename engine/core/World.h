#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/sequence/Scheduler.h"

namespace engine {

class ClassInfo;
class CloneContext;
class Collider;
struct Collision;

// An engine service that keeps state about the running scene (physics, navigation) and must
// hear of a scene switch before the old scene's objects go. Frame work goes in FrameLoop steps.
class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    virtual void BeforeSceneSwitch() {}
    // After a batch of objects (a loaded scene, a created object) has been taken in and woken.
    virtual void AfterAdopt() {}
};

// Owns the objects of the running scenes, the dispatch lists and the frame order.
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // A new active object in the current scene.
    GameObject& Create(std::string name = "GameObject");
    // Takes in objects built elsewhere (a loaded scene) and wakes them in the order given.
    void Adopt(std::vector<std::unique_ptr<GameObject>> objects, int scene);

    void Destroy(GameObject& obj, double delay = 0);
    void Destroy(Component& c);
    void DestroyImmediate(GameObject& obj);
    void DontDestroyOnLoad(GameObject& obj);
    // Removes every object of `scene` at once (scene switch).
    void DestroyScene(int scene);
    GameObject& Instantiate(const GameObject& original);
    GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation);

    // Look-ups over objects in the world (active ones unless said otherwise).
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_)
            if (o && (includeInactive || o->activeInHierarchy()) && !o->destroying())
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (o && (includeInactive || o->activeInHierarchy()) && !o->destroying())
                for (auto* t : o->GetComponents<T>()) out.push_back(t);
        return out;
    }
    std::vector<GameObject*> Objects() const;  // every object, in creation order
    size_t ObjectCount() const { return liveObjects_; }

    // The world's parts of the frame (see FrameLoop and Runtime::Tick).
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    // `beforeEach`, when given, runs before each component's OnGUI (the overlay gives every
    // component its pass with the default look).
    void RunOnGUI(const std::function<void(Component&)>& beforeEach = nullptr);
    // A camera's own hooks around its render: before it, after it, then its image effects.
    enum class RenderHook { Pre, Post, Image };
    void RunRenderHooks(GameObject& cameraObject, RenderHook which);
    void FlushDestroys(double now);

    // Messages that reach disabled behaviours too.
    // kind 0 enter, 1 stay, 2 exit. `evenInactive`: the exits of a collider being switched off
    // reach its own object although that is already inactive (see PhysicsContacts.cpp).
    void SendTrigger(GameObject& to, int kind, Collider& other, bool evenInactive = false);
    void SendCollision(GameObject& to, int kind, const Collision& c);
    void SendMouse(GameObject& to, int kind);  // 0 down, 1 up, 2 enter, 3 exit

    // Lifecycle plumbing used by GameObject and Behaviour.
    void OnActiveChanged(GameObject& obj);
    void OnEnabledChanged(Component& c);
    void AttachComponent(Component& c);

    Scheduler& scheduler() { return scheduler_; }
    int currentScene() const { return currentScene_; }
    void SetCurrentScene(int s) { currentScene_ = s; }

    void AddSystem(WorldSystem* s) { systems_.push_back(s); }
    void RemoveSystem(WorldSystem* s) { std::erase(systems_, s); }
    const std::vector<WorldSystem*>& systems() const { return systems_; }

    // Runs `fn` and reports an escaping exception (a missing link) against `c`.
    template <class F>
    void Guard(Component* c, const char* where, F&& fn) {
        try {
            fn();
        } catch (...) {
            ReportError(std::current_exception(), c, where);
        }
    }
    void ReportError(std::exception_ptr e, Component* c, const char* where);

    size_t HookListSize(ListHook h) const { return lists_[static_cast<size_t>(h)].entries.size(); }

    static World* Current();

  private:
    struct Entry {
        Component* c;
        void (*fn)(Component*);
    };
    struct HookList {
        std::vector<Entry> entries;
        int iterating = 0;
        bool dirty = false;
    };
    void Refresh(Component& c);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    void Dispatch(ListHook h, const char* name,
                  const std::function<void(Component&)>* beforeEach = nullptr);
    void Compact(HookList& l, size_t idx);
    void SetActiveRecursive(GameObject& obj, bool parentActive);
    void Wake(GameObject& obj);
    void DestroyNow(GameObject& obj, bool traced = true);
    void DestroyComponentNow(Component& c);
    void Retire(Component& c);
    void NotifyDestroyed(Component& c);
    void Release(GameObject& obj);
    GameObject& CloneTree(const GameObject& src, Transform* parent, CloneContext& ctx,
                          std::vector<std::pair<const Component*, Component*>>& comps);

    std::vector<std::unique_ptr<GameObject>> objects_;
    size_t liveObjects_ = 0;
    std::array<HookList, kListHookCount> lists_;
    std::vector<Component*> pendingStart_;
    std::vector<Ref<GameObject>> pendingDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    struct Timed {
        double at;
        Ref<GameObject> obj;
    };
    std::vector<Timed> timedDestroy_;
    Scheduler scheduler_;
    std::vector<WorldSystem*> systems_;
    int currentScene_ = 0;
};

}  // namespace engine
