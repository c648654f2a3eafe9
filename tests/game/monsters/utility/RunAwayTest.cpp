// The scripted runaway creature: set off once by the player's trigger, shows, runs its points,
// vanishes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Assets.h"
#include "game/monsters/utility/RunAwayBehaviour.h"
#include "support/Game.h"
#include "support/Scenes.h"

using namespace engine;

namespace {

// One complete chase: a trigger zone at one corner of the floor, the player parked at the opposite
// one, and the creature between them. The listeners append to `events`, so a test reads both the
// count and the order of what was raised.
struct Chase {
    test::TestWorld w = test::CodeWorld();
    GameObject& zone = phystest::Box(w, "Zone", {-8, 1, -8}, {2, 2, 2}, true);
    game::PlayerEnterTrigger& trigger = zone.AddComponent<game::PlayerEnterTrigger>();
    GameObject& player = phystest::Ball(w, "Player", {8, 1, 8}, 0.25f);
    NavMeshAgent* agent = nullptr;
    game::RunAwayBehaviour* run = nullptr;
    std::vector<std::string> events;
    float maxSpeed = 0;

    // The order matters here. The behaviour gets its trigger and waypoints while the creature is
    // still off, the navigation mesh is built next, and switching on comes last, so the agent
    // wakes up wired and with a surface under it. An empty `points` leaves the waypoint list
    // empty.
    explicit Chase(std::vector<Vec3> points) {
        navtest::Floor(w, -10, 10, -10, 10);
        player.tag = "Player";
        auto& rb = player.Add<Rigidbody>();
        // Kinematic, so the ball stays where Enter and Leave put it instead of falling or being
        // pushed.
        rb.isKinematic = true;
        agent = &navtest::Agent(w, {-5, 0, 0});
        agent->stoppingDistance = 0.3f;
        GameObject& creature = agent->gameObject();
        creature.SetActive(false);  // linked as a scene links it, before it is switched on
        auto j = nlohmann::json::parse(
            R"({"name":"runner","parameters":[{"name":"Speed","type":"float"}],
                "layers":[{"name":"Base Layer","default":"Idle","states":[{"name":"Idle","length":1}]}]})");
        auto ctl = AnimatorController::FromJson(j, w.app().Get<AssetDatabase>());
        ctl->name = "runner";
        AnimatorController& ref = *ctl;
        w.app().Get<AssetDatabase>().Add("controllers", std::move(ctl));
        GameObject& body = w.Create("Body");
        body.transform().SetParent(&creature.transform());
        body.Add<Animator>().controller = &ref;
        run = &creature.AddComponent<game::RunAwayBehaviour>();
        run->trigger = &trigger;
        for (size_t i = 0; i < points.size(); ++i) {
            GameObject& p = w.Create("Point" + std::to_string(i));
            p.transform().SetLocalPosition(points[i]);
            run->waypoints.push_back(&p);
        }
        run->onBecomeVisible.AddListener([this] { events.push_back("visible@" + Now()); });
        run->onStartRunAway.AddListener([this] { events.push_back("run@" + Now()); });
        run->onPathFinished.AddListener([this] { events.push_back("finished"); });
        EXPECT_TRUE(w.app().Get<NavWorld>().Build({}));
        creature.SetActive(true);
        // One frame lets the agent settle, because the loop below reads its height. A point given
        // as {5, 0, 5} keeps its x and z and takes the creature's y.
        w.Tick();
        // The points stand on the walkable surface, where the creature stands.
        for (auto& p : run->waypoints) {
            Vec3 at = p->transform().position();
            p->transform().SetLocalPosition({at.x, creature.transform().position().y, at.z});
        }
    }
    // Tenths of a second, rounded to the nearest: a time of 1.26 becomes 12.6 + 0.5 = 13.1 and is
    // written as "13".
    std::string Now() { return std::to_string(static_cast<int>(w.time() * 10 + 0.5)); }
    void Enter() {
        player.transform().SetLocalPosition({-8, 1, -8});
        w.Tick(2);
    }
    void Leave() {
        player.transform().SetLocalPosition({8, 1, 8});
        w.Tick(2);
    }
    // Samples the Speed parameter after each frame and keeps the peak, since the value at the end
    // says nothing about the run. The null check covers frames in which no animator is found.
    void RunFor(double s) {
        for (double t = 0; t < s; t += test::kFrame) {
            w.Tick();
            if (auto* a = agent->gameObject().GetComponentInChildren<Animator>())
                maxSpeed = std::max(maxSpeed, a->GetFloat("Speed"));
        }
    }
};

TEST(RunAwayBehaviour, ShowsRunsItsPointsInOrderAndVanishesOnce) {
    Chase c({{0, 0, 0}, {5, 0, 5}});
    c.RunFor(1);
    EXPECT_TRUE(c.events.empty()) << "waits for the player";
    c.Enter();
    double setOff = c.w.time();
    ASSERT_EQ(c.events.size(), 1u);
    EXPECT_TRUE(c.run->started());
    c.RunFor(0.9);
    EXPECT_EQ(c.events.size(), 1u) << "startRunDelay before running";
    c.RunFor(0.2);
    ASSERT_EQ(c.events.size(), 2u);
    // With braking off the agent does not slow down as it nears each point.
    EXPECT_FALSE(c.agent->autoBraking);
    c.Leave();
    c.Enter();  // a second entry does not restart it
    c.RunFor(0.5);
    EXPECT_EQ(std::count_if(c.events.begin(), c.events.end(),
                            [](const std::string& e) { return e.rfind("visible", 0) == 0; }),
              1);
    c.RunFor(12);
    ASSERT_EQ(c.events.size(), 3u)
        << "at " << c.agent->transform().position().x << "," << c.agent->transform().position().y
        << "," << c.agent->transform().position().z;
    EXPECT_EQ(c.events.back(), "finished");
    EXPECT_FALSE(c.agent->gameObject().activeSelf());
    // Half a unit leaves room for the stopping distance of 0.3 set in the constructor.
    EXPECT_LT(navtest::Flat(c.agent->transform().position(), {5, 0, 5}), 0.5f);
    EXPECT_GT(c.maxSpeed, 0.5f) << "the speed parameter follows the agent";
    EXPECT_GT(c.w.time() - setOff, 2.0);
}

// The creature starts at z 0, runs 4 units back to z -4, then 10 forward towards z 6. It halts at
// 6, 5.7 or 5 for the three distances. An arrival test that demanded strictly less than the
// stopping distance could wait forever there.
TEST(RunAwayBehaviour, AgentsStoppingExactlyAtTheirStoppingDistanceStillFinish) {
    // Straight runs along one axis end exactly at the stopping distance (or on the point).
    for (float stop : {0.f, 0.3f, 1.f}) {
        SCOPED_TRACE(stop);
        Chase c({{-5, 0, -4}, {-5, 0, 6}});
        c.agent->stoppingDistance = stop;
        c.Enter();
        c.RunFor(8);
        ASSERT_EQ(c.events.size(), 3u) << "at z " << c.agent->transform().position().z;
        EXPECT_NEAR(c.agent->transform().position().z, 6 - stop, 0.05f);
        EXPECT_FALSE(c.agent->gameObject().activeSelf());
    }
}

TEST(RunAwayBehaviour, WithNoPointsVanishesAfterTheDelay) {
    Chase c({});
    c.Enter();
    c.RunFor(0.9);
    EXPECT_TRUE(c.agent->gameObject().activeSelf());
    c.RunFor(0.3);
    ASSERT_EQ(c.events.size(), 3u);
    EXPECT_EQ(c.events[2], "finished");
    EXPECT_FALSE(c.agent->gameObject().activeSelf());
}

}  // namespace
