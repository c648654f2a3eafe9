#pragma once
#include <stdexcept>

#include "engine/core/Runtime.h"

namespace engine {

class ClassRegistry;

// What every subsystem's Register function is handed (engine/<subsystem>/register.h,
// framework/<area>/register.h, game/<subsystem>/register.h). The classes are registered once per
// process and registering again is free; services, frame steps and asset kinds are installed
// into each new run. Without a run (tools that only want the classes) `running()` is false.
class Setup {
  public:
    explicit Setup(ClassRegistry& classes, Runtime* run = nullptr) : classes(classes), run_(run) {}

    ClassRegistry& classes;

    bool running() const { return run_ != nullptr; }
    Runtime& runtime() const {
        if (!run_) throw std::logic_error("this setup registers classes only");
        return *run_;
    }
    Services& services() const { return runtime().services(); }
    FrameLoop& frame() const { return runtime().frame(); }

  private:
    Runtime* run_;
};

}  // namespace engine
