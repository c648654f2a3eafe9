/*
 * Turns collider components into shape descriptions for the physics world and ties their lifetime
 * to it: enabling adds a collider, while disabling or destroying removes it through state_, which
 * is null when the world does not hold it. The concrete colliders fill in their own dimensions on
 * top of BaseShape. Raycast stands apart: it builds a temporary Bullet shape and tests that alone.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Registry.h"

namespace engine {

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}
Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
Transform* Collision::transform() const {
    return gameObject ? &gameObject->transform() : nullptr;
}

void Collider::Describe(ClassBuilder<Collider>& c) {
    c.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
}
void BoxCollider::Describe(ClassBuilder<BoxCollider>& c) {
    c.field("isTrigger", &BoxCollider::isTrigger)
        .field("center", &BoxCollider::center)
        .field("size", &BoxCollider::size);
}
void SphereCollider::Describe(ClassBuilder<SphereCollider>& c) {
    c.field("isTrigger", &SphereCollider::isTrigger)
        .field("center", &SphereCollider::center)
        .field("radius", &SphereCollider::radius);
}
void CapsuleCollider::Describe(ClassBuilder<CapsuleCollider>& c) {
    c.field("isTrigger", &CapsuleCollider::isTrigger)
        .field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

detail::ShapeDesc Collider::BaseShape(detail::ShapeDesc::Kind kind) const {
    detail::ShapeDesc d;
    d.kind = kind;
    d.isTrigger = isTrigger;
    d.center = center;
    return d;
}

detail::ShapeDesc BoxCollider::physicsShape() const {
    detail::ShapeDesc d = BaseShape(detail::ShapeDesc::Kind::Box);
    d.size = size;
    return d;
}
detail::ShapeDesc SphereCollider::physicsShape() const {
    detail::ShapeDesc d = BaseShape(detail::ShapeDesc::Kind::Sphere);
    d.radius = radius;
    return d;
}
detail::ShapeDesc CapsuleCollider::physicsShape() const {
    detail::ShapeDesc d = BaseShape(detail::ShapeDesc::Kind::Capsule);
    d.radius = radius;
    d.height = height;
    // A direction outside 0..2 goes to the nearest axis: -1 becomes x, 7 becomes z. The clamp has
    // to come before the cast, since 256 cast to uint8_t would wrap to 0.
    d.direction = static_cast<uint8_t>(std::clamp(direction, 0, 2));
    return d;
}

void Collider::OnEnable() {
    Runtime::Current().Get<PhysicsWorld>().Add(this);
}
void Collider::OnDisable() {
    if (state_) state_->impl->Remove(*this, true);
}
Collider::~Collider() {
    // Torn down without messages: the other side may already be gone.
    if (state_) state_->impl->Remove(*this, false);
}

Vec3 Collider::worldCenter() const {
    return transform().TransformPoint(center);
}

Rigidbody* Collider::attachedRigidbody() const {
    // A collider the world does not hold reports no body, even with a Rigidbody on its object.
    return state_ ? state_->impl->AttachedBody(*state_) : nullptr;
}

// Writes `hit` only on success. Layers and isTrigger play no part, and the shape is built from the
// current fields, so edits not yet synced count.
bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    if (maxDistance <= 0) return false;
    Vec3 dir = ray.direction.normalized();
    if (dir == Vec3{}) return false;
    detail::ShapeDesc d = physicsShape();
    // The absolute scale keeps a mirrored object's dimensions positive.
    auto shape = detail::BuildShape(d, detail::Abs(transform().lossyScale()));
    btTransform pose = detail::ColliderPose(*this, d);
    // Keep the ray no longer than it needs to be, so the hit fraction stays precise.
    btVector3 mn, mx;
    shape->getAabb(pose, mn, mx);
    // Centre distance plus the full box diagonal plus 1 gets past the far side of the box from any
    // origin. A sphere of radius 0.5 centred 10 away gives 10 + 1.73 + 1 = 12.73, so a longer ray
    // is cut to that.
    float reach = (detail::FromBt((mn + mx) * 0.5f) - ray.origin).magnitude() +
                  detail::FromBt(mx - mn).magnitude() + 1;
    float len = std::min(maxDistance, reach);
    btCollisionObject obj;
    // Bullet keeps a raw pointer here, so `shape` has to outlive `obj`.
    obj.setCollisionShape(shape.get());
    obj.setWorldTransform(pose);
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(detail::ToBt(ray.origin));
    to.setOrigin(detail::ToBt(ray.origin + dir * len));
    btCollisionWorld::ClosestRayResultCallback cb(from.getOrigin(), to.getOrigin());
    cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    btCollisionWorld::rayTestSingle(from, to, &obj, shape.get(), pose, cb);
    if (!cb.hasHit()) return false;
    hit.collider = const_cast<Collider*>(this);
    // The fraction is of the shortened ray, so it scales by len, not maxDistance: for that sphere
    // hit head-on, 0.746 * 12.73 is about 9.5.
    hit.distance = cb.m_closestHitFraction * len;
    hit.point = ray.origin + dir * hit.distance;
    hit.normal = detail::FromBt(cb.m_hitNormalWorld).normalized();
    return true;
}

}  // namespace engine
