// Bullet shapes and poses of colliders, and the watch that notices moved transforms.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsImpl.h"

namespace engine::detail {

namespace {
constexpr float kMinSize = 1e-4f;
// Largest margin a box gets. BuildShape applies it once the smallest half extent reaches 0.2, as
// 0.2 * 0.2 = 0.04; a half extent of 0.05 gets 0.01.
constexpr float kBoxMargin = 0.04f;
}  // namespace

// Reduces a description, a scale and an inflation to the numbers BuildShape reads, with the scale
// already multiplied in. The inflation stays a separate field and is added only when the shape is
// built.
ShapeKey MakeShapeKey(const ShapeDesc& d, Vec3 s, float inflate) {
    ShapeKey k;
    k.kind = d.kind;
    k.inflate = inflate;
    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            // Half extents, whatever the sign of the scale: size (2, 1, 0) at scale (1, -3, 1)
            // gives (1, 1.5, 0), and the floor then lifts the flat side to 0.0001.
            Vec3 h = Abs(Vec3::Scale(d.size, s)) * 0.5f;
            k.a = std::max(h.x, kMinSize);
            k.b = std::max(h.y, kMinSize);
            k.c = std::max(h.z, kMinSize);
            break;
        }
        case ShapeDesc::Kind::Sphere:
            k.a = std::max(std::fabs(d.radius) * std::max({s.x, s.y, s.z}), kMinSize);
            break;
        case ShapeDesc::Kind::Capsule: {
            int axis = d.upright ? 1 : std::clamp<int>(d.direction, 0, 2);
            // The cross-section stays round under uneven scale by taking the larger of the two
            // scales across the axis.
            float across = axis == 0   ? std::max(s.y, s.z)
                           : axis == 1 ? std::max(s.x, s.z)
                                       : std::max(s.x, s.y);
            float r = std::max(std::fabs(d.radius) * across, kMinSize);
            k.axis = static_cast<uint8_t>(axis);
            k.a = r;
            // Length of the cylinder between the caps, which is what Bullet's capsule constructors
            // expect. Height 2 and radius 0.5 leave 1; height 0.8 would leave -0.2, so it becomes
            // 0 and the capsule is a sphere.
            k.b = std::max(0.f, std::fabs(d.height) * s[axis] - 2 * r);
            break;
        }
    }
    return k;
}

// Hashes raw float bits, so 0 and -0 land apart. The std::max(0.f, ...) for capsules returns
// positive zero on a tie, which keeps flat capsules on one hash.
size_t ShapeKeyHash::operator()(const ShapeKey& k) const {
    auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return static_cast<size_t>(u);
    };
    size_t h = static_cast<size_t>(k.kind) * 31 + k.axis;
    for (float f : {k.a, k.b, k.c, k.inflate}) h = h * 0x9E3779B97F4A7C15ull + bits(f);
    return h;
}

// Inflation widens half extents and radii but not k.b: the larger caps already lengthen a capsule
// by that amount at each end.
std::unique_ptr<btCollisionShape> BuildShape(const ShapeKey& k) {
    switch (k.kind) {
        case ShapeDesc::Kind::Box: {
            btVector3 h(k.a + k.inflate, k.b + k.inflate, k.c + k.inflate);
            auto box = std::make_unique<btBoxShape>(h);
            // Bullet rounds a box's edges by its margin; thin boxes (doors, panels) get less.
            box->setMargin(std::min(kBoxMargin, 0.2f * std::min({h.x(), h.y(), h.z()})));
            return box;
        }
        case ShapeDesc::Kind::Sphere:
            return std::make_unique<btSphereShape>(k.a + k.inflate);
        case ShapeDesc::Kind::Capsule: {
            float r = k.a + k.inflate;
            if (k.axis == 0) return std::make_unique<btCapsuleShapeX>(r, k.b);
            if (k.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, k.b);
            return std::make_unique<btCapsuleShape>(r, k.b);
        }
    }
    return nullptr;
}

std::unique_ptr<btCollisionShape> BuildShape(const ShapeDesc& d, Vec3 s, float inflate) {
    return BuildShape(MakeShapeKey(d, s, inflate));
}

// Scale is left out of the pose because the shape carries it. An upright collider ignores
// rotation, yet its centre still goes through the full transform.
btTransform ColliderPose(const Collider& c, const ShapeDesc& d) {
    const Transform& t = c.transform();
    btTransform x;
    x.setOrigin(ToBt(t.TransformPoint(d.center)));
    x.setRotation(d.upright ? btQuaternion::getIdentity() : ToBt(t.rotation().normalized()));
    return x;
}

btTransform ObjectPose(const Transform& t) {
    btTransform x;
    x.setOrigin(ToBt(t.position()));
    x.setRotation(ToBt(t.rotation().normalized()));
    return x;
}

// The floor keeps the result above zero: a box at minimum size on all sides has 8e-12 and reports
// 1e-9. Shapes of other types count as 1.
float ShapeVolume(const btCollisionShape& s) {
    constexpr float pi = 3.14159265f;
    switch (s.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin();
            return std::max(8 * h.x() * h.y() * h.z(), 1e-9f);
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            float r = static_cast<const btSphereShape&>(s).getRadius();
            return std::max(4.f / 3.f * pi * r * r * r, 1e-9f);
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto& c = static_cast<const btCapsuleShape&>(s);
            float r = c.getRadius(), h = 2 * c.getHalfHeight();
            return std::max(pi * r * r * h + 4.f / 3.f * pi * r * r * r, 1e-9f);
        }
        default:
            return 1;
    }
}

// Compares the parent chain with the captured one. A changed chain outranks a changed local pose,
// so the walk goes on after the first move.
PoseWatch::Change PoseWatch::Check(const Transform& t, const Transform* stop) const {
    if (!valid_) return Change::Reparented;
    const Transform* cur = &t;
    bool moved = false;
    for (size_t i = 0; i < n_; ++i) {
        const Link& l = at(i);
        // Also catches a chain that got shorter: cur is then null, differs from the stored link
        // and is never dereferenced.
        if (cur != l.t) return Change::Reparented;
        if (!(cur->localPosition() == l.p) || !(cur->localRotation() == l.r) ||
            !(cur->localScale() == l.s))
            moved = true;
        cur = cur->parent();
    }
    // A chain that got longer ends somewhere other than stop. For a match, stop must be null or an
    // ancestor, the same one given to Capture.
    if (cur != stop) return Change::Reparented;
    return moved ? Change::Moved : Change::None;
}

// Records the links from t up to but excluding stop. The first kInline go into the fixed array, so
// short chains need no allocation.
void PoseWatch::Capture(const Transform& t, const Transform* stop) {
    n_ = 0;
    more_.clear();
    for (const Transform* cur = &t; cur && cur != stop; cur = cur->parent()) {
        Link l{cur, cur->localPosition(), cur->localRotation(), cur->localScale()};
        if (n_ < kInline)
            inline_[n_] = l;
        else
            more_.push_back(l);
        ++n_;
    }
    valid_ = true;
}

}  // namespace engine::detail
