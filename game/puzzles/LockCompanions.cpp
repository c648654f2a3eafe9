/*
 * Moves a following camera, destroys objects on request, spawns effect copies and animates a
 * splat. The camera and the splat advance every frame in Update, while the other two act when
 * called.
 */
#include "game/puzzles/LockCompanions.h"

#include <algorithm>
#include <cmath>

namespace game {

using namespace engine;

Vec3 LockCamera::Slerp(Vec3 a, Vec3 b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    const float la = a.magnitude(), lb = b.magnitude();
    // A near-zero vector has no direction to turn, so the points are blended straight.
    if (la < 1e-6f || lb < 1e-6f) return Vec3::Lerp(a, b, t);
    const Vec3 da = a * (1 / la), db = b * (1 / lb);
    // Rounding can push the dot product just past 1, where acos gives NaN.
    const float dot = std::clamp(da.x * db.x + da.y * db.y + da.z * db.z, -1.f, 1.f);
    const float angle = std::acos(dot);
    Vec3 dir;
    // Nearly equal directions would divide by a sine close to zero.
    if (angle < 1e-5f) {
        dir = Vec3::Lerp(da, db, t);
    } else {
        const float s = std::sin(angle);
        dir = da * (std::sin((1 - t) * angle) / s) + db * (std::sin(t * angle) / s);
    }
    // From (2,0,0) to (0,4,0) at t 0.5: direction (0.71,0.71,0), length 3, result about
    // (2.12,2.12,0).
    return dir * (la + (lb - la) * t);
}

void LockCamera::Update() {
    if (!target) {
        Log::Warning(
            "Warning! No target set for camera to follow. Pick a target such as the player "
            "trasnform.");
        return;
    }
    Transform& self = transform();
    // At speed 5 and a 0.02 s frame, t is 0.1; long frames clamp to 1 and land on the goal.
    self.SetPosition(
        Slerp(self.position(), target->position() + offset, followSpeed * Time::deltaTime()));
    if (lookAtTarget) self.LookAt(target->position());
}

void LockDestroyObject::DestroyObject() {
    GameObject& victim = destroyTarget ? destroyTarget->gameObject() : gameObject();
    Destroy(victim, delay);
}

void LockEffect::CreateEffect() {
    for (const LockEffects& e : effects) {
        Transform* at = e.createAt ? e.createAt.get() : &Camera::main()->transform();
        // Effect templates wait switched off in the level; their copies come up on.
        GameObject& copy = Instantiate(*e.effect, at->position(), at->rotation());
        copy.SetActive(true);
        if (e.removeAfter > 0) Destroy(copy, e.removeAfter);
    }
    if (removeAfter > 0) Destroy(gameObject(), removeAfter);
}

void LockSplat::Update() {
    Transform& self = transform();
    // From 1.2 the factor runs 1.1, 1.05, 1.025, 1.0125, so five frames swell the scale about 1.44
    // times before fading starts.
    if (std::fabs(splat) > 1.01f) {
        self.SetLocalScale(self.localScale() * splat);
        splat = splat - 0.5f * (splat - 1);
        return;
    }
    Material* m = GetComponentRef<MeshRenderer>()->material();
    Color c = m->color();
    c.a += fadeSpeed * Time::deltaTime();
    m->SetColor(c);
    self.SetPosition(self.position() + moveSpeed * Time::deltaTime());
}

}  // namespace game
