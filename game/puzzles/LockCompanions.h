#pragma once
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace game {

// Small aids that come with the lock puzzles.

// Follows a target at an offset, looking at it.
class LockCamera : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> thisTransform;
    engine::Ref<engine::Transform> target;
    engine::Vec3 offset{};
    float followSpeed = 5;
    bool lookAtTarget = true;

    void Update();

    // Spherical interpolation of two points as directions from the origin: the direction
    // turns, the length goes linearly.
    static engine::Vec3 Slerp(engine::Vec3 a, engine::Vec3 b, float t);

    static void Describe(engine::ClassBuilder<LockCamera>& c) {
        c.field("thisTransform", &LockCamera::thisTransform)
            .field("target", &LockCamera::target)
            .field("offset", &LockCamera::offset)
            .field("followSpeed", &LockCamera::followSpeed)
            .field("lookAtTarget", &LockCamera::lookAtTarget);
    }
};

// Destroys an object (its own when none is set) after a delay, when the scene asks.
class LockDestroyObject : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> destroyTarget;
    float delay = 0;

    void DestroyObject();

    static void Describe(engine::ClassBuilder<LockDestroyObject>& c) {
        c.field("destroyTarget", &LockDestroyObject::destroyTarget)
            .field("delay", &LockDestroyObject::delay)
            .method("DestroyObject", &LockDestroyObject::DestroyObject);
    }
};

// One effect of a LockEffect: a template copied at a place, removed after a while.
struct LockEffects {
    engine::Ref<engine::GameObject> effect;
    engine::Ref<engine::Transform> createAt;
    float removeAfter = 2;

    static void Describe(engine::ClassBuilder<LockEffects>& c) {
        c.field("effect", &LockEffects::effect)
            .field("createAt", &LockEffects::createAt)
            .field("removeAfter", &LockEffects::removeAfter);
    }
};

// Copies its effects when the scene asks, then goes itself.
class LockEffect : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> thisTransform;
    float removeAfter = 2;
    std::vector<LockEffects> effects;

    void CreateEffect();

    static void Describe(engine::ClassBuilder<LockEffect>& c) {
        c.field("thisTransform", &LockEffect::thisTransform)
            .field("removeAfter", &LockEffect::removeAfter)
            .field("effects", &LockEffect::effects)
            .method("CreateEffect", &LockEffect::CreateEffect);
    }
};

// A tool and how many of it.
struct Inventory {
    std::string tool = "lockpicks";
    int count = 1;

    static void Describe(engine::ClassBuilder<Inventory>& c) {
        c.field("tool", &Inventory::tool).field("count", &Inventory::count);
    }
};

// The tools of the player, as data for the locks that need one.
class LockInventory : public engine::Behaviour {
  public:
    std::vector<Inventory> inventory;

    static void Describe(engine::ClassBuilder<LockInventory>& c) {
        c.field("inventory", &LockInventory::inventory);
    }
};

// A splat that swells in a few frames, then fades and drifts.
class LockSplat : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> thisTransform;
    float fadeSpeed = -1;
    float splat = 1.2f;
    engine::Vec3 moveSpeed{};

    void Update();

    static void Describe(engine::ClassBuilder<LockSplat>& c) {
        c.field("thisTransform", &LockSplat::thisTransform)
            .field("fadeSpeed", &LockSplat::fadeSpeed)
            .field("splat", &LockSplat::splat)
            .field("moveSpeed", &LockSplat::moveSpeed);
    }
};

}  // namespace game
