// One sight pass of 100 visual sensors, each with one provider of three visibility points, in a
// world of 2,000 static boxes, against the same sphere sweeps made directly on Bullet.
//
// The boxes stand on a grid, 4 m apart. Each sensor's eye is at the centre of a grid cell and its
// three points lie beyond three of the cell's corner boxes, so each sight line runs straight
// through one corner box. Whether a line is blocked depends only on that box's layer: the
// corners are set so a quarter of the sensors see their first point, a quarter their second, a
// quarter their third and a quarter nothing. A sensor stops at its first clear point, so a pass
// makes 1 + 2 + 3 + 3 sweeps per four sensors, 225 in all, on both sides. The other boxes are on
// the blocker layer one time in ten; most sight lines pass through a box that does not block.
//
// The providers are handed to the sensors directly (no field-of-view trigger), so the world
// holds the boxes and nothing else. The engine side runs the sensors' sequences through the
// scheduler, which is the frame phase that runs a pass; nothing else waits in it.
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/Engine.h"
#include "engine/physics/BulletInclude.h"
#include "game/monsters/sensors/VisualSensor.h"
#include "game/register.h"

namespace bench {

namespace {

constexpr int kBoxesX = 50, kBoxesZ = 40;  // 2,000 boxes
constexpr float kBoxSpacing = 4;
constexpr engine::Vec3 kBoxSize{1, 2, 1};
constexpr int kSensorsX = 10, kSensorsZ = 10;  // 100 sensors
constexpr int kBlockerLayer = 8;
constexpr uint32_t kBlockers = 1u << kBlockerLayer;
constexpr float kMinHole = 0.3f;
constexpr float kEyeHeight = 1;
constexpr int kPoints = 3;
constexpr int kWarmSteps = 60;  // broadphase updates before measuring, the same on both sides
constexpr float kStep = 0.02f;

struct SensorSite {
    engine::Vec3 eye;
    engine::Vec3 provider;        // the provider object's position
    engine::Vec3 local[kPoints];  // its visibility points, in its own space
    engine::Vec3 world[kPoints];  // the same points in world space
    int firstClear = -1;          // -1: every point hidden
};

struct Scene {
    std::vector<engine::Vec3> boxes;
    std::vector<bool> blocker;
    std::vector<SensorSite> sensors;
    uint64_t sweepsPerPass = 0;
    int seenPerPass = 0;

    Scene() {
        auto index = [](int a, int b) { return static_cast<size_t>(a * kBoxesZ + b); };
        for (int a = 0; a < kBoxesX; ++a)
            for (int b = 0; b < kBoxesZ; ++b) {
                boxes.push_back({a * kBoxSpacing, kBoxSize.y * 0.5f, b * kBoxSpacing});
                // One box in ten blocks sight, scattered.
                blocker.push_back((a * 7 + b * 3) % 10 == 0);
            }
        // Points beyond the corners (+x+z), (+x-z), (-x+z) of the eye's cell, in that order.
        const int corner[kPoints][2] = {{1, 1}, {1, 0}, {0, 1}};
        const engine::Vec3 beyond[kPoints] = {{3, 0, 3}, {3, 0, -3}, {-3, 0, 3}};
        for (int m = 0; m < kSensorsX; ++m)
            for (int n = 0; n < kSensorsZ; ++n) {
                const int a = 2 + 5 * m, b = 2 + 4 * n;  // the eye's cell: no corner is shared
                SensorSite s;
                s.eye = {a * kBoxSpacing + 2, kEyeHeight, b * kBoxSpacing + 2};
                s.provider = s.eye + engine::Vec3{1, 0, 1};
                const int pattern = static_cast<int>(sensors.size()) % 4;
                s.firstClear = pattern < kPoints ? pattern : -1;
                for (int i = 0; i < kPoints; ++i) {
                    s.world[i] = s.eye + beyond[i];
                    s.local[i] = s.world[i] - s.provider;
                    blocker[index(a + corner[i][0], b + corner[i][1])] = i < pattern;
                }
                sweepsPerPass +=
                    static_cast<uint64_t>(s.firstClear >= 0 ? s.firstClear + 1 : kPoints);
                seenPerPass += s.firstClear >= 0 ? 1 : 0;
                sensors.push_back(s);
            }
    }
};

const Scene& TheScene() {
    static Scene s;
    return s;
}

btVector3 Bt(engine::Vec3 v) {
    return {v.x, v.y, v.z};
}

btTransform At(engine::Vec3 p) {
    btTransform x;
    x.setIdentity();
    x.setOrigin(Bt(p));
    return x;
}

// The closest hit, leaving out what the sphere overlaps where it starts (as the engine's sweep).
struct SightSweep : btCollisionWorld::ClosestConvexResultCallback {
    using ClosestConvexResultCallback::ClosestConvexResultCallback;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        if (r.m_hitFraction <= 0) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

// Tells each pass apart: the sensor asks its provider once per pass.
class CountingProvider : public Sensors::VisualSensorDataProvider {
  public:
    uint64_t asked = 0;
    bool IsDetecting(Sensor&) override {
        ++asked;
        return true;
    }
};

}  // namespace

static void BM_Sight_BulletSweeps(benchmark::State& state) {
    const Scene& scene = TheScene();
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    world.setForceUpdateAllAabbs(false);
    btBoxShape box(Bt(kBoxSize * 0.5f));
    box.setMargin(0.04f);
    std::vector<std::unique_ptr<btCollisionObject>> boxes;
    for (size_t i = 0; i < scene.boxes.size(); ++i) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&box);
        o->setWorldTransform(At(scene.boxes[i]));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->forceActivationState(ISLAND_SLEEPING);
        // The object's layer as its filter group; a sweep's mask is the blocker layers.
        const int layer = scene.blocker[i] ? kBlockerLayer : 0;
        world.addCollisionObject(o.get(), 1 << layer, btBroadphaseProxy::AllFilter);
        boxes.push_back(std::move(o));
    }
    for (int i = 0; i < kWarmSteps; ++i) world.performDiscreteCollisionDetection();

    btSphereShape sphere(kMinHole);
    uint64_t sweeps = 0;
    int64_t seen = 0;
    bool wrong = false;
    for (auto _ : state) {
        for (const SensorSite& s : scene.sensors) {
            int clear = -1;
            for (int i = 0; i < kPoints; ++i) {
                SightSweep cb(Bt(s.eye), Bt(s.world[i]));
                cb.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
                cb.m_collisionFilterMask = static_cast<int>(kBlockers);
                world.convexSweepTest(&sphere, At(s.eye), At(s.world[i]), cb);
                ++sweeps;
                if (!cb.hasHit()) {
                    clear = i;
                    break;
                }
            }
            seen += clear >= 0;
            wrong |= clear != s.firstClear;
        }
    }
    for (auto& o : boxes) world.removeCollisionObject(o.get());
    const auto passes = static_cast<uint64_t>(state.iterations());
    if (wrong) state.SkipWithError("a sight line came out other than the scene was built for");
    if (sweeps != passes * scene.sweepsPerPass) state.SkipWithError("unexpected number of sweeps");
    state.counters["sweeps_per_pass"] = static_cast<double>(sweeps) / static_cast<double>(passes);
    state.counters["seen_per_pass"] = static_cast<double>(seen) / static_cast<double>(passes);
}
BENCHMARK(BM_Sight_BulletSweeps)->Apply(Configure);

static void BM_Sight_Pass(benchmark::State& state) {
    const Scene& scene = TheScene();
    game::RegisterGameClasses();
    engine::Application app;
    engine::World& w = app.world();
    for (size_t i = 0; i < scene.boxes.size(); ++i) {
        engine::GameObject& g = w.Create("Box");
        g.layer = scene.blocker[i] ? kBlockerLayer : 0;
        g.transform().SetLocalPosition(scene.boxes[i]);
        g.Add<engine::BoxCollider>().size = kBoxSize;
    }
    std::vector<Sensors::VisualSensor*> sensors;
    std::vector<CountingProvider*> providers;
    for (const SensorSite& s : scene.sensors) {
        engine::GameObject& target = w.Create("Provider");
        target.transform().SetLocalPosition(s.provider);
        auto& p = target.Add<CountingProvider>();
        p.visibilityPoints.assign(s.local, s.local + kPoints);
        engine::GameObject& eye = w.Create("Sensor");
        eye.transform().SetLocalPosition(s.eye);
        auto& sensor = eye.Add<Sensors::VisualSensor>();  // starts its sight sequence
        sensor.minHole = kMinHole;
        sensor.visibilityBlockers = kBlockers;
        sensor.dataProviders.push_back(&p);
        sensors.push_back(&sensor);
        providers.push_back(&p);
    }
    engine::PhysicsWorld& physics = app.Get<engine::PhysicsWorld>();
    for (int i = 0; i < kWarmSteps; ++i) physics.FixedStep(kStep);

    // The sweeps a pass makes follow from what each point's sweep finds and the stop at the
    // first clear point: look at every point once with the sensor's own call.
    bool wrong = false;
    uint64_t sweepsPerPass = 0;
    for (const SensorSite& s : scene.sensors) {
        int clear = -1;
        for (int i = 0; i < kPoints && clear < 0; ++i) {
            const engine::Vec3 to = s.world[i] - s.eye;
            engine::RaycastHit hit;
            ++sweepsPerPass;
            if (!engine::Physics::SphereCast(s.eye, kMinHole, to.normalized(), hit, to.magnitude(),
                                             kBlockers))
                clear = i;
        }
        wrong |= clear != s.firstClear;
    }

    engine::Scheduler& sched = w.scheduler();
    const double now = app.time().time;
    int64_t frame = app.time().frameCount;
    sched.ResumeDue(now, ++frame);  // the first pass raises the sightings and sizes the lists
    sched.EndFrame();
    for (auto* p : providers) p->asked = 0;
    for (auto _ : state) {
        sched.ResumeDue(now, ++frame);
        sched.EndFrame();
    }
    const auto passes = static_cast<uint64_t>(state.iterations());
    int seen = 0;
    for (size_t i = 0; i < sensors.size(); ++i) {
        seen += sensors[i]->VisibleCount();
        wrong |= sensors[i]->VisibleCount() != (scene.sensors[i].firstClear >= 0 ? 1 : 0);
        wrong |= providers[i]->asked != passes;  // one pass per sensor per iteration
    }
    if (wrong) state.SkipWithError("a sight line came out other than the scene was built for");
    if (sweepsPerPass != scene.sweepsPerPass) state.SkipWithError("unexpected number of sweeps");
    state.counters["sweeps_per_pass"] = static_cast<double>(sweepsPerPass);
    state.counters["seen_per_pass"] = static_cast<double>(seen);
}
BENCHMARK(BM_Sight_Pass)->Apply(Configure);

}  // namespace bench
