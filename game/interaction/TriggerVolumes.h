#pragma once
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"

namespace game {

// The object-list triggers: what fires them and whether they destroy objects too.
struct ObjectListRow {
    const char* tag;
    bool deletes;  // has `objectsToDelete`
};

template <class Member>
inline constexpr ObjectListRow kObjectListRow{};

// Every field of the object-list triggers.
class ObjectListFields : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> objectsToSet;
    std::vector<engine::Ref<engine::GameObject>> objectsToDelete;
    bool active = true;
    bool selfDestroy = true;

  protected:
    void Fire(bool deletes);
};

// Sets its objects active (or inactive) when something with its tag enters; fires on every
// matching entry while it exists.
template <class Self>
class ObjectListTrigger : public ObjectListFields {
  public:
    static constexpr const ObjectListRow& kRow = kObjectListRow<Self>;

    void OnTriggerEnter(engine::Collider& other) {
        if (other.gameObject().CompareTag(kRow.tag)) Fire(kRow.deletes);
    }

    template <class T>
    static void Describe(engine::ClassBuilder<T>& c) {
        c.field("objectsToSet", &ObjectListFields::objectsToSet);
        if (kRow.deletes) c.field("objectsToDelete", &ObjectListFields::objectsToDelete);
        c.field("active", &ObjectListFields::active)
            .field("selfDestroy", &ObjectListFields::selfDestroy);
    }
};

#define NT_OBJECT_LIST_TRIGGER(Member, tag, deletes)                     \
    class Member;                                                        \
    template <>                                                          \
    inline constexpr ObjectListRow kObjectListRow<Member>{tag, deletes}; \
    class Member : public ObjectListTrigger<Member> {};

NT_OBJECT_LIST_TRIGGER(setActiveOnTriggerEnterI, "Player", false)
NT_OBJECT_LIST_TRIGGER(TriggerFomka, "Lom", false)
NT_OBJECT_LIST_TRIGGER(TriggerKey, "Key", true)
NT_OBJECT_LIST_TRIGGER(TriggerMonstr, "Monstr", true)
NT_OBJECT_LIST_TRIGGER(TriggerPlayer, "Player", true)

// The player's first entry shows one object, hides another and switches the trigger off.
class TT : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> onl;
    engine::Ref<engine::GameObject> offl;
    bool triggerEnter = false;

    void OnTriggerEnter(engine::Collider& other);
    static void Describe(engine::ClassBuilder<TT>& c);
};

// The player's first entry shows two objects, hides one and destroys the trigger.
class Trigger2OnOff : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> onl;
    engine::Ref<engine::GameObject> onl1;
    engine::Ref<engine::GameObject> offl;
    bool triggerEnter = false;

    void OnTriggerEnter(engine::Collider& other);
    static void Describe(engine::ClassBuilder<Trigger2OnOff>& c);
};

// Every entry of the player flips a pair of objects (lightning on, lightning off).
class TriggerMolniya : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> onl;
    engine::Ref<engine::GameObject> offl;
    bool triggerEnter = false;
    bool dclosed = true;

    void OnTriggerEnter(engine::Collider& other);
    static void Describe(engine::ClassBuilder<TriggerMolniya>& c);
};

// Blurs the player's view and shows the heart while the player stands inside.
class TriggerEffect : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> PlayerCamera;  // carries the blur filter
    engine::Ref<engine::GameObject> Serdce;
    bool triggerEnter = false;

    void OnTriggerEnter(engine::Collider& other);
    void OnTriggerExit(engine::Collider& other);
    static void Describe(engine::ClassBuilder<TriggerEffect>& c);

  private:
    void Set(bool inside);
};

// Raises its event list when the player enters.
class PlayerEnterTrigger : public engine::Behaviour {
  public:
    engine::Event<> onPlayerEnter;

    void OnTriggerEnter(engine::Collider& other);
    static void Describe(engine::ClassBuilder<PlayerEnterTrigger>& c);
};

// Shows an object when a watched object (by name) enters, and removes both some time after it
// has left.
class EventTrig : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> NachObject;
    engine::Ref<engine::GameObject> Trigger;
    bool DestroyYesNo = false;
    float TimeDestroy = 0;
    int count = 0;
    float tim = 0;

    void OnTriggerEnter(engine::Collider& other);
    void OnTriggerExit(engine::Collider& other);
    void Update();
    static void Describe(engine::ClassBuilder<EventTrig>& c);

  private:
    bool Watched(engine::Collider& other) const;
};

// Pushes a loose object once when the player stands in the volume, then removes itself.
class ForceOBJ : public engine::Behaviour {
  public:
    engine::Ref<engine::AudioClip> OBJAction;
    engine::Ref<engine::Transform> OBJPref;  // with a rigid body and an audio source
    float x = 0, y = 0, z = 0;
    float x1 = 0, y1 = 0, z1 = 0;
    bool state = false;

    void OnTriggerStay(engine::Collider& other);
    static void Describe(engine::ClassBuilder<ForceOBJ>& c);
};

// A loose prop that tumbles and clatters when it is hit hard.
class mn_FallingObject : public engine::Behaviour {
  public:
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    engine::Ref<engine::AudioSource> m_Audio;
    float m_Persistence = 1;
    std::vector<engine::Ref<engine::AudioClip>> m_BounceSounds;

    void Awake();
    void OnEnable();
    void OnCollisionEnter(const engine::Collision& c);
    static void Describe(engine::ClassBuilder<mn_FallingObject>& c);
};

}  // namespace game
