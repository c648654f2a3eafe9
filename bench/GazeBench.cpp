// Gaze selection: each frame the player's interaction manager casts its ray from the camera and
// picks the interactable looked at, among 2,000 static boxes of which 200 are interactables,
// against the same ray cast directly on Bullet with the owner found through the hit object.
//
// The boxes (1.2 m wide) stand on a grid, 3 m apart; the player stands in the middle of the field
// and turns 1.3 degrees a frame, so over a turn its ray (12 m long) meets walls, interactables and
// empty space in changing order. Both sides turn the same way and must find the same boxes.
#include <cmath>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/Engine.h"
#include "engine/physics/BulletInclude.h"
#include "framework/interaction/Interactable.h"
#include "framework/interaction/InteractionManager.h"
#include "framework/player/PlayerEventHandler.h"
#include "game/register.h"

namespace bench {

namespace {

constexpr int kGazeX = 50, kGazeZ = 40;  // 2,000 boxes
constexpr int kInteractableEvery = 10;   // 200 of them
constexpr float kGazeSpacing = 3, kReach = 12, kTurn = 1.3f, kEyeHeight = 1.7f;
constexpr engine::Vec3 kGazeBox{1.2f, 2, 1.2f};
constexpr int kTurnFrames = 277;  // 360 / 1.3, rounded: the pattern of one full turn

engine::Vec3 GazeBoxAt(int i) {
    return {static_cast<float>(i / kGazeZ) * kGazeSpacing, kGazeBox.y * 0.5f,
            static_cast<float>(i % kGazeZ) * kGazeSpacing};
}
// One box in ten, spread along diagonals so every direction meets some.
bool IsInteractable(int i) {
    return (i / kGazeZ + 3 * (i % kGazeZ)) % kInteractableEvery == 0;
}
// The eye: between the grid's middle boxes, so the ray never starts inside one.
engine::Vec3 Eye() {
    return {(kGazeX / 2 - 0.5f) * kGazeSpacing, kEyeHeight, (kGazeZ / 2 - 0.5f) * kGazeSpacing};
}
engine::Vec3 Direction(int frame) {
    const float a = static_cast<float>(frame % kTurnFrames) * kTurn * engine::Mathf::Deg2Rad;
    return {std::sin(a), -0.05f, std::cos(a)};
}

}  // namespace

static void BM_Gaze_BulletRay(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    world.setForceUpdateAllAabbs(false);
    btBoxShape box(btVector3(kGazeBox.x * 0.5f, kGazeBox.y * 0.5f, kGazeBox.z * 0.5f));
    std::vector<std::unique_ptr<btCollisionObject>> boxes;
    std::vector<int> owners(kGazeX * kGazeZ, -1);  // the interactable of each box, -1 for none
    for (int i = 0; i < kGazeX * kGazeZ; ++i) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&box);
        btTransform x;
        x.setIdentity();
        const engine::Vec3 p = GazeBoxAt(i);
        x.setOrigin(btVector3(p.x, p.y, p.z));
        o->setWorldTransform(x);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->setUserIndex(i);
        if (IsInteractable(i)) owners[static_cast<size_t>(i)] = i;
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter);
        boxes.push_back(std::move(o));
    }
    world.updateAabbs();
    const engine::Vec3 eye = Eye();
    const btVector3 from(eye.x, eye.y, eye.z);
    int frame = 0;
    int64_t aimed = 0, hits = 0;
    for (auto _ : state) {
        const engine::Vec3 d = Direction(frame++).normalized() * kReach;
        const btVector3 to = from + btVector3(d.x, d.y, d.z);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        world.rayTest(from, to, cb);
        int found = -1;
        if (cb.hasHit()) {
            ++hits;
            found = owners[static_cast<size_t>(cb.m_collisionObject->getUserIndex())];
        }
        aimed += found >= 0;
        benchmark::DoNotOptimize(found);
    }
    for (auto& o : boxes) world.removeCollisionObject(o.get());
    // A full turn meets both kinds (the first calibrating runs are shorter than a turn).
    if (frame >= kTurnFrames && (aimed == 0 || hits == aimed))
        state.SkipWithError("the ray should meet both kinds of box");
    state.counters["aimed_per_frame"] =
        static_cast<double>(aimed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Gaze_BulletRay)->Apply(Configure);

static void BM_Gaze_Selection(benchmark::State& state) {
    game::RegisterGameClasses();
    engine::Application app;
    for (int i = 0; i < kGazeX * kGazeZ; ++i) {
        engine::GameObject& g = app.world().Create(IsInteractable(i) ? "Item" : "Wall");
        g.transform().SetLocalPosition(GazeBoxAt(i));
        g.Add<engine::BoxCollider>().size = kGazeBox;
        if (IsInteractable(i)) g.Add<framework::Interactable>();
    }
    engine::GameObject& player = app.world().Create("Player");
    player.tag = "Player";
    player.Add<framework::PlayerEventHandler>();
    auto& manager = player.Add<framework::InteractionManager>();
    manager.interactDistance = kReach;
    engine::GameObject& eye = app.world().Create("PlayerCamera");
    eye.transform().SetParent(&player.transform());
    eye.Add<engine::Camera>();
    const engine::Vec3 at = Eye();
    player.transform().SetPosition({at.x, 0, at.z});
    eye.transform().SetLocalPosition({0, kEyeHeight, 0});
    app.RunFrames(2);  // wakes everything and places the colliders
    int frame = 0;
    int64_t aimed = 0;
    for (auto _ : state) {
        eye.transform().SetRotation(engine::Quat::LookRotation(Direction(frame++)));
        manager.Update();
        aimed += manager.aimed() != nullptr;
    }
    if (frame >= kTurnFrames && aimed == 0)
        state.SkipWithError("no interactable was ever looked at");
    state.counters["aimed_per_frame"] =
        static_cast<double>(aimed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Gaze_Selection)->Apply(Configure);

}  // namespace bench
