#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/FieldTraits.h"

namespace engine {

template <class T>
class ClassBuilder;
namespace detail {
struct BodyState;
class PhysicsImpl;
}  // namespace detail

// Axes a body may not move or turn along (world axes), as a set of flags.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) {
    return a = a | b;
}
constexpr bool Has(RigidbodyConstraints set, RigidbodyConstraints f) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(f)) == static_cast<uint32_t>(f);
}
constexpr auto EnumNames(RigidbodyConstraints) {
    using C = RigidbodyConstraints;
    return std::array{std::pair{"None", C::None},
                      std::pair{"FreezePositionX", C::FreezePositionX},
                      std::pair{"FreezePositionY", C::FreezePositionY},
                      std::pair{"FreezePositionZ", C::FreezePositionZ},
                      std::pair{"FreezeRotationX", C::FreezeRotationX},
                      std::pair{"FreezeRotationY", C::FreezeRotationY},
                      std::pair{"FreezeRotationZ", C::FreezeRotationZ},
                      std::pair{"FreezePosition", C::FreezePosition},
                      std::pair{"FreezeRotation", C::FreezeRotation},
                      std::pair{"FreezeAll", C::FreezeAll}};
}

// Scenes write constraints as one name, a list of names (["FreezePositionY", "FreezeRotation"])
// or the number.
template <>
struct FieldTraits<RigidbodyConstraints> : CopyByValue<RigidbodyConstraints> {
    static constexpr const char* Name() { return "constraint flags"; }
    static void Read(RigidbodyConstraints& out, const FieldSource& s);
};

// A body moved by the physics step. It takes in the non-trigger colliders of its object and of
// the objects below it (those without a body of their own) as its shape. Its centre of mass is
// the volume-weighted centre of those shapes.
class Rigidbody : public Component {
  public:
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    Vec3 velocity;
    Vec3 angularVelocity;  // radians per second, world axes
    float maxAngularVelocity = 7;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    ~Rigidbody() override;

    // Forces and torques are gathered and take effect at the next fixed step.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddForce(float x, float y, float z, ForceMode mode = ForceMode::Force) {
        AddForce(Vec3{x, y, z}, mode);
    }
    void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddTorque(float x, float y, float z, ForceMode mode = ForceMode::Force) {
        AddTorque(Vec3{x, y, z}, mode);
    }
    void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);

    // Moves the body to the pose at the next step; a kinematic body pushes what is in its way.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);
    Vec3 position() const;
    Quat rotation() const;
    Vec3 worldCenterOfMass() const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable();
    void OnDisable();
    static void Describe(ClassBuilder<Rigidbody>& c);

  private:
    friend class detail::PhysicsImpl;
    detail::BodyState* state_ = nullptr;
    // Gathered since the last step. Linear ones are kept as velocity changes.
    Vec3 dvPerSecond_, dv_;
    Vec3 torque_, torqueImpulse_, dwPerSecond_, dw_;
    bool hasPending_ = false;
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vec3 movePosition_;
    Quat moveRotation_;
};

}  // namespace engine
