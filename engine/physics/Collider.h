#pragma once
// Colliders: shapes attached to objects. They follow their object's transform; the physics world
// (Bullet) sees game-code moves before every query and step.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

template <class T>
class ClassBuilder;
class PhysicsWorld;
namespace detail {
struct ColliderState;
class PhysicsImpl;
}  // namespace detail

// A shape attached to an object. Follows its object's transform: queries see a moved object at
// once. Shape, trigger and layer fields written by code reach queries when the collider moves,
// at once through Physics::SyncTransforms, and otherwise at a physics step: the next one in a
// world of up to 2048 colliders, in a larger one within as many steps as it takes to look at
// all of them 2048 a step. A query or a step costs nothing per collider that did not move.
class Collider : public Behaviour {
  public:
    bool isTrigger = false;
    Vec3 center;

    ~Collider() override;

    // Ray against this shape alone, in world space; fills `hit` when it is hit within
    // `maxDistance`. A ray that starts inside the shape does not hit it.
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;
    // World-space centre of the shape.
    Vec3 worldCenter() const;
    // The Rigidbody this collider moves with (its own object's or the nearest above it), if any.
    Rigidbody* attachedRigidbody() const;

    // The shape this collider asks the physics world for.
    virtual detail::ShapeDesc physicsShape() const = 0;

    void OnEnable();
    void OnDisable();
    static void Describe(ClassBuilder<Collider>& c);

  protected:
    // The part of a shape description every collider shares: kind, trigger flag, centre.
    detail::ShapeDesc BaseShape(detail::ShapeDesc::Kind kind) const;

  private:
    friend class detail::PhysicsImpl;
    detail::ColliderState* state_ = nullptr;  // set while the physics world holds this collider
    uint32_t physicsId_ = 0;                  // stable over disable and enable
    bool hasIgnores_ = false;
};

class BoxCollider : public Collider {
  public:
    Vec3 size = Vec3::one();
    detail::ShapeDesc physicsShape() const override;
    static void Describe(ClassBuilder<BoxCollider>& c);
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    detail::ShapeDesc physicsShape() const override;
    static void Describe(ClassBuilder<SphereCollider>& c);
};

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;  // 0 x, 1 y, 2 z
    detail::ShapeDesc physicsShape() const override;
    static void Describe(ClassBuilder<CapsuleCollider>& c);
};

}  // namespace engine

// Everything that includes the colliders also gets the rest of the physics layer.
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
