/*
 * Holds what game code asks of a body until the physics step takes it up. Forces, torques and
 * target poses are only stored in members here, and PhysicsImpl, a friend of the class, has access
 * to them. The Bullet body itself is reached through `state_`, which may be null, so the methods
 * using it check first. Sleep and WakeUp act on the Bullet body at once.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Registry.h"

namespace engine {

void FieldTraits<RigidbodyConstraints>::Read(RigidbodyConstraints& out, const FieldSource& s) {
    auto one = [](const FieldSource& v) {
        // A number is taken as the raw flag bits, without checking that they match a named
        // constraint.
        if (v.isInteger()) return static_cast<RigidbodyConstraints>(v.asInteger());
        if (!v.isString()) v.Fail("expected a constraint name, got " + v.Kind());
        std::string name = v.asString();
        for (auto& [n, e] : EnumNames(RigidbodyConstraints{}))
            if (name == n) return e;
        // The message lists the valid names, so a typo in a scene can be mended from the error
        // alone.
        std::string all;
        for (auto& [n, e] : EnumNames(RigidbodyConstraints{}))
            all += (all.empty() ? "" : ", ") + std::string(n);
        v.Fail("unknown constraint \"" + name + "\" (expected one of " + all + ")");
    };
    if (!s.isArray()) {
        out = one(s);
        return;
    }
    RigidbodyConstraints set = RigidbodyConstraints::None;
    // Flags are joined by OR, so repeats do no harm: ["FreezePositionY", "FreezeRotation"] gives 4
    // | 112 = 116. An empty list gives None.
    for (size_t i = 0; i < s.size(); ++i) set |= one(s.at(i));
    out = set;
}

void Rigidbody::Describe(ClassBuilder<Rigidbody>& c) {
    c.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("velocity", &Rigidbody::velocity)
        .field("angularVelocity", &Rigidbody::angularVelocity)
        .field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
        .field("constraints", &Rigidbody::constraints)
        .method("WakeUp", &Rigidbody::WakeUp)
        .method("Sleep", &Rigidbody::Sleep);
}

void Rigidbody::OnEnable() {
    Runtime::Current().Get<PhysicsWorld>().AddBody(this);
}
void Rigidbody::OnDisable() {
    // Goes through the impl kept in the state rather than the current Runtime, and does nothing if
    // the body has no state.
    if (state_) state_->impl->RemoveBody(*this);
}
Rigidbody::~Rigidbody() {
    if (state_) state_->impl->RemoveBody(*this, true);
}

// Divides by the mass at the time of the call, so a later change of mass does not alter what was
// gathered. With mass 2, a Force of 10 adds 5 to the per-second sum, and an Impulse of 10 adds 5
// to the one-off sum.
void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
    // Keeps a zero or negative mass from dividing by zero or turning the force round.
    float m = std::max(mass, 1e-7f);
    switch (mode) {
        case ForceMode::Force:
            dvPerSecond_ += f / m;
            break;
        case ForceMode::Acceleration:
            dvPerSecond_ += f;
            break;
        case ForceMode::Impulse:
            dv_ += f / m;
            break;
        case ForceMode::VelocityChange:
            dv_ += f;
            break;
    }
    hasPending_ = true;
}

void Rigidbody::AddRelativeForce(Vec3 f, ForceMode mode) {
    // Uses the rotation at the time of the call; turning the object afterwards does not turn the
    // stored force.
    AddForce(transform().rotation() * f, mode);
}

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
    // Torques need the inertia, which is the physics world's: they are turned into turn rates
    // at the step.
    switch (mode) {
        case ForceMode::Force:
            torque_ += t;
            break;
        case ForceMode::Acceleration:
            dwPerSecond_ += t;
            break;
        case ForceMode::Impulse:
            torqueImpulse_ += t;
            break;
        case ForceMode::VelocityChange:
            dw_ += t;
            break;
    }
    hasPending_ = true;
}

void Rigidbody::AddRelativeTorque(Vec3 t, ForceMode mode) {
    AddTorque(transform().rotation() * t, mode);
}

void Rigidbody::AddForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
    AddForce(f, mode);
    // The turning part is lever arm cross force: an arm of (1,0,0) and a force of (0,2,0) give
    // (0,0,2). A force through the centre of mass adds no turn.
    AddTorque(Vec3::Cross(p - worldCenterOfMass(), f), mode);
}

void Rigidbody::MovePosition(Vec3 p) {
    movePosition_ = p;
    // A flag marks the request, since any position, the origin included, is a valid target. A
    // second call before the step replaces the first.
    hasMovePosition_ = true;
}
void Rigidbody::MoveRotation(Quat r) {
    moveRotation_ = r;
    hasMoveRotation_ = true;
}

Vec3 Rigidbody::position() const {
    return transform().position();
}
Quat Rigidbody::rotation() const {
    return transform().rotation();
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (!state_ || !state_->body) return transform().position();
    // `offset` leads from the object's pose to the centre of mass. The object's current transform
    // is used, so a move made by game code counts before the next step.
    btTransform x = detail::ObjectPose(transform()) * state_->offset;
    return detail::FromBt(x.getOrigin());
}

bool Rigidbody::IsSleeping() const {
    return state_ && state_->body && state_->inWorld && !isKinematic &&
           state_->body->getActivationState() == ISLAND_SLEEPING;
}
void Rigidbody::Sleep() {
    if (!state_ || !state_->body || isKinematic) return;
    state_->body->setLinearVelocity(btVector3(0, 0, 0));
    state_->body->setAngularVelocity(btVector3(0, 0, 0));
    state_->body->setActivationState(ISLAND_SLEEPING);
    // The public velocities and the state's written copies are cleared together with Bullet's, so
    // that the three agree.
    velocity = angularVelocity = state_->writtenVel = state_->writtenAngVel = Vec3{};
}
void Rigidbody::WakeUp() {
    // `true` forces activation, which Bullet would otherwise skip for static and kinematic bodies.
    if (state_ && state_->body) state_->body->activate(true);
}

}  // namespace engine
