#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

template <class T>
class ClassBuilder;
class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Transform* transform() const;
};

struct Collision {
    Collider* collider = nullptr;   // the other collider
    GameObject* gameObject = nullptr;
    Vec3 relativeVelocity;
    std::vector<Vec3> contacts;
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// A shape attached to an object. Follows its object's transform.
class Collider : public Behaviour {
public:
    bool isTrigger = false;
    Vec3 center;

    // Ray against this shape in world space; fills `hit` when it is hit within `maxDistance`.
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;
    // World-space bounds centre.
    Vec3 worldCenter() const;

    void OnEnable();
    void OnDisable();
    static void Describe(ClassBuilder<Collider>& c);
};

class BoxCollider : public Collider {
public:
    Vec3 size = Vec3::one();
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    static void Describe(ClassBuilder<BoxCollider>& c);
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    static void Describe(ClassBuilder<SphereCollider>& c);
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;  // 0 x, 1 y, 2 z
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    static void Describe(ClassBuilder<CapsuleCollider>& c);
};

// The physics scene of an Application: the enabled colliders and the queries over them.
class PhysicsWorld : public WorldSystem {
public:
    void Add(Collider* c);
    void Remove(Collider* c);
    const std::vector<Collider*>& colliders() const { return colliders_; }
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                 QueryTriggerInteraction q) const;

private:
    std::vector<Collider*> colliders_;
};

class Physics {
public:
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);  // all but "Ignore Raycast"
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e30f,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = 1e30f,
                        uint32_t layerMask = DefaultRaycastLayers);
    static bool queriesHitTriggers;
};

}  // namespace engine
