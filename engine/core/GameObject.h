#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Value.h"

namespace engine {

class World;
class ClassInfo;

constexpr int kPersistentScene = -1;
constexpr int kNoScene = -2;  // built but not yet in the world (a scene being loaded)

class GameObject : public Object {
  public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string tag = "Untagged";
    int layer = 0;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }

    Transform& transform() const { return *transform_; }
    GameObject* parent() const;
    std::vector<GameObject*> children() const;

    template <class T>
    T& AddComponent();
    // Fluent alias used by tests: w.Create("Door").Add<DoorOpenTooOcl>().
    template <class T>
    T& Add() {
        return AddComponent<T>();
    }
    Component& AddComponent(const ClassInfo& cls);

    // Two forms of every look-up. The raw forms (GetComponent ...) return null when there is no
    // such component: use them to test for presence. The checked forms (...Ref) return a Ref
    // that is null then, and using it reports a MissingReference naming this object and the
    // type looked for, caught at the hook or step boundary like any missing link.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its parents up to the root (active objects only, unless asked).
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    template <class T>
    Ref<T> GetComponentRef() const {
        return Checked<T>(GetComponent<T>(), "");
    }
    template <class T>
    Ref<T> GetComponentInChildrenRef(bool includeInactive = false) const {
        return Checked<T>(GetComponentInChildren<T>(includeInactive), " or below it");
    }
    template <class T>
    Ref<T> GetComponentInParentRef(bool includeInactive = false) const {
        return Checked<T>(GetComponentInParent<T>(includeInactive), " or above it");
    }
    Component* GetComponentByName(std::string_view typeName) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the method `name` on every component of this object that has it.
    bool SendMessage(std::string_view method, const Value& arg = {},
                     SendMessageOptions opts = SendMessageOptions::RequireReceiver);
    bool SendMessage(std::string_view method, SendMessageOptions opts) {
        return SendMessage(method, Value{}, opts);
    }
    // Same, on this object and all its descendants.
    void BroadcastMessage(std::string_view method, const Value& arg = {},
                          SendMessageOptions opts = SendMessageOptions::RequireReceiver);

    World* world() const { return world_; }
    int scene() const { return scene_; }
    bool destroying() const { return destroying_; }
    // The path from the root ("Menu/Start") for messages.
    std::string Path() const;

    // Components attached to any object so far. While it stands still, no object has gained a
    // hook, so what was found out about who listens to a message still holds.
    static uint64_t attachCount() { return attachCount_; }

    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  private:
    friend class World;
    friend class Transform;
    template <class T>
    Ref<T> Checked(T* found, const char* where) const {
        if (found) return Ref<T>(found);
        return Ref<T>::Missing(MissingText(PrettyTypeName(typeid(T)), where));
    }
    std::string MissingText(const std::string& type, const char* where) const;
    Component& Attach(std::unique_ptr<Component> c, const ClassInfo* cls);

    static inline uint64_t attachCount_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    World* world_ = nullptr;
    int scene_ = kNoScene;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return go_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return go_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return go_->GetComponentInParent<T>(includeInactive);
}
template <class T>
Ref<T> Component::GetComponentRef() const {
    return go_->GetComponentRef<T>();
}
template <class T>
Ref<T> Component::GetComponentInChildrenRef(bool includeInactive) const {
    return go_->GetComponentInChildrenRef<T>(includeInactive);
}
template <class T>
Ref<T> Component::GetComponentInParentRef(bool includeInactive) const {
    return go_->GetComponentInParentRef<T>(includeInactive);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* c : transform_->children())
        if (auto* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* o = this; o; o = o->parent()) {
        if (!includeInactive && !o->activeInHierarchy_) continue;
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (Transform* c : transform_->children())
        for (auto* t : c->gameObject().GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

}  // namespace engine
