/*
 * Forwards the engine's calls to the PhysicsImpl it owns, which holds the Bullet world and the
 * collider list. On the way it turns a layer mask and trigger option into a QueryFilter, builds
 * Bullet shapes for the overlap queries, and drops null components. Components register here as
 * they are enabled; the queries then see them after the sync that the impl makes before each
 * search.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsImpl.h"

namespace engine {

namespace {
// Leaves the actor and ignored-pair parts of the filter at their defaults, as these queries are
// not asked on behalf of a controller.
detail::QueryFilter Filter(uint32_t layerMask, QueryTriggerInteraction q) {
    detail::QueryFilter f;
    f.layerMask = layerMask;
    // The global flag is read on each call, so a change to it takes effect with the next query.
    f.hitTriggers = q == QueryTriggerInteraction::Collide ||
                    (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    return f;
}
}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::PhysicsImpl>()) {}
// Defined here because deleting the impl needs its complete type, which the header only declares.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(double dt) {
    impl_->Step(static_cast<float>(dt));
}

void PhysicsWorld::Add(Collider* c) {
    if (c) impl_->Add(*c);
}
void PhysicsWorld::Remove(Collider* c) {
    if (c) impl_->Remove(*c, true);
}
void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (rb) impl_->AddBody(*rb);
}
void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    if (rb) impl_->RemoveBody(*rb);
}
// A reference to the live list: adding or removing colliders while walking it can invalidate
// iterators.
const std::vector<Collider*>& PhysicsWorld::colliders() const {
    return impl_->colliderList;
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction q) {
    return impl_->Raycast(ray, maxDistance, Filter(layerMask, q), hit);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance,
                                                 uint32_t layerMask, QueryTriggerInteraction q) {
    return impl_->RaycastAll(ray, maxDistance, Filter(layerMask, q));
}

bool PhysicsWorld::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                              uint32_t layerMask, QueryTriggerInteraction q) {
    return impl_->SphereCast(ray, radius, maxDistance, Filter(layerMask, q), hit);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 position, float radius, uint32_t layerMask,
                                                   QueryTriggerInteraction q) {
    // The shape lives on the stack, which is enough because Overlap finishes with it before
    // returning.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(detail::ToBt(position));
    return impl_->Overlap(sphere, pose, Filter(layerMask, q));
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation,
                                                uint32_t layerMask, QueryTriggerInteraction q) {
    // Signs are dropped and each side gets a minimum, so a flat or mirrored box still has volume:
    // (-2, 0, 1) becomes (2, 0.0001, 1).
    Vec3 h = detail::Abs(halfExtents);
    btBoxShape box(btVector3(std::max(h.x, 1e-4f), std::max(h.y, 1e-4f), std::max(h.z, 1e-4f)));
    box.setMargin(0);  // a query box has square edges
    btTransform pose;
    pose.setOrigin(detail::ToBt(center));
    // Normalised first, since Bullet's rotation matrix is meant for unit quaternions.
    pose.setRotation(detail::ToBt(orientation.normalized()));
    return impl_->Overlap(box, pose, Filter(layerMask, q));
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    impl_->IgnoreCollision(a, b, ignore);
}
bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return impl_->Ignored(a, b);
}

void PhysicsWorld::AfterAdopt() {
    impl_->PlacePending();
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync(false, 0, detail::PhysicsImpl::kAuditAll);
}

CollisionFlags PhysicsWorld::MoveController(CharacterController& cc, Vec3 motion) {
    return impl_->Move(cc, motion);
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
    Stats s;
    s.colliders = impl_->colliderList.size();
    s.bodies = impl_->bodyCount();
    s.touchingPairs = impl_->touchingPairs;
    s.staticSyncs = impl_->staticSyncs;
    return s;
}

}  // namespace engine
