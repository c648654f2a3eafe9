/*
 * Simulates a particle effect as a play state, a clock and a list of particle ages. Play, Pause
 * and Stop only switch the state; Simulate, given the frame's time, ages and removes particles,
 * emits new ones and ends a finished effect. Emission over time and Emit both go through Spawn,
 * which enforces maxParticles. State changes are traced through Report, which stays silent without
 * a current run.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderScene.h"

namespace engine {

void ParticleSystem::EmissionModule::Describe(ClassBuilder<EmissionModule>& c) {
    c.field("enabled", &EmissionModule::enabled)
        .field("rateOverTime", &EmissionModule::rateOverTime);
}

void ParticleSystem::Describe(ClassBuilder<ParticleSystem>& c) {
    c.field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("emission", &ParticleSystem::emission)
        .method("Play", &ParticleSystem::Play)
        .method("Stop", &ParticleSystem::Stop)
        .method("Pause", &ParticleSystem::Pause)
        .method("Clear", &ParticleSystem::Clear)
        .method("Emit", &ParticleSystem::Emit)
        .property("isPlaying", &ParticleSystem::isPlaying)
        .property("isPaused", &ParticleSystem::isPaused)
        .property("isStopped", &ParticleSystem::isStopped)
        .property("isEmitting", &ParticleSystem::isEmitting)
        .property("particleCount", &ParticleSystem::particleCount);
}

void ParticleSystem::Report(const char* what) const {
    if (Runtime::TryCurrent()) Trace::Add("particles", gameObject().Path(), what);
}

void ParticleSystem::Awake() {
    RenderScene::Add(this);
    if (playOnAwake) Play();
}

bool ParticleSystem::isEmitting() const {
    // A one-shot effect past its duration no longer emits but stays Playing until its last
    // particle dies.
    return state_ == State::Playing && emission.enabled && (looping || time_ < duration);
}

void ParticleSystem::Play() {
    if (state_ == State::Playing) return;
    // Only a start from Stopped rewinds the clock; from Paused it resumes with the time and the
    // fraction of a particle it had.
    if (state_ == State::Stopped) {
        time_ = 0;
        pending_ = 0;
    }
    state_ = State::Playing;
    Report("play");
}

void ParticleSystem::Stop() {
    if (state_ == State::Stopped) return;
    // Live particles are kept and go on ageing in Simulate; StopAndClear removes them at once.
    state_ = State::Stopped;
    Report("stop");
}

void ParticleSystem::StopAndClear() {
    Stop();
    Clear();
}

void ParticleSystem::Pause() {
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    Report("pause");
}

void ParticleSystem::Clear() {
    ages_.clear();
}

void ParticleSystem::Spawn(int n) {
    // With maxParticles 100 and 95 alive, a request for 10 adds 5 and the rest is dropped, not
    // postponed. The max with 0 covers a limit lowered below the live count.
    int room = std::max(0, maxParticles - particleCount());
    ages_.insert(ages_.end(), static_cast<size_t>(std::min(n, room)), 0.f);
    spawned_ += static_cast<uint32_t>(std::max(std::min(n, room), 0));
}

// Independent of the play state and the emission module, so a burst works on a stopped system too.
void ParticleSystem::Emit(int count) {
    if (count > 0) Spawn(count);
}

void ParticleSystem::Simulate(float dt) {
    if (state_ == State::Paused || dt <= 0) return;
    // Age first, so a particle lives exactly its lifetime whatever the frame length.
    for (float& a : ages_) a += dt;
    std::erase_if(ages_, [this](float a) { return a >= startLifetime; });
    // Placed after the ageing, so a stopped system still lets its particles die out.
    if (state_ != State::Playing) return;
    float before = time_;
    time_ += dt;
    if (emission.enabled) {
        float emitting = dt;
        // Counts only the part of the step inside the duration: with duration 5, a step from 4.9
        // to 5.1 emits for 0.1, and later steps for 0.
        if (!looping) emitting = std::max(0.f, std::min(time_, duration) - before);
        pending_ += emission.rateOverTime * emitting;
        // Whole particles spawn and the fraction carries over, so low rates work at short frames:
        // rate 10 and steps of 0.25 give 2.5, so 2 now, then 0.5 + 2.5, so 3.
        int n = static_cast<int>(std::floor(pending_));
        pending_ -= static_cast<float>(n);
        Spawn(n);
    }
    if (looping) {
        // Wraps the clock into the loop; the check avoids fmod by zero, which gives NaN.
        if (duration > 0) time_ = std::fmod(time_, duration);
    } else if (time_ >= duration && ages_.empty()) {
        // Reached after spawning, so particles born in this step still delay the end.
        state_ = State::Stopped;
        Report("finished");
    }
}

}  // namespace engine
