/*
 * Static front for game code: calls look up the current runtime's PhysicsWorld and forward to it,
 * packing an origin and direction into a Ray where needed. Overloads differ in argument form or in
 * leaving out the hit. The two shared settings are statics here rather than part of a world, so
 * they need a reset of their own.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {

bool Physics::queriesHitTriggers = true;
Vec3 Physics::gravity{0, -9.81f, 0};

// The reset values repeat the initializers above, so a new default belongs in both places;
// otherwise a reset would bring the old one back.
void Physics::Describe(ClassBuilder<Physics>& c) {
    c.sharedReset([] {
        queriesHitTriggers = true;
        gravity = {0, -9.81f, 0};
    });
}

namespace {
// Looked up on each call, so no reference is kept across a change of the current Runtime.
PhysicsWorld& Scene() {
    return Runtime::Current().Get<PhysicsWorld>();
}
}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction q) {
    return Scene().Raycast(ray, hit, maxDistance, layerMask, q);
}
bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction q) {
    // The direction goes on as given; nothing is normalized at this level.
    return Scene().Raycast(Ray{origin, direction}, hit, maxDistance, layerMask, q);
}
bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction q) {
    // The world's Raycast needs a hit to fill, so this form gives it a local one and drops it.
    RaycastHit hit;
    return Scene().Raycast(Ray{origin, direction}, hit, maxDistance, layerMask, q);
}
bool Physics::Linecast(Vec3 start, Vec3 end, RaycastHit& hit, uint32_t layerMask,
                       QueryTriggerInteraction q) {
    // The unnormalized difference is the direction and its length the limit: from (0,0,0) to
    // (3,0,4) they are (3,0,4) and 5. This relies on the limit being counted in world units, not
    // in multiples of the direction. Equal ends give a zero direction and a zero limit.
    Vec3 d = end - start;
    return Scene().Raycast(Ray{start, d}, hit, d.magnitude(), layerMask, q);
}
bool Physics::Linecast(Vec3 start, Vec3 end, uint32_t layerMask, QueryTriggerInteraction q) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, q);
}
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction q) {
    return Scene().RaycastAll(ray, maxDistance, layerMask, q);
}
std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggerInteraction q) {
    return Scene().RaycastAll(Ray{origin, direction}, maxDistance, layerMask, q);
}
bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggerInteraction q) {
    return Scene().SphereCast(Ray{origin, direction}, radius, hit, maxDistance, layerMask, q);
}
bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                         uint32_t layerMask, QueryTriggerInteraction q) {
    return Scene().SphereCast(ray, radius, hit, maxDistance, layerMask, q);
}
std::vector<Collider*> Physics::OverlapSphere(Vec3 position, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction q) {
    return Scene().OverlapSphere(position, radius, layerMask, q);
}
std::vector<Collider*> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation,
                                           uint32_t layerMask, QueryTriggerInteraction q) {
    return Scene().OverlapBox(center, halfExtents, orientation, layerMask, q);
}
bool Physics::CheckSphere(Vec3 position, float radius, uint32_t layerMask,
                          QueryTriggerInteraction q) {
    // Gathers the whole overlap list just to see whether it is empty, so it costs as much as
    // OverlapSphere.
    return !Scene().OverlapSphere(position, radius, layerMask, q).empty();
}
void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    Scene().IgnoreCollision(a, b, ignore);
}
void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    // A null on either side makes the call do nothing, so callers can pass optional colliders
    // unchecked.
    if (a && b) IgnoreCollision(*a, *b, ignore);
}
bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    return Scene().GetIgnoreCollision(a, b);
}
void Physics::SyncTransforms() {
    Scene().SyncTransforms();
}

}  // namespace engine
