// Ray, sphere-sweep and overlap queries over the Bullet world, filtered by layer, trigger
// interaction and (for controllers) by the actor doing the asking.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsImpl.h"

namespace engine::detail {

namespace {

// The broadphase-level half of a query filter. Layers and triggers are told by the proxy alone
// (its group is its layer bits, its mask its kind), so the other monsters' trigger spheres a
// sight sweep passes through cost a bit test each. A body's shapes are filtered one by one later.
bool ProxyPasses(const PhysicsImpl& impl, const QueryFilter& f, const btBroadphaseProxy* proxy) {
    if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & f.layerMask)) return false;
    if (!f.hitTriggers && (proxy->m_collisionFilterMask & kind::kTrigger)) return false;
    // The group and mask settle most queries. The owner is looked up only if an actor must be left
    // out, or if the filter asks for ignored pairs and some exist.
    if (!f.skipActor && !(f.ignoresOf && impl.hasIgnores())) return true;
    const Owner* o = OwnerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!o) return false;
    // A body can carry shapes of several colliders, so only its actor is judged here. Triggers and
    // ignored pairs are judged per shape once addSingleResult has resolved a hit to its collider.
    if (o->isBody) return !(f.skipActor && o->actor == f.skipActor);
    return f.Accept(impl, *static_cast<const ColliderState*>(o));
}

// Gathers ray hits in one of two ways: the nearest accepted collider in `best`, or with `all` set,
// one entry per collider in `hits`. It keeps references to the filter and the impl, so both must
// outlive the cast.
struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const PhysicsImpl& impl, const QueryFilter& f, bool all)
        : impl(impl), f(f), all(all) {
        // Bullet's default ray cast against round shapes is off by up to a millimetre.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    const PhysicsImpl& impl;
    const QueryFilter& f;
    bool all;
    ColliderState* best = nullptr;
    btVector3 normal;
    std::vector<std::pair<ColliderState*, std::pair<float, btVector3>>> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayResultCallback::needsCollision(proxy) && ProxyPasses(impl, f, proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // For a compound shape Bullet puts the child's index in m_triangleIndex, and Resolve needs
        // it to tell which collider of a body was hit. It is -1 when the hit carries no shape
        // info.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* s = impl.Resolve(r.m_collisionObject, child);
        // A refused hit must leave the fraction as it was, or it would hide an acceptable collider
        // behind it.
        if (!s || !f.Accept(impl, *s)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        if (all) {
            // A collider can be reported more than once, so its entry is found again and only the
            // nearest hit is kept.
            auto it = std::find_if(hits.begin(), hits.end(), [s](auto& h) { return h.first == s; });
            if (it == hits.end())
                hits.push_back({s, {r.m_hitFraction, n}});
            else if (r.m_hitFraction < it->second.first)
                it->second = {r.m_hitFraction, n};
            m_collisionObject = r.m_collisionObject;
            // The closest fraction is never lowered in this mode, so colliders behind the first
            // one are still tested.
            return m_closestHitFraction;
        }
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            best = s;
            normal = n;
        }
        return m_closestHitFraction;
    }
};

// Where a ray from `o` to `e` (in a shape's own frame) first enters it: the fraction along the
// ray and the local normal there. Misses and rays that start inside or on the surface say no.
bool EnterBox(const btVector3& o, const btVector3& e, const btVector3& half, float& t,
              btVector3& n) {
    // Slab test: each axis narrows the span from `enter` to `leave` in which the ray is between
    // that axis's two faces. From (-3,0,0) to (1,0,0) with half extents of 1, x gives t0 = 2/4 and
    // t1 = 4/4, so the ray enters at 0.5 with normal (-1,0,0).
    const btVector3 d = e - o;
    float enter = 0, leave = 1;
    int axis = -1;
    float side = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces would divide by about zero. It either misses outright or
        // stays between them for its whole length, so this axis does not narrow the span.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        float t0 = (-half[i] - o[i]) / d[i], t1 = (half[i] - o[i]) / d[i];
        float s = -1;  // through the face on the negative side
        // A ray going down the axis meets the positive face first, so the times swap and the
        // normal turns round.
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
            side = s;
        }
        leave = std::min(leave, t1);
        // An empty span is a miss. As `leave` starts at 1 and `enter` at 0, this also drops boxes
        // beyond the ray's end or behind its start.
        if (enter > leave) return false;
    }
    // No face was crossed after the start, so the ray began inside the box or on its surface.
    if (axis < 0) return false;
    t = enter;
    n = btVector3(0, 0, 0);
    n[axis] = side;
    return true;
}

bool EnterSphere(const btVector3& o, const btVector3& e, float r, float& t, btVector3& n) {
    const btVector3 d = e - o;
    const float a = d.length2(), b = o.dot(d), c = o.length2() - r * r;
    if (c <= 0 || b >= 0 || a <= 0) return false;  // inside, or going away
    const float disc = b * b - a * c;
    if (disc < 0) return false;
    t = (-b - std::sqrt(disc)) / a;
    if (t > 1) return false;
    n = (o + d * t) / r;
    return true;
}

// The ray's walk through the broadphase, as Bullet's world ray test makes it, with the boxes
// and spheres it meets from outside worked out exactly here: Bullet's cast steps towards each
// shape one support point at a time, which is most of a ray's cost among walls. Other shapes,
// and a ray that starts inside one, go to Bullet's test of the one object.
struct RayWalk : btBroadphaseRayCallback {
    RayWalk(const btVector3& from, const btVector3& to, RayCallback& cb)
        : from(from), to(to), cb(cb) {
        btVector3 dir = to - from;
        const float len = dir.length();
        // A ray of no length keeps a zero direction instead of dividing by zero.
        if (len > 0) dir /= len;
        for (int i = 0; i < 3; ++i) {
            // Bullet's tree walk multiplies by these inverses, so a zero component gets a huge
            // finite value. The signs tell it which side of a bounding box is met first.
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // The direction is a unit vector, so the walk's limit is the ray's length in world units.
        m_lambda_max = len;
        fromX.setIdentity();
        fromX.setOrigin(from);
        toX.setIdentity();
        toX.setOrigin(to);
    }
    btVector3 from, to;
    btTransform fromX, toX;
    RayCallback& cb;

    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be nearer than a hit at fraction 0.
        if (cb.m_closestHitFraction == 0) return false;
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!cb.needsCollision(obj->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = obj->getCollisionShape();
        const btTransform& x = obj->getWorldTransform();
        // The ray is moved into the shape's frame rather than the shape into the world. A rigid
        // transform keeps proportions, so the fraction found there holds for the world ray as it
        // is, and only the normal has to be turned back.
        const btVector3 o = x.invXform(from), e = x.invXform(to);
        float t = 1;
        btVector3 n;
        bool exact = false;
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const auto* box = static_cast<const btBoxShape*>(shape);
            exact = EnterBox(o, e, box->getHalfExtentsWithMargin(), t, n);
        } else if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            exact = EnterSphere(o, e, static_cast<const btSphereShape*>(shape)->getRadius(), t, n);
        }
        // `exact` is also false after a plain miss, so a box or sphere the ray does not enter goes
        // through Bullet's test as well.
        if (!exact) {
            btCollisionWorld::rayTestSingle(fromX, toX, obj, shape, x, cb);
            return true;
        }
        if (t < cb.m_closestHitFraction) {
            // These are single shapes, so no shape info is passed and the callback sees child -1.
            // The normal is already turned to world axes, which the `true` below tells the
            // callback so that it does not turn it twice.
            btCollisionWorld::LocalRayResult r(obj, nullptr, x.getBasis() * n, t);
            cb.addSingleResult(r, true);
        }
        return true;
    }
};

// Keeps the nearest accepted hit of a swept shape. `skipStartOverlap` decides whether a collider
// touched at the very start counts: SphereCast passes it over, Sweep reports it.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const PhysicsImpl& impl, const QueryFilter& f, bool skipStartOverlap)
        : impl(impl), f(f), skipStartOverlap(skipStartOverlap) {}
    const PhysicsImpl& impl;
    const QueryFilter& f;
    bool skipStartOverlap;
    ColliderState* best = nullptr;
    btVector3 normal, point;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ConvexResultCallback::needsCollision(proxy) && ProxyPasses(impl, f, proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* s = impl.Resolve(r.m_hitCollisionObject, child);
        if (!s || !f.Accept(impl, *s)) return m_closestHitFraction;
        // The fraction stays as it was, so the sweep goes on to what lies further along.
        if (skipStartOverlap && r.m_hitFraction <= 0) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            best = s;
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                              r.m_hitNormalLocal;
            // Despite its name, Bullet gives this point in world space for convex sweeps, so it is
            // not transformed.
            point = r.m_hitPointLocal;
        }
        return m_closestHitFraction;
    }
};

// Collects the colliders touching a query object. Bullet reports contact points, several of which
// can belong to one collider, so each find is checked against the list before it is added.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const PhysicsImpl& impl, const QueryFilter& f, const btCollisionObject* query)
        : impl(impl), f(f), query(query) {}
    const PhysicsImpl& impl;
    const QueryFilter& f;
    const btCollisionObject* query;
    std::vector<Collider*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ContactResultCallback::needsCollision(proxy) && ProxyPasses(impl, f, proxy);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may hand over the query object as either side of the pair. The child index has to
        // come from the same side as the other object, or Resolve would look up the wrong shape.
        bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObject* other =
            firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderState* s = impl.Resolve(other, firstIsQuery ? index1 : index0);
        if (s && f.Accept(impl, *s) &&
            std::find(found.begin(), found.end(), s->collider) == found.end())
            found.push_back(s->collider);
        return 0;
    }
};

constexpr float kSweepPenetration = 0.002f;

// A pose with no rotation, so shapes swept between two of these keep to the world axes.
btTransform At(Vec3 p) {
    btTransform x;
    x.setIdentity();
    x.setOrigin(ToBt(p));
    return x;
}
}  // namespace

// The exact check for one collider, run on resolved hits and, for proxies that are not bodies,
// already in ProxyPasses. The layer is that of the collider's own object, which may differ from
// that of the object holding the body.
bool QueryFilter::Accept(const PhysicsImpl& impl, const ColliderState& s) const {
    if (skipActor && s.actor == skipActor) return false;
    if (!(LayerBit(s.collider->gameObject().layer) & layerMask)) return false;
    if (s.desc.isTrigger && !hitTriggers) return false;
    return !ignoresOf || !impl.Ignored(*ignoresOf, *s.collider);
}

// Caps a distance at what is needed to pass every point of the broadphase bounds: the way to their
// centre, plus half their diagonal, plus 1. With bounds from (-30,-40,0) to (30,40,0) and an
// origin of (0,0,10), that is 10 + 50 + 1 = 61, even if maxDistance is infinite.
float PhysicsImpl::Reach(Vec3 origin, float maxDistance) const {
    // A ray no longer than the world keeps Bullet's hit fractions precise.
    btVector3 mn, mx;
    broadphase_->getBroadphaseAabb(mn, mx);
    float r =
        (FromBt((mn + mx) * 0.5f) - origin).magnitude() + FromBt(mx - mn).magnitude() * 0.5f + 1;
    return std::min(maxDistance, r);
}

// Needs a unit `dir`, since distances are worked out as fraction times length. With `all` given,
// the hits go there and `hit` is left alone; otherwise `hit` is written only on success.
bool PhysicsImpl::RayTest(Vec3 origin, Vec3 dir, float length, const QueryFilter& f,
                          RaycastHit& hit, std::vector<RaycastHit>* all) {
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCallback cb(*this, f, all != nullptr);
    RayWalk walk(from, to, cb);
    broadphase_->rayTest(from, to, walk);
    if (all) {
        for (auto& [s, h] : cb.hits) {
            RaycastHit r;
            r.collider = s->collider;
            r.distance = h.first * length;
            r.point = origin + dir * r.distance;
            r.normal = FromBt(h.second).normalized();
            all->push_back(r);
        }
        // Hits arrive in the order the broadphase met them, so they are sorted nearest first.
        std::stable_sort(all->begin(), all->end(), [](const RaycastHit& a, const RaycastHit& b) {
            return a.distance < b.distance;
        });
        return !all->empty();
    }
    if (!cb.best) return false;
    hit.collider = cb.best->collider;
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(cb.normal).normalized();
    return true;
}

bool PhysicsImpl::Raycast(const Ray& ray, float maxDistance, const QueryFilter& f,
                          RaycastHit& hit) {
    Vec3 dir = ray.direction.normalized();
    if (maxDistance <= 0 || dir == Vec3{}) return false;
    // The sync comes before Reach, which reads the broadphase bounds that the sync may change.
    SyncForQuery();
    return RayTest(ray.origin, dir, Reach(ray.origin, maxDistance), f, hit, nullptr);
}

std::vector<RaycastHit> PhysicsImpl::RaycastAll(const Ray& ray, float maxDistance,
                                                const QueryFilter& f) {
    std::vector<RaycastHit> out;
    Vec3 dir = ray.direction.normalized();
    if (maxDistance <= 0 || dir == Vec3{}) return out;
    SyncForQuery();
    RaycastHit unused;
    RayTest(ray.origin, dir, Reach(ray.origin, maxDistance), f, unused, &out);
    return out;
}

bool PhysicsImpl::SphereCast(const Ray& ray, float radius, float maxDistance, const QueryFilter& f,
                             RaycastHit& hit) {
    Vec3 dir = ray.direction.normalized();
    if (maxDistance <= 0 || dir == Vec3{}) return false;
    SyncForQuery();
    // The centre may travel one radius beyond Reach, but never beyond maxDistance.
    float length = std::min(maxDistance, Reach(ray.origin, maxDistance) + radius);
    // A zero or negative radius becomes a tiny sphere instead of a degenerate shape.
    btSphereShape sphere(std::max(radius, 1e-4f));
    SweepCallback cb(*this, f, true);
    world_->convexSweepTest(&sphere, At(ray.origin), At(ray.origin + dir * length), cb);
    if (!cb.best) return false;
    hit.collider = cb.best->collider;
    // This is how far the sphere's centre travels before touching, not the distance from the
    // origin to the hit point.
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = FromBt(cb.point);
    hit.normal = FromBt(cb.normal).normalized();
    return true;
}

std::vector<Collider*> PhysicsImpl::Overlap(btCollisionShape& shape, const btTransform& pose,
                                            const QueryFilter& f) {
    SyncForQuery();
    // The query object is never added to the world; it lives only for this call and borrows the
    // caller's shape.
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    OverlapCallback cb(*this, f, &query);
    world_->contactTest(&query, cb);
    // `found` is a member, not a local, so without the move it would be copied.
    return std::move(cb.found);
}

// Unlike the other queries this one does not sync first, so it sees the world as it was last
// brought up to date. The result is a fraction of the way from `from` to `to`, not a distance.
bool PhysicsImpl::Sweep(btConvexShape& shape, Vec3 from, Vec3 to, const QueryFilter& f,
                        SweepHit& hit) {
    // Moves shorter than about 1e-7 count as standing still and hit nothing.
    if ((to - from).sqrMagnitude() < 1e-14f) return false;
    SweepCallback cb(*this, f, false);
    // Starting in touch with what it slides along must not count as a hit: the sweep may sink
    // a hair into it instead.
    world_->convexSweepTest(&shape, At(from), At(to), cb, kSweepPenetration);
    if (!cb.best) return false;
    hit.fraction = cb.m_closestHitFraction;
    hit.normal = FromBt(cb.normal).normalized();
    hit.point = FromBt(cb.point);
    hit.s = cb.best;
    return true;
}

}  // namespace engine::detail
