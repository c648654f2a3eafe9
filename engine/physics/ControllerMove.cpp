// The character controller's collide-and-slide: capsule sweeps through Bullet, sliding along
// what is hit, climbing ledges up to the step offset and standing on ground up to the slope
// limit. The swept capsule is grown by the skin width, so the real one stops that far short.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsImpl.h"

namespace engine::detail {

namespace {
float Horizontal(Vec3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}
constexpr int kSlideIterations = 6;
constexpr float kUnstick = 0.002f;
}  // namespace

CollisionFlags PhysicsImpl::Move(CharacterController& cc, Vec3 motion) {
    SyncForQuery();
    ColliderState* s = cc.state_;
    if (!s || !s->placed) {
        Log::Error("CharacterController.Move called on inactive controller");
        return CollisionFlags::None;
    }
    if (motion.magnitude() < cc.minMoveDistance) {
        cc.velocity = {};
        return cc.collisionFlags;
    }
    const float skin = std::max(0.f, cc.skinWidth);
    if (!s->sweepShape || !(s->sweepDesc == s->desc) || !(s->sweepScale == s->scale) ||
        s->sweepSkin != skin) {
        s->sweepShape = BuildShape(s->desc, s->scale, skin);
        s->sweepDesc = s->desc;
        s->sweepScale = s->scale;
        s->sweepSkin = skin;
    }
    auto& shape = static_cast<btConvexShape&>(*s->sweepShape);
    QueryFilter f;
    f.hitTriggers = false;
    f.skipActor = s;
    f.ignoresOf = &cc;
    const float cosLimit = std::cos(std::clamp(cc.slopeLimit, 0.f, 90.f) * Mathf::Deg2Rad);

    const Vec3 start = FromBt(s->object->getWorldTransform().getOrigin());
    CollisionFlags flags = CollisionFlags::None;
    Vec3 end = Slide(shape, start, motion, f, cosLimit, flags);
    if (Any(flags & CollisionFlags::Sides) && cc.stepOffset > 0 &&
        (cc.isGrounded || Any(flags & CollisionFlags::Below))) {
        Vec3 stepped;
        CollisionFlags stepFlags = CollisionFlags::None;
        // The swept capsule's lowest point, below its centre.
        const auto& swept = static_cast<const btCapsuleShape&>(shape);
        const float footBelow = swept.getHalfHeight() + swept.getRadius();
        if (StepUp(shape, start, motion, f, cosLimit, cc.stepOffset, footBelow, stepped,
                   stepFlags) &&
            Horizontal(stepped - start) > Horizontal(end - start) + 1e-4f) {
            end = stepped;
            flags = stepFlags;
        }
    }
    const Vec3 delta = end - start;
    Transform& t = cc.transform();
    t.SetPosition(t.position() + delta);
    UpdateLoose(*s, s->desc);
    const float dt = Time::deltaTime();
    cc.velocity = dt > 0 ? delta / dt : Vec3{};
    cc.collisionFlags = flags;
    cc.isGrounded = Any(flags & CollisionFlags::Below);
    return flags;
}

Vec3 PhysicsImpl::Slide(btConvexShape& shape, Vec3 pos, Vec3 motion, const QueryFilter& f,
                        float cosLimit, CollisionFlags& flags) {
    const Vec3 wanted = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
        if (motion.sqrMagnitude() < 1e-12f) break;
        SweepHit h;
        if (!Sweep(shape, pos, pos + motion, f, h)) {
            pos += motion;
            break;
        }
        pos += motion * h.fraction;
        const Vec3 n = h.normal;
        Vec3 rest = motion * (1 - h.fraction);
        // Sliding on from a stop, the sweep can read the surface it slides along as a hit; step
        // off it by a hair so the next sweep starts clear.
        if (i > 0 && h.fraction <= 0) pos += n * kUnstick;
        const float into = Vec3::Dot(rest, n);
        if (n.y >= cosLimit && n.y > 1e-3f) {
            // Ground: the fall ends here; what pushes into a walkable slope climbs it.
            flags |= CollisionFlags::Below;
            if (rest.y < 0) rest.y = 0;
            const float push = Vec3::Dot(rest, n);
            if (push < 0) rest -= n * push;
        } else if (n.y < -0.1f) {
            flags |= CollisionFlags::Above;
            if (into < 0) rest -= n * into;
        } else {
            flags |= CollisionFlags::Sides;
            if (into < 0) rest -= n * into;
            if (n.y > 0 && rest.y > 0 && wanted.y <= 0) {
                // Too steep to stand on: a wall, not a ramp.
                rest.y = 0;
                const Vec3 wall = Vec3{n.x, 0, n.z}.normalized();
                const float w = Vec3::Dot(rest, wall);
                if (w < 0) rest -= wall * w;
            }
        }
        // Never turn back against the asked motion (corners would make it shake); what is left
        // of a fall may still go on across the ground.
        if (Vec3::Dot(rest, wanted) <= 0 && rest.x * wanted.x + rest.z * wanted.z <= 0) break;
        motion = rest;
    }
    return pos;
}

bool PhysicsImpl::StepUp(btConvexShape& shape, Vec3 start, Vec3 motion, const QueryFilter& f,
                         float cosLimit, float stepOffset, float footBelow, Vec3& end,
                         CollisionFlags& flags) {
    // Up by the step offset (or to the ceiling), across, then down onto what is there.
    Vec3 p = start;
    const Vec3 up{0, stepOffset, 0};
    SweepHit h;
    if (Sweep(shape, p, p + up, f, h))
        p += up * h.fraction;
    else
        p += up;
    const float lifted = p.y - start.y;
    if (lifted < 1e-4f) return false;
    CollisionFlags across = CollisionFlags::None;
    p = Slide(shape, p, Vec3{motion.x, 0, motion.z}, f, cosLimit, across);
    const float drop = lifted + std::max(0.f, -motion.y);
    SweepHit d;
    if (!Sweep(shape, p, p - Vec3{0, drop, 0}, f, d)) return false;  // nothing to step onto
    p.y -= drop * d.fraction;
    // Landing on the edge of something taller than a step is not a step.
    if (d.point.y - (start.y - footBelow) > stepOffset + 1e-3f) return false;
    if (d.normal.y < cosLimit && !WalkableUnder(d.point, p, f, cosLimit)) return false;
    end = p;
    flags = across | CollisionFlags::Below;
    return true;
}

bool PhysicsImpl::WalkableUnder(Vec3 point, Vec3 axis, const QueryFilter& f, float cosLimit) {
    // The rounded bottom meets a ledge's edge at a slant; the surface just beyond the edge says
    // whether it is a step or a steep slope.
    const Vec3 out = Vec3{point.x - axis.x, 0, point.z - axis.z}.normalized();
    const Vec3 from = point + out * 0.02f + Vec3{0, 0.05f, 0};
    RaycastHit hit;
    if (!RayTest(from, Vec3{0, -1, 0}, 0.1f, f, hit, nullptr)) return false;
    return hit.normal.y >= cosLimit;
}

}  // namespace engine::detail
