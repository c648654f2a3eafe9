#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"

namespace engine {

bool Physics::queriesHitTriggers = true;

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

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

void Collider::OnEnable() { Application::Current().physics().Add(this); }
void Collider::OnDisable() {
    if (auto* app = Application::TryCurrent()) app->physics().Remove(this);
}

Vec3 Collider::worldCenter() const { return transform().TransformPoint(center); }

namespace {
// Ray in the collider's local frame (scale folded in), so shapes can be tested axis-aligned.
Ray ToLocal(const Transform& t, const Ray& r) {
    Vec3 o = t.InverseTransformPoint(r.origin);
    Vec3 p = t.InverseTransformPoint(r.origin + r.direction);
    return {o, p - o};
}
bool Finish(const Transform& t, const Ray& world, const Ray& local, float tl, Vec3 localNormal,
            float maxDistance, RaycastHit& hit) {
    Vec3 lp = local.origin + local.direction * tl;
    Vec3 wp = t.TransformPoint(lp);
    float d = Vec3::Dot(wp - world.origin, world.direction);
    if (d < 0 || d > maxDistance) return false;
    hit.point = wp;
    hit.distance = d;
    hit.normal = t.TransformDirection(localNormal).normalized();
    return true;
}
}  // namespace

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Transform& t = transform();
    Ray l = ToLocal(t, ray);
    Vec3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    float tmin = -1e30f, tmax = 1e30f;
    Vec3 n;
    for (int a = 0; a < 3; ++a) {
        float o = l.origin[a], d = l.direction[a];
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[a] || o > hi[a]) return false;
            continue;
        }
        float t1 = (lo[a] - o) / d, t2 = (hi[a] - o) / d;
        Vec3 axis;
        axis[a] = d > 0 ? -1.f : 1.f;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            n = axis;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (tmax < 0) return false;
    float th = tmin >= 0 ? tmin : 0;  // a ray starting inside hits at its origin
    if (!Finish(t, ray, l, th, n, maxDistance, hit)) return false;
    hit.collider = const_cast<BoxCollider*>(this);
    return true;
}

static bool RaySphere(Vec3 o, Vec3 d, Vec3 c, float r, float& tOut) {
    Vec3 m = o - c;
    float a = Vec3::Dot(d, d), b = Vec3::Dot(m, d), cc = Vec3::Dot(m, m) - r * r;
    if (cc > 0 && b > 0) return false;
    float disc = b * b - a * cc;
    if (disc < 0) return false;
    float t = (-b - std::sqrt(disc)) / a;
    tOut = t < 0 ? 0 : t;
    return true;
}

bool SphereCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    float r = radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    Vec3 c = t.TransformPoint(center);
    float th;
    if (!RaySphere(ray.origin, ray.direction, c, r, th) || th > maxDistance) return false;
    hit.collider = const_cast<SphereCollider*>(this);
    hit.point = ray.GetPoint(th);
    hit.distance = th;
    hit.normal = (hit.point - c).normalized();
    return true;
}

bool CapsuleCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    // Sampled as spheres along the axis: accurate enough for picking.
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    float r = radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    Vec3 axis;
    axis[direction] = 1;
    float half = std::max(0.f, height * 0.5f - radius);
    Vec3 a = t.TransformPoint(center - axis * half), b = t.TransformPoint(center + axis * half);
    bool any = false;
    float best = maxDistance;
    const int steps = 8;
    for (int i = 0; i <= steps; ++i) {
        Vec3 c = Vec3::Lerp(a, b, static_cast<float>(i) / steps);
        float th;
        if (RaySphere(ray.origin, ray.direction, c, r, th) && th <= best) {
            best = th;
            any = true;
            hit.normal = (ray.GetPoint(th) - c).normalized();
        }
    }
    if (!any) return false;
    hit.collider = const_cast<CapsuleCollider*>(this);
    hit.distance = best;
    hit.point = ray.GetPoint(best);
    return true;
}

void PhysicsWorld::Add(Collider* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
}
void PhysicsWorld::Remove(Collider* c) { std::erase(colliders_, c); }

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction q) const {
    bool hitTriggers = q == QueryTriggerInteraction::Collide ||
                       (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    bool any = false;
    float best = maxDistance;
    for (Collider* c : colliders_) {
        if (!(layerMask & (1u << c->gameObject().layer))) continue;
        if (c->isTrigger && !hitTriggers) continue;
        RaycastHit h;
        if (c->Raycast(ray, best, h) && h.distance <= best) {
            best = h.distance;
            hit = h;
            any = true;
        }
    }
    return any;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction q) {
    Ray r{ray.origin, ray.direction.normalized()};
    return Application::Current().physics().Raycast(r, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
    return Raycast(Ray{origin, direction}, hit, maxDistance, layerMask);
}

}  // namespace engine
