/*
 * Stages a timed levitation of rigid bodies around a trigger volume. Start may add bodies found by
 * a physics overlap query to the listed ones, and OnTriggerEnter starts UpdateBodies once. That
 * sequence then runs across frames by itself: it waits, saves and replaces each body's drag, holds
 * the bodies near their hover points, throws them and restores them. The four events fire at the
 * borders between these phases, so listeners can follow along.
 */
#include "game/haunted/ParanormalZone.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace game {

void ParanormalZone::Describe(ClassBuilder<ParanormalZone>& c) {
    using Z = ParanormalZone;
    c.field("wasTriggered", &Z::wasTriggered)
        .field("getBodiesAutomaticaly", &Z::getBodiesAutomaticaly)
        .field("autodetectionMask", &Z::autodetectionMask)
        .field("autoSearchCollider", &Z::autoSearchCollider)
        .field("bodies", &Z::bodies)
        .field("activatorTag", &Z::activatorTag)
        .field("onPlayerEnter", &Z::onPlayerEnter)
        .field("onStartEffect", &Z::onStartEffect)
        .field("onStartMoveToPlayer", &Z::onStartMoveToPlayer)
        .field("onFinishMoveToPlayer", &Z::onFinishMoveToPlayer)
        .field("delay", &Z::delay)
        .field("floatingMinHeight", &Z::floatingMinHeight)
        .field("floatingMaxHeight", &Z::floatingMaxHeight)
        .field("effectDrag", &Z::effectDrag)
        .field("effectAngularDrag", &Z::effectAngularDrag)
        .field("floatingSpeed", &Z::floatingSpeed)
        .field("effectDuration", &Z::effectDuration)
        .field("minRandomRotaion", &Z::minRandomRotaion)
        .field("maxRandomRotation", &Z::maxRandomRotation)
        .field("minMoveToPlayerSpeed", &Z::minMoveToPlayerSpeed)
        .field("maxMoveToPlayerSpeed", &Z::maxMoveToPlayerSpeed)
        .field("moveToPlayerDuration", &Z::moveToPlayerDuration)
        .field("verticalTargetShift", &Z::verticalTargetShift);
}

void ParanormalZone::Start() {
    if (getBodiesAutomaticaly) CollectBodies();
}

// Appends to whatever bodies already holds. A body with several colliders inside the volume is
// added once per collider, which UpdateBodies later sorts out.
void ParanormalZone::CollectBodies() {
    Collider* bound = autoSearchCollider ? autoSearchCollider.get() : GetComponent<Collider>();
    if (!bound) {
        Log::Error("ParanormalZone on '" + gameObject().Path() +
                   "' has no collider to collect its bodies in");
        return;
    }
    // The bounding collider's centre and size are read in the zone object's space.
    const Transform& t = transform();
    Vec3 centre = t.TransformPoint(bound->center);
    Vec3 scale = t.lossyScale();
    std::vector<Collider*> found;
    if (auto* sphere = dynamic_cast<SphereCollider*>(bound)) {
        // A sphere takes the largest axis scale: radius 0.5 under a scale of (1, 2, 3) gives 1.5.
        // Absolute values keep a mirrored, negative scale from shrinking the result.
        float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        found = Physics::OverlapSphere(centre, sphere->radius * largest, autodetectionMask.value);
    } else if (auto* box = dynamic_cast<BoxCollider*>(bound)) {
        // The overlap query takes half extents, so a size of 2 under a scale of -3 becomes 3.
        Vec3 half{box->size.x * std::fabs(scale.x) * 0.5f, box->size.y * std::fabs(scale.y) * 0.5f,
                  box->size.z * std::fabs(scale.z) * 0.5f};
        found = Physics::OverlapBox(centre, half, t.rotation(), autodetectionMask.value);
    } else {
        Log::Error(kWrongCollider);
        return;
    }
    // Only a Rigidbody on the collider's own object counts; a collider without one there is passed
    // over.
    for (Collider* c : found)
        if (auto* body = c->gameObject().GetComponent<Rigidbody>()) bodies.emplace_back(body);
}

void ParanormalZone::OnTriggerEnter(Collider& other) {
    if (wasTriggered || !other.gameObject().CompareTag(activatorTag)) return;
    // The activator travels as a Ref, so the sequence can tell after its waits whether the object
    // still exists.
    StartSequence("UpdateBodies", UpdateBodies(Ref<GameObject>(&other.gameObject())));
    wasTriggered = true;
}

Sequence ParanormalZone::UpdateBodies(Ref<GameObject> other) {
    // One entry per body, however often it is listed: its hover point and the drag it had.
    struct Entry {
        Ref<Rigidbody> body;
        Vec3 hover;
        float drag, angularDrag;
    };
    std::vector<Entry> entries;
    onPlayerEnter.Invoke();
    co_await Wait(delay);

    onStartEffect.Invoke();
    for (const Ref<Rigidbody>& b : bodies) {
        if (!b) continue;
        Rigidbody* raw = b.get();
        // A second visit to the same body would save effectDrag as its original drag, and the
        // restore at the end would then leave the effect's value in place.
        if (std::any_of(entries.begin(), entries.end(),
                        [raw](const Entry& e) { return e.body.get() == raw; }))
            continue;
        b->useGravity = false;
        float rise = Random::Range(floatingMinHeight, floatingMaxHeight);
        // The hover point and both drags must be recorded before the next two lines overwrite the
        // drags.
        entries.push_back({b, b->position() + Vec3::up() * rise, b->drag, b->angularDrag});
        b->drag = effectDrag;
        b->angularDrag = effectAngularDrag;
    }
    for (Entry& e : entries) {
        if (!e.body) continue;
        float x = Random::Range(0.0f, 360.0f);
        float y = Random::Range(0.0f, 360.0f);
        float z = Random::Range(0.0f, 360.0f);
        // Rotating a unit vector by random angles gives a random axis of length 1, so the random
        // factor alone sets the torque's strength.
        Vec3 axis = Quat::Euler(x, y, z) * Vec3::right();
        e.body->AddTorque(axis * Random::Range(minRandomRotaion, maxRandomRotation));
    }

    double stopTime = Time::time() + effectDuration;
    while (Time::time() < stopTime) {
        // The push grows with the distance to the hover point and reverses above it, while the
        // raised drag damps the swing. A body 1 unit too low gains 3 units per second upward at a
        // floatingSpeed of 3. VelocityChange ignores mass, so heavy and light bodies respond
        // alike.
        for (Entry& e : entries)
            if (e.body)
                e.body->AddForce((e.hover - e.body->position()) * floatingSpeed,
                                 ForceMode::VelocityChange);
        co_await NextFrame();
    }

    onStartMoveToPlayer.Invoke();
    // An activator gone by now (destroyed mid-effect) is not aimed at; the bodies still fall.
    if (other) {
        // The target is taken once, at the moment of the throw; the bodies do not follow an
        // activator who walks on.
        Vec3 target = other->transform().position() + Vec3::up() * verticalTargetShift;
        for (Entry& e : entries) {
            if (!e.body) continue;
            float gain = Random::Range(minMoveToPlayerSpeed, maxMoveToPlayerSpeed);
            // Speed scales with distance: a body 4 units away with a gain of 5 gets 20 units per
            // second.
            e.body->AddForce((target - e.body->position()) * gain, ForceMode::VelocityChange);
        }
    }
    // The effect's drag and the missing gravity stay in force during the flight and are undone
    // only after this wait.
    co_await Wait(moveToPlayerDuration);

    for (Entry& e : entries) {
        if (!e.body) continue;
        e.body->drag = e.drag;
        e.body->angularDrag = e.angularDrag;
        e.body->useGravity = true;
    }
    onFinishMoveToPlayer.Invoke();
}

}  // namespace game
