#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"

namespace engine {

class GameObject;
class Transform;
class ClassInfo;
class World;

// The per-frame hooks kept in dense dispatch lists. (The render hooks are called per camera, on
// the camera's own object, so they need no list.)
enum class ListHook : uint8_t { Update, FixedUpdate, LateUpdate, OnGUI, Count };
constexpr size_t kListHookCount = static_cast<size_t>(ListHook::Count);

class Component : public Object {
  public:
    Component();
    ~Component() override;

    GameObject& gameObject() const { return *go_; }
    Transform& transform() const;
    const std::string& tag() const;
    const ClassInfo* classInfo() const override { return cls_; }
    // The registered class name ("Sensors.VisualSensor").
    const std::string& typeName() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // The checked forms: see GameObject.
    template <class T>
    Ref<T> GetComponentRef() const;
    template <class T>
    Ref<T> GetComponentInChildrenRef(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInParentRef(bool includeInactive = false) const;
    bool CompareTag(std::string_view t) const;

    // Lifecycle state, managed by the world.
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool live() const { return live_; }  // enabled and in an active object of the world

  protected:
    friend class World;
    friend class GameObject;
    friend class ClassRegistry;
    virtual bool enabledFlag() const { return true; }

  private:
    GameObject* go_ = nullptr;
    const ClassInfo* cls_ = nullptr;
    bool awoken_ = false, started_ = false, live_ = false, destroying_ = false,
         startQueued_ = false;
    std::array<int32_t, kListHookCount> hookIndex_;
};

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// A component that can be switched on and off, and runs timed sequences and delayed calls.
class Behaviour : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const { return live(); }

    SequenceHandle StartSequence(Sequence seq);
    SequenceHandle StartSequence(std::string_view name, Sequence seq);
    void StopSequence(SequenceHandle h);
    void StopSequences(std::string_view name);
    void StopAllSequences();

    void Invoke(std::string method, double delay);
    void InvokeRepeating(std::string method, double delay, double rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method = {}) const;

  protected:
    bool enabledFlag() const override { return enabled_; }

  private:
    friend class World;
    friend class Scheduler;
    bool enabled_ = true;
    uint32_t seqHead_ = UINT32_MAX;  // this behaviour's running sequences (scheduler's list)
};

}  // namespace engine
