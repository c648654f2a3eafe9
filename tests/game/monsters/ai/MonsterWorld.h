#pragma once
// Small monster worlds made in code: a floor with a nav mesh, waypoints, a monster (agent and
// behaviour) and a player carrying the providers and the damage handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/damage/DamageHandler.h"
#include "game/monsters/ai/MonsterAI.h"
#include "game/monsters/ai/Waypoint.h"
#include "game/monsters/decorations/Destructable.h"
#include "support/Game.h"
#include "support/Scenes.h"

namespace monstertest {

using engine::GameObject;
using engine::Vec3;

// Something heard as loud as can be.
class Noise : public Sensors::AudioSensorDataProvider {
  public:
    bool IsDetecting(Sensor&) override { return true; }
    float GetVolume(Vec3) override { return 100; }
};

struct MonsterWorld : ::testing::Test {
    sensortest::Registered registered;
    test::TestWorld w;
    std::vector<AI::Waypoint*> points;

    // A floor over [-20, 20] x [-20, 20]; call before the monster is made.
    void Ground(float half = 20) { navtest::Floor(w, -half, half, -half, half); }
    AI::Waypoint& Point(Vec3 at) {
        auto& go = w.Create("Waypoint" + std::to_string(points.size()));
        go.transform().SetPosition(at);
        points.push_back(&go.Add<AI::Waypoint>());
        return *points.back();
    }
    bool Build() { return w.app().Get<engine::NavWorld>().Build({}); }

    // The agent first, as the behaviour takes it when enabled.
    AI::MonsterAI& Monster(Vec3 at, bool withHealth = false) {
        auto& go = w.Create("Monster");
        go.tag = "Monstr";
        go.transform().SetPosition(at);
        go.Add<engine::NavMeshAgent>();
        if (withHealth) go.Add<Decorations::Destructable>();
        return go.Add<AI::MonsterAI>();
    }

    struct Player {
        GameObject* go;
        Sensors::VisualSensorDataProvider* seen;
        Sensors::TouchSensorDataProvider* touch;
        Sensors::DamageSensorDataProvider* damager;
        Noise* noise;
        framework::DamageHandler* health;
        Vec3 position() const { return go->transform().position(); }
    };
    Player MakePlayer(Vec3 at, float health = 1) {
        auto& go = w.Create("Player");
        go.tag = "Player";
        go.transform().SetPosition(at);
        Player p{&go,
                 &go.Add<Sensors::VisualSensorDataProvider>(),
                 &go.Add<Sensors::TouchSensorDataProvider>(),
                 &go.Add<Sensors::DamageSensorDataProvider>(),
                 &go.Add<Noise>(),
                 &go.Add<framework::DamageHandler>()};
        p.health->health = health;
        return p;
    }

    // Ticks until `done` holds, at most `seconds` of game time; false when it never did.
    template <class F>
    bool RunUntil(F done, double seconds) {
        double end = w.time() + seconds;
        while (!done() && w.time() < end) w.Tick();
        return done();
    }
    static float Distance(const engine::Component& a, Vec3 b) {
        return Vec3::Distance(a.transform().position(), b);
    }
};

}  // namespace monstertest
