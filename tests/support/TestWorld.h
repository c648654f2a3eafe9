#pragma once
// A small world for tests: an Application with a temporary data folder and, optionally, the
// shipped content.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"

namespace test {

// Every log line, one a line, for failure messages.
inline std::string LogText(const engine::LogSink& log) {
    std::string out;
    for (auto& e : log.entries()) out += e.text + "\n";
    return out;
}

class TestWorld {
  public:
    // No content: build objects in code.
    TestWorld() : app_(std::make_unique<engine::Application>(engine::Application::Options{})) {}
    explicit TestWorld(engine::Application::Options o)
        : app_(std::make_unique<engine::Application>(std::move(o))) {}

    engine::Application& app() { return *app_; }
    engine::World& world() { return app_->world(); }
    engine::LogSink& log() { return app_->log(); }
    engine::TraceSink& trace() { return app_->trace(); }

    engine::GameObject& Create(std::string name = "GameObject") {
        return world().Create(std::move(name));
    }
    void Tick(int frames = 1) { app_->RunFrames(frames); }
    void RunFor(double seconds) { app_->RunFor(seconds); }
    double time() const { return app_->time().time; }

  private:
    std::unique_ptr<engine::Application> app_;
};

}  // namespace test
