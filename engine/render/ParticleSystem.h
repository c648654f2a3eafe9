#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
class ClassBuilder;

// A particle emitter, simulated headless as counts and ages: while playing and its emission is
// on it emits `rateOverTime` particles a second (up to `maxParticles`), each living
// `startLifetime` seconds of game time. Play, stop, pause and finishing show in the trace as
// "particles".
class ParticleSystem : public Component {
  public:
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;
        static void Describe(ClassBuilder<EmissionModule>& c);
    };

    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor{1, 1, 1, 1};
    int maxParticles = 1000;
    EmissionModule emission;

    void Play();
    // Stops emitting; particles already out live their lifetime.
    void Stop();
    // Stops emitting and removes every particle.
    void StopAndClear();
    void Pause();
    void Clear();
    void Emit(int count);
    // Advances by `dt` seconds of game time (the engine calls this once a frame).
    void Simulate(float dt);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const;
    bool isAlive() const { return !ages_.empty() || isEmitting(); }
    int particleCount() const { return static_cast<int>(ages_.size()); }
    // The live particles' ages, oldest first, and how many were ever emitted: particle i is the
    // (spawnedCount() - particleCount() + i)-th one, so a front end can give each its own path.
    const std::vector<float>& ages() const { return ages_; }
    uint32_t spawnedCount() const { return spawned_; }
    float time() const { return time_; }

    void Awake();
    static void Describe(ClassBuilder<ParticleSystem>& c);

  private:
    enum class State { Stopped, Playing, Paused };
    void Report(const char* what) const;
    void Spawn(int n);
    State state_ = State::Stopped;
    float time_ = 0;     // seconds into the current cycle
    float pending_ = 0;  // fraction of a particle owed by the emission rate
    std::vector<float> ages_;
    uint32_t spawned_ = 0;
};

}  // namespace engine
