/*
 * Derives world poses by walking up the parent chain and turns world-space requests back into
 * local values, which pass through the local setters so that physics learns of the change.
 * Reparenting relinks the hierarchy, carries the physics count along, and then lets the World
 * recompute scene and active state. Transforms that feed physics share one static moved list; each
 * remembers its slot there, and that slot must match its position until the list is taken.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Transform::~Transform() {
    if (movedSlot_ < 0) return;
    if (static_cast<size_t>(movedSlot_) + 1 == moved_.size()) {
        moved_.pop_back();
        return;
    }
    // A hole rather than an erase, since erasing would shift the slots remembered by later
    // entries.
    moved_[static_cast<size_t>(movedSlot_)] = nullptr;
    // Nobody may be taking the list (no physics in this run): keep it to the living.
    if (++movedGone_ > 1024 && movedGone_ * 2 > moved_.size()) {
        std::erase(moved_, nullptr);
        // The erase shifted the survivors, so each slot is renumbered. With 2000 entries this
        // happens at the 1025th hole; with 3000 it waits for the 1501st.
        for (size_t i = 0; i < moved_.size(); ++i) moved_[i]->movedSlot_ = static_cast<int32_t>(i);
        movedGone_ = 0;
    }
}

void Transform::TakeMoved(std::vector<Transform*>& out) {
    // Cleared before the swap, or the caller's old entries would become the new moved list. The
    // result can contain nulls for transforms destroyed while listed.
    out.clear();
    out.swap(moved_);
    movedGone_ = 0;
    for (Transform* t : out)
        if (t) t->movedSlot_ = -1;
}

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat world) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? Quat::Inverse(parent_->rotation()) * world : world);
}

Vec3 Transform::lossyScale() const {
    return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    Vec3 local = localRotation_ * Vec3::Scale(localScale_, p) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // Undoes TransformPoint in reverse, outermost parent first. With no parent or rotation,
    // position 1 and scale 2, world 5 gives (5 - 1) / 2 = 2.
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec3 d = Quat::Inverse(localRotation_) * (p - localPosition_);
    // An axis scaled to zero cannot be inverted; it yields 0 instead of infinity.
    auto inv = [](float s) { return s != 0 ? 1.f / s : 0.f; };
    return {d.x * inv(localScale_.x), d.y * inv(localScale_.y), d.z * inv(localScale_.z)};
}

void Transform::Translate(Vec3 delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vec3 e, bool worldSpace) {
    Quat q = Quat::Euler(e);
    if (worldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(localRotation_ * q);
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float angleDeg) {
    Quat q = Quat::AngleAxis(angleDeg, axis);
    // Only the offset from the pivot is turned, so the distance to it is kept.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    // A target closer than about 1e-6 gives no usable direction, so the rotation is left as it is.
    if (d.sqrMagnitude() > 1e-12f) SetRotation(Quat::LookRotation(d, up));
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    // Parenting to itself or to a descendant would make a cycle, and walks such as root() would
    // never end.
    if (p == parent_ || p == this || (p && p->IsChildOf(*this))) return;
    // The world pose must be read before parent_ changes, because both getters go through it.
    Vec3 wp = position();
    Quat wr = rotation();
    if (parent_) {
        std::erase(parent_->children_, this);
        if (fed_) parent_->AddFed(-fed_);
    }
    parent_ = p;
    if (p) {
        p->children_.push_back(this);
        if (fed_) p->AddFed(fed_);
    }
    Changed();
    // Only position and rotation are restored; the local scale stays, so lossyScale can change
    // under a scaled parent.
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
    }
    GameObject& go = gameObject();
    if (go.world()) {
        if (p && p->gameObject().scene() != go.scene()) {
            // Adopted objects follow their new root's scene.
            std::function<void(GameObject&)> mark = [&](GameObject& o) {
                o.scene_ = p->gameObject().scene();
                for (Transform* c : o.transform().children()) mark(c->gameObject());
            };
            mark(go);
        }
        go.world()->OnActiveChanged(go);
    } else {
        // Outside a world just this object's flag is set; World::Adopt derives the whole tree
        // later.
        go.activeInHierarchy_ = go.activeSelf_ && (!p || p->gameObject().activeInHierarchy());
    }
}

Transform* Transform::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* c : children_)
        if (c->gameObject().name == head) {
            // With "Arm/Hand", an "Arm" lacking a "Hand" does not end the search: the next child
            // named "Arm" is tried.
            if (slash == std::string_view::npos) return c;
            if (Transform* t = c->Find(path.substr(slash + 1))) return t;
        }
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

}  // namespace engine
