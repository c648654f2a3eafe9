#pragma once
#include <gtest/gtest.h>
// Shared set-up of the sensor tests: the classes under their scene names, and small physics
// worlds of boxes and spheres.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/register.h"
#include "support/TestWorld.h"

namespace sensortest {

inline void RegisterClasses() {
    game::RegisterGameClasses();
}

// Put first in a fixture, so the classes are registered before its world is made.
struct Registered {
    Registered() { RegisterClasses(); }
};

// A world with a monster, for the sensor fixtures.
struct SensorWorld : ::testing::Test {
    Registered registered;
    test::TestWorld w;
    engine::GameObject& monster = w.Create("Monster");

    // Ticks until `done` holds (at most `frames` frames); false when it never did.
    template <class F>
    bool TickUntil(F done, int frames = 30) {
        for (int i = 0; i < frames && !done(); ++i) w.Tick();
        return done();
    }
    int64_t frame() { return w.app().time().frameCount; }
};

constexpr int kBlockerLayer = 8;
constexpr uint32_t kBlockers = 1u << kBlockerLayer;

// A solid box (a wall) on the blocker layer.
inline engine::GameObject& Wall(test::TestWorld& w, engine::Vec3 at, engine::Vec3 size) {
    auto& go = w.Create("Wall");
    go.layer = kBlockerLayer;
    go.transform().SetPosition(at);
    go.Add<engine::BoxCollider>().size = size;
    return go;
}

// A sensor's volume: a trigger sphere on the sensor's own object.
inline engine::SphereCollider& Volume(engine::GameObject& go, float radius) {
    auto& c = go.Add<engine::SphereCollider>();
    c.isTrigger = true;
    c.radius = radius;
    return c;
}

// The body of something that walks about (the player): a character controller, which sets off
// the triggers it enters, as static colliders do not.
inline engine::CharacterController& Body(engine::GameObject& go, float radius = 0.4f) {
    auto& c = go.Add<engine::CharacterController>();
    c.radius = radius;
    c.height = std::max(1.8f, 2 * radius);
    return c;
}

// Records what an event list raises, with the frame it was raised in.
template <class P>
struct Recorder {
    struct Hit {
        P* provider;
        int64_t frame;
    };
    std::vector<Hit> hits;
    template <class E>
    void Listen(E& event) {
        event.AddListener([this](P* p) {
            hits.push_back({p, engine::Application::Current().time().frameCount});
        });
    }
    size_t Count(const P* p) const {
        size_t n = 0;
        for (auto& h : hits) n += h.provider == p;
        return n;
    }
};

}  // namespace sensortest
