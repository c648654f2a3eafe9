#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Position, rotation and scale relative to the parent; world values are derived on demand.
// Every change goes through a setter, so the engine can tell whether anything physics keeps in
// step with moved at all (physics queries skip re-syncing a world where nothing did) and which
// transforms did (the moved list: each transform at most once until it is taken). Only a
// transform with a collider or body on it or below it is recorded: the physics world keeps
// that count (AddFed), and a camera or a hand turning every frame costs one test per change.
class Transform : public Component {
  public:
    ~Transform() override;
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
    // Counts every pose or hierarchy change of a transform that feeds physics, in the process.
    static uint64_t ChangeCount() { return changes_; }
    // The transforms feeding physics whose own pose or parent changed since the last call,
    // each once, in the order they first changed (their children moved with them but are not
    // listed). Empties the list; one reader (the physics world) takes it.
    static void TakeMoved(std::vector<Transform*>& out);
    // What physics keeps in step on this transform and below it (colliders, bodies), as the
    // physics world counts them: `n` more (or fewer) on this one, so on every one above it
    // too. Reparenting carries a subtree's count from the old parents to the new ones.
    void AddFed(int n) {
        for (Transform* t = this; t; t = t->parent_) t->fed_ += n;
    }
    bool feedsPhysics() const { return fed_ > 0; }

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
    void Changed() {
        if (fed_ > 0) Record();
    }
    void Record() {
        ++changes_;
        if (movedSlot_ < 0) {
            movedSlot_ = static_cast<int32_t>(moved_.size());
            moved_.push_back(this);
        }
    }
    static inline std::vector<Transform*> moved_;
    static inline size_t movedGone_ = 0;  // entries of transforms destroyed while listed
    int32_t movedSlot_ = -1;
    int32_t fed_ = 0;  // colliders and bodies physics has on this transform and below it
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    static inline uint64_t changes_ = 0;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
