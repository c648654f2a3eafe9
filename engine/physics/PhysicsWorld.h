#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class Rigidbody;
class CharacterController;
namespace detail {
class PhysicsImpl;
}

// The physics scene of an Application, on Bullet: the enabled colliders and bodies, the fixed
// step with its trigger and collision messages, and the queries. Reached as
// the PhysicsWorld service; game code uses the Physics facade.
class PhysicsWorld : public WorldSystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // A loaded scene's colliders go into Bullet together, once it is woken.
    void AfterAdopt() override;

    // Steps the bodies, then sends trigger and collision messages (enter, stay, exit).
    void FixedStep(double dt);

    // Registration, called by the components as they are switched on and off.
    void Add(Collider* c);
    void Remove(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    const std::vector<Collider*>& colliders() const;

    // Queries. Each first brings Bullet up to date with objects moved by game code.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                 QueryTriggerInteraction q);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                       QueryTriggerInteraction q);
    bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                    uint32_t layerMask, QueryTriggerInteraction q);
    std::vector<Collider*> OverlapSphere(Vec3 position, float radius, uint32_t layerMask,
                                         QueryTriggerInteraction q);
    std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation,
                                      uint32_t layerMask, QueryTriggerInteraction q);

    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    // Brings Bullet up to date with the transforms now (the queries and the step do it anyway).
    void SyncTransforms();

    // The character controller's collide-and-slide.
    CollisionFlags MoveController(CharacterController& cc, Vec3 motion);

    struct Stats {
        size_t colliders = 0;      // registered colliders
        size_t bodies = 0;         // registered rigid bodies
        size_t touchingPairs = 0;  // trigger and collision pairs touching after the last step
        uint64_t staticSyncs = 0;  // times a static collider's pose or shape was sent to Bullet
    };
    Stats stats() const;

  private:
    std::unique_ptr<detail::PhysicsImpl> impl_;
};

}  // namespace engine
