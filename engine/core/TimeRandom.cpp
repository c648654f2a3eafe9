/*
 * Serves the current run's clock and random generator; both are fetched through
 * Runtime::Current(), so no state lives here. The clock getters narrow the stored values, and the
 * setters filter what they are given. The shaped draws are built on the float Range, which
 * consumes one generator output per call, so after InitState the sequence depends on the order of
 * calls.
 */
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

TimeState& Time::state() {
    return Runtime::Current().time();
}
float Time::time() {
    return static_cast<float>(state().time);
}
float Time::deltaTime() {
    auto& s = state();
    // During a fixed step this yields the fixed step length, so shared code can scale by it in
    // either kind of update.
    return static_cast<float>(s.inFixedStep ? s.fixedDeltaTime : s.deltaTime);
}
float Time::smoothDeltaTime() {
    return static_cast<float>(state().smoothDeltaTime);
}
float Time::fixedDeltaTime() {
    return static_cast<float>(state().fixedDeltaTime);
}
float Time::timeScale() {
    return static_cast<float>(state().timeScale);
}
void Time::SetTimeScale(float s) {
    state().timeScale = s < 0 ? 0 : s;
}
void Time::SetFixedDeltaTime(float s) {
    if (s > 0) state().fixedDeltaTime = s;
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(state().unscaledDeltaTime);
}
float Time::unscaledTime() {
    return static_cast<float>(state().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(state().unscaledTime);
}
int Time::frameCount() {
    return static_cast<int>(state().frameCount);
}

std::mt19937_64& Random::engine() {
    return Runtime::Current().rng();
}

void Random::InitState(uint64_t seed) {
    engine().seed(seed);
}

int Random::Range(int lo, int hi) {
    // hi is exclusive: Range(0, 3) gives 0, 1 or 2. An empty span returns lo and draws nothing.
    if (hi <= lo) return lo;
    std::uniform_int_distribution<int> d(lo, hi - 1);
    return d(engine());
}

float Random::Range(float lo, float hi) {
    if (hi < lo) std::swap(lo, hi);
    // Both ends are reachable: draw on a closed grid.
    uint64_t r = engine()() >> 40;  // 24 bits
    // r = 0 gives lo, and the largest r, 16777215, gives a factor of exactly 1.
    return lo + (hi - lo) * (static_cast<float>(r) / static_cast<float>((1u << 24) - 1));
}

float Random::value() {
    return Range(0.f, 1.f);
}

Vec3 Random::onUnitSphere() {
    float z = Range(-1.f, 1.f);
    float a = Range(0.f, 2.f * Mathf::PI);
    float r = std::sqrt(std::max(0.f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

Vec3 Random::insideUnitSphere() {
    // Volume grows with the cube of the radius, so a draw of 0.125 must map to radius 0.5 for an
    // even fill.
    return onUnitSphere() * std::cbrt(value());
}

Vec2 Random::insideUnitCircle() {
    float a = Range(0.f, 2.f * Mathf::PI);
    // Area grows with the square of the radius: a draw of 0.25 maps to radius 0.5.
    float r = std::sqrt(value());
    return {r * std::cos(a), r * std::sin(a)};
}

Quat Random::rotation() {
    // Uniform over rotations.
    float u1 = value(), u2 = value() * 2 * Mathf::PI, u3 = value() * 2 * Mathf::PI;
    float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return Quat{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}
        .normalized();
}

}  // namespace engine
