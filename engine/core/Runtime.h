#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <random>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace engine {

class World;

// The heart of one run: clock, log, trace, random numbers, the world of objects, the frame loop
// and the typed slots the subsystems install themselves into. It knows no subsystem; the
// Application (engine/app) composes them on top of it.
class Runtime {
  public:
    Runtime(double frameTime, uint64_t seed, bool echoLog);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // One frame: every phase of the frame loop in order; the fixed-step phase once per fixed
    // step that the game time allows.
    void Tick();
    // Destroys the objects, then the services newest first. The destructor does it too; an
    // owner that must outlive its services (the data folder) calls it first.
    void Shutdown();

    World& world() { return *world_; }
    World* worldOrNull() const { return world_.get(); }  // null once shut down
    Services& services() { return services_; }
    FrameLoop& frame() { return frame_; }
    LogSink& log() { return log_; }
    TraceSink& trace() { return trace_; }
    TimeState& time() { return time_; }
    std::mt19937_64& rng() { return rng_; }

    template <class T>
    T& Get() {
        return services_.Get<T>();
    }
    template <class T>
    T* TryGet() const {
        return services_.TryGet<T>();
    }

    void RequestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Called at the start of every frame by whoever owns the loop (runner, tests).
    std::function<void()> beforeFrame;

    static Runtime& Current();
    static Runtime* TryCurrent();

    // Makes `r` current for the lifetime of the scope (nested runs restore the outer one).
    class Scope {
      public:
        explicit Scope(Runtime* r);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        Runtime* previous_;
    };

  private:
    void InstallCoreSteps();

    LogSink log_;
    TraceSink trace_;
    TimeState time_;
    std::mt19937_64 rng_;
    FrameLoop frame_;
    Services services_;
    std::unique_ptr<World> world_;
    bool quit_ = false;
    Runtime* previous_ = nullptr;
};

}  // namespace engine
