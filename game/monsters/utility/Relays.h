#pragma once
#include <string_view>

#include "engine/Engine.h"

namespace Utility {

// A trigger volume's enter, stay and leave contacts forwarded to event lists, for every
// collider or only for those with the member's tag.
template <class Self>
class Relay : public engine::Behaviour {
  public:
    class TriggerEvent : public engine::Event<engine::Collider*> {};

    TriggerEvent onEnter;
    TriggerEvent onStay;
    TriggerEvent onExit;

    void OnTriggerEnter(engine::Collider& other) {
        if (Passes(other)) onEnter.Invoke(&other);
    }
    void OnTriggerStay(engine::Collider& other) {
        if (Passes(other)) onStay.Invoke(&other);
    }
    void OnTriggerExit(engine::Collider& other) {
        if (Passes(other)) onExit.Invoke(&other);
    }

    static void Describe(engine::ClassBuilder<Self>& c) {
        c.field("onEnter", &Self::onEnter)
            .field("onStay", &Self::onStay)
            .field("onExit", &Self::onExit);
    }

  private:
    static bool Passes(engine::Collider& other) {
        std::string_view tag = Self::kTag;
        return tag.empty() || other.gameObject().tag == tag;
    }
};

class Trigger : public Relay<Trigger> {
  public:
    static constexpr std::string_view kTag = "";
};
class PlayerTrigger : public Relay<PlayerTrigger> {
  public:
    static constexpr std::string_view kTag = "Player";
};
class PlayerCameraT : public Relay<PlayerCameraT> {
  public:
    static constexpr std::string_view kTag = "CameraT";
};
class PlayerCameraTOFF : public Relay<PlayerCameraTOFF> {
  public:
    static constexpr std::string_view kTag = "CameraTOFF";
};

}  // namespace Utility

// Raises its event list `delay` seconds after each Invoke; several Invokes raise it several times.
class DelayedInvoker : public engine::Behaviour {
  public:
    float delay = 0;
    engine::Event<> events;

    void SetDelay(float inDelay) { delay = inDelay; }
    void Invoke() { engine::Behaviour::Invoke("DoInvoke", delay); }
    void DoInvoke() { events.Invoke(); }

    static void Describe(engine::ClassBuilder<DelayedInvoker>& c) {
        c.field("delay", &DelayedInvoker::delay)
            .field("events", &DelayedInvoker::events)
            .method("SetDelay", &DelayedInvoker::SetDelay)
            .method("Invoke", static_cast<void (DelayedInvoker::*)()>(&DelayedInvoker::Invoke))
            .method("DoInvoke", &DelayedInvoker::DoInvoke);
    }
};

// Sends a named message to an object when it starts; no receiver is required.
class TargetM : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Target;
    std::string TargetMessage;

    void Start() {
        Target->SendMessage(TargetMessage, engine::SendMessageOptions::DontRequireReceiver);
    }

    static void Describe(engine::ClassBuilder<TargetM>& c) {
        c.field("Target", &TargetM::Target).field("TargetMessage", &TargetM::TargetMessage);
    }
};
