#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Position, rotation and scale relative to the parent; world values are derived on demand.
// Every change goes through a setter, so the engine can tell whether anything moved at all
// (physics queries skip re-syncing a world where nothing did).
class Transform : public Component {
  public:
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Changed();
    }
    void SetLocalRotation(Quat r) {
        localRotation_ = r;
        Changed();
    }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Changed();
    }
    // Counts every pose or hierarchy change of any transform in the process.
    static uint64_t ChangeCount() { return changes_; }
    // Counts the changes physics queries must see: poses of the transforms marked as feeding
    // physics (a collider on them or below them) and every hierarchy change.
    static uint64_t PhysicsChangeCount() { return physicsChanges_; }
    // Marks this transform and its parents as feeding physics (the physics marks a collider's
    // transform when it places it); the mark follows a reparenting and is never taken back.
    void MarkFeedsPhysics() {
        for (Transform* t = this; t && !t->feedsPhysics_; t = t->parent_) t->feedsPhysics_ = true;
    }
    bool feedsPhysics() const { return feedsPhysics_; }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return Quat::Inverse(rotation()) * world; }

    void Translate(Vec3 delta, bool worldSpace = false);
    void Rotate(Vec3 eulerDeg, bool worldSpace = false);
    void LookAt(Vec3 target, Vec3 up = Vec3::up());
    // Turns about a world axis through a world point by `angleDeg`: position and rotation.
    void RotateAround(Vec3 point, Vec3 axis, float angleDeg);

    Transform* parent() const { return parent_; }
    void SetParent(Transform* p, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    Transform* Find(std::string_view childName) const;
    Transform& root();
    bool IsChildOf(const Transform& other) const;

  private:
    friend class World;
    friend class GameObject;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    static inline uint64_t changes_ = 0;
    static inline uint64_t physicsChanges_ = 0;
    bool feedsPhysics_ = false;
    void Changed() {
        ++changes_;
        if (feedsPhysics_) ++physicsChanges_;
    }
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
