// A frame of chasing monsters against the same sphere sweeps made on Bullet and the same corridor
// updates made on Detour, with 100 and with 1,000 monsters.
//
// Each monster has a cell of its own, 12 m across, with a floor of its own, 11 m across; the
// floors make one nav mesh. (One floor under all the cells made a mesh of slivers running from
// one side of the floor to the other: 33 polygons for 100 cells, 127 for 1,000, whose bounds
// covered the floor 3.8 and 13.5 times over, so every point query near a monster looked at 3.5
// times as many polygons in the larger run. The 1,000-monster frame paid for the layout, not for
// the monsters. Separate floors keep every monster's part of the mesh the same at any count: one
// polygon a cell, shown as the "polys/cell" counter.) Its target
// (a visual provider with one visibility point) runs a circle of 3 m around the cell's centre at
// 2 m/s; the monster, at 1 m/s in pursuit, never closes to its reach, so every frame of the run
// is a chase: one sight sweep, one move of the corridor's end, one sway (a nav mesh raycast and a
// move), one step of the agent. Cells are far enough apart that no monster senses another cell.
// Every monster has the four senses (sight, hearing and reach on trigger spheres, damage on
// itself), a capsule, health, an animator with its link, an agent and its behaviour.
//
// The baseline holds the same colliders in a Bullet world and moves them as the engine does,
// then makes per monster and frame the same Detour calls the engine's chase makes and the same
// sweep.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BulletInclude.h"
#include "game/monsters/ai/MonsterAI.h"
#include "game/monsters/decorations/Destructable.h"
#include "game/monsters/decorations/MonsterAnimatorController.h"
#include "game/register.h"

namespace bench {

namespace {

using engine::Vec3;

constexpr float kCell = 12;
constexpr Vec3 kFloorSize{11, 1, 11};
constexpr float kOrbit = 3, kTargetSpeed = 2;
constexpr float kSight = 5, kHearing = 3, kReach = 1.2f;
constexpr float kMonsterSpeed = 0.5f, kPursuitExtra = 0.5f;
constexpr float kPursuitSway = 0.2f;  // m/s sideways at most, so the sway never closes the gap
constexpr float kFrame = 1.f / 60;
constexpr int kWarmFrames = 30;  // sight gained, chase started
constexpr int kBlockerLayer = 8;
constexpr float kMinHole = 0.3f;
constexpr int kMaxPath = 256;
constexpr float kExtents[3] = {1, 2, 1};

int Columns(int monsters) {
    return monsters >= 1000 ? 40 : 10;
}
Vec3 CellCentre(int i, int monsters) {
    const int cols = Columns(monsters);
    return {(static_cast<float>(i % cols) + 0.5f) * kCell, 0,
            (static_cast<float>(i / cols) + 0.5f) * kCell};
}
// The target's place `t` seconds into the run; cells start their circles at different angles.
Vec3 TargetAt(int i, double t) {
    const double a = i * 0.7 + t * kTargetSpeed / kOrbit;
    return {kOrbit * static_cast<float>(std::cos(a)), 1, kOrbit * static_cast<float>(std::sin(a))};
}

// A cell's floor: its top at y = 0, its centre under the cell's.
Vec3 FloorCentre(int i, int monsters) {
    return CellCentre(i, monsters) + Vec3(0, -kFloorSize.y / 2, 0);
}
std::vector<engine::NavBox> FloorBoxes(int monsters) {
    std::vector<engine::NavBox> boxes;
    const Vec3 h = kFloorSize * 0.5f;
    for (int i = 0; i < monsters; ++i) {
        engine::NavBox b;
        b.walkable = true;
        for (int k = 0; k < 8; ++k)
            b.corners[k] = FloorCentre(i, monsters) +
                           Vec3((k & 1) ? h.x : -h.x, (k & 2) ? h.y : -h.y, (k & 4) ? h.z : -h.z);
        boxes.push_back(b);
    }
    return boxes;
}

engine::Application::Options FrameOptions() {
    engine::Application::Options o;
    o.frameTime = kFrame;
    return o;
}

class Target : public Sensors::VisualSensorDataProvider {};

struct MonsterScene {
    engine::Application app{FrameOptions()};
    std::vector<engine::GameObject*> targets;
    std::vector<AI::MonsterAI*> monsters;
    double t = 0;

    explicit MonsterScene(int count) {
        game::RegisterGameClasses();
        engine::World& w = app.world();
        for (int i = 0; i < count; ++i) {
            auto& floor = w.Create("Floor");
            floor.transform().SetLocalPosition(FloorCentre(i, count));
            auto& src = floor.Add<engine::NavMeshSource>();
            src.size = kFloorSize;
            src.walkable = true;
        }
        app.Get<engine::NavWorld>().Build({});
        for (int i = 0; i < count; ++i) {
            const Vec3 c = CellCentre(i, count);
            auto& target = w.Create("Player");
            target.transform().SetLocalPosition(c + TargetAt(i, 0));
            target.Add<engine::SphereCollider>().radius = 0.4f;
            target.Add<engine::Rigidbody>().isKinematic = true;
            target.Add<Target>().visibilityPoints = {{0, 0.5f, 0}};
            targets.push_back(&target);

            auto& m = w.Create("Monster");
            m.transform().SetLocalPosition(c + Vec3(0, 1, 0));
            auto& capsule = m.Add<engine::CapsuleCollider>();
            capsule.radius = 0.4f;
            capsule.height = 2;
            m.Add<Sensors::DamageSensor>();
            auto& agent = m.Add<engine::NavMeshAgent>();
            agent.speed = kMonsterSpeed;
            agent.baseOffset = 1;
            agent.acceleration = 20;
            m.Add<Decorations::Destructable>();
            m.Add<engine::Animator>();
            m.Add<Decorations::MonsterAnimatorController>();
            auto sense = [&](const char* name, float radius) -> engine::GameObject& {
                auto& g = w.Create(name);
                g.transform().SetParent(&m.transform(), false);
                auto& s = g.Add<engine::SphereCollider>();
                s.isTrigger = true;
                s.radius = radius;
                return g;
            };
            auto& eye = sense("Sight", kSight).Add<Sensors::VisualSensor>();
            eye.minHole = kMinHole;
            eye.visibilityBlockers = 1u << kBlockerLayer;
            sense("Hearing", kHearing).Add<Sensors::AudioSensor>();
            sense("Reach", kReach).Add<Sensors::TouchSensor>();
            auto& ai = m.Add<AI::MonsterAI>();
            ai.presuitAdditionalSpeed = kPursuitExtra;
            ai.pursuitVariation = kPursuitSway;
            monsters.push_back(&ai);
        }
        app.beforeFrame = [this](engine::Application&) { MoveTargets(); };
        app.RunFrames(kWarmFrames);
    }
    void MoveTargets() {
        t += kFrame;
        for (size_t i = 0; i < targets.size(); ++i)
            targets[i]->transform().SetPosition(
                CellCentre(static_cast<int>(i), static_cast<int>(targets.size())) +
                TargetAt(static_cast<int>(i), t));
    }
    bool AllChasing() const {
        for (AI::MonsterAI* m : monsters)
            if (!m->visualSensor || m->visualSensor->VisibleCount() != 1 || !m->agent->hasPath() ||
                !m->canAttack)
                return false;
        return true;
    }
};

void EngineFrames(benchmark::State& state, int count) {
    MonsterScene scene(count);
    if (!scene.AllChasing()) state.SkipWithError("not every monster chases after the warm-up");
    for (auto _ : state) scene.app.Tick();
    if (!scene.AllChasing()) state.SkipWithError("a monster stopped chasing");
    state.counters["monsters"] = count;
    // The same at every count: each monster's part of the mesh is the same.
    state.counters["polys/cell"] =
        static_cast<double>(scene.app.Get<engine::NavWorld>().polygonCount()) / count;
}

btVector3 Bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
btTransform At(Vec3 p) {
    btTransform x;
    x.setIdentity();
    x.setOrigin(Bt(p));
    return x;
}
void ToDt(Vec3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vec3 FromDt(const float* p) {
    return {p[0], p[1], p[2]};
}

struct SightSweep : btCollisionWorld::ClosestConvexResultCallback {
    using ClosestConvexResultCallback::ClosestConvexResultCallback;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        if (r.m_hitFraction <= 0) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

// The baseline's monster: its Bullet objects (capsule, three trigger spheres) and its corridor.
struct DirectMonster {
    std::unique_ptr<btCollisionObject> capsule, sight, hearing, reach, target;
    dtPathCorridor corridor;
    Vec3 pos, steer, ahead;
};

void BaselineFrames(benchmark::State& state, int count) {
    // The same mesh.
    std::vector<engine::NavBox> boxes = FloorBoxes(count);
    std::string error;
    int bytes = 0;
    unsigned char* data = engine::BuildNavMeshData(boxes, engine::NavBuildSettings{}, bytes, error);
    dtNavMesh* mesh = dtAllocNavMesh();
    mesh->init(data, bytes, DT_TILE_FREE_DATA);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh, 2048);
    dtQueryFilter filter;

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    world.setForceUpdateAllAabbs(false);
    btCapsuleShape capsuleShape(0.4f, 1.2f);
    btSphereShape sightShape(kSight), hearingShape(kHearing), reachShape(kReach), targetShape(0.4f),
        sweepShape(kMinHole);
    auto add = [&](btCollisionShape* shape, Vec3 at, bool trigger) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(At(at));
        if (trigger) o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addCollisionObject(o.get(), 1, btBroadphaseProxy::AllFilter);
        return o;
    };
    std::vector<std::unique_ptr<DirectMonster>> monsters;
    for (int i = 0; i < count; ++i) {
        auto m = std::make_unique<DirectMonster>();
        const Vec3 c = CellCentre(i, count);
        m->capsule = add(&capsuleShape, c + Vec3(0, 1, 0), false);
        m->sight = add(&sightShape, c + Vec3(0, 1, 0), true);
        m->hearing = add(&hearingShape, c + Vec3(0, 1, 0), true);
        m->reach = add(&reachShape, c + Vec3(0, 1, 0), true);
        m->target = add(&targetShape, c + TargetAt(i, 0), false);
        m->corridor.init(kMaxPath);
        float p[3], s[3];
        ToDt(c, p);
        dtPolyRef ref = 0;
        query->findNearestPoly(p, kExtents, &filter, &ref, s);
        m->corridor.reset(ref, s);
        m->pos = FromDt(s);
        // The chase's first path.
        float e[3], se[3];
        ToDt(c + TargetAt(i, 0) - Vec3(0, 1, 0), e);
        dtPolyRef endRef = 0;
        query->findNearestPoly(e, kExtents, &filter, &endRef, se);
        dtPolyRef polys[kMaxPath];
        int n = 0;
        query->findPath(ref, endRef, s, se, &filter, polys, &n, kMaxPath);
        m->corridor.setCorridor(se, polys, n);
        m->steer = m->ahead = FromDt(se);
        monsters.push_back(std::move(m));
    }
    world.performDiscreteCollisionDetection();

    float cv[4 * 3];
    unsigned char cf[4];
    dtPolyRef cr[4], rayPolys[kMaxPath], pathPolys[kMaxPath];
    auto corners = [&](DirectMonster& m) {
        int nc = m.corridor.findCorners(cv, cf, cr, 4, query, &filter);
        if (nc == 0) return;
        m.steer = FromDt(cv);
        m.ahead = FromDt(cv + 3 * (nc > 1 ? 1 : 0));
    };
    double t = 0;
    uint64_t seen = 0;
    const float speed = kMonsterSpeed + kPursuitExtra;
    for (auto _ : state) {
        t += kFrame;
        for (int i = 0; i < count; ++i) {
            DirectMonster& m = *monsters[static_cast<size_t>(i)];
            const Vec3 target = CellCentre(i, count) + TargetAt(i, t);
            const Vec3 eye = m.pos + Vec3(0, 1, 0);
            // Sight: one sweep to the target's visibility point.
            const Vec3 point = target + Vec3(0, 0.5f, 0);
            SightSweep cb(Bt(eye), Bt(point));
            cb.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
            cb.m_collisionFilterMask = 1 << kBlockerLayer;
            world.convexSweepTest(&sweepShape, At(eye), At(point), cb);
            seen += !cb.hasHit();
            // The chase moves the corridor's end to the target.
            float e[3], se[3], p[3];
            ToDt(target, e);
            dtPolyRef endRef = 0;
            query->findNearestPoly(e, kExtents, &filter, &endRef, se);
            if (endRef == m.corridor.getLastPoly()) {
                m.corridor.moveTargetPosition(se, query, &filter);
            } else {
                int n = 0;
                ToDt(m.pos, p);
                query->findPath(m.corridor.getFirstPoly(), endRef, p, se, &filter, pathPolys, &n,
                                kMaxPath);
                m.corridor.setCorridor(se, pathPolys, n);
            }
            corners(m);
            // The sway: a raycast beside the agent, then the move.
            Vec3 dir = (m.steer - m.pos).normalized();
            Vec3 side = Vec3::Cross(Vec3(0, 1, 0), dir).normalized();
            Vec3 offset = side * (std::sin(static_cast<float>(t)) * kPursuitSway * kFrame);
            ToDt(m.pos + offset, p);
            dtPolyRef startRef = 0;
            float sp[3], ahead[3], hitT = 0, normal[3];
            query->findNearestPoly(p, kExtents, &filter, &startRef, sp);
            ToDt(m.steer, ahead);
            int nr = 0;
            query->raycast(startRef, sp, ahead, &filter, &hitT, normal, rayPolys, &nr, kMaxPath);
            if (hitT > 1) {
                m.corridor.movePosition(p, query, &filter);
                m.pos = FromDt(m.corridor.getPos());
                corners(m);
            }
            // The agent's step.
            ToDt(m.pos + dir * (speed * kFrame), p);
            m.corridor.movePosition(p, query, &filter);
            m.pos = FromDt(m.corridor.getPos());
            ToDt(m.ahead, ahead);
            m.corridor.optimizePathVisibility(ahead, 15, query, &filter);
            corners(m);
            // The moved colliders.
            const btTransform at = At(m.pos + Vec3(0, 1, 0));
            for (btCollisionObject* o :
                 {m.capsule.get(), m.sight.get(), m.hearing.get(), m.reach.get()}) {
                o->setWorldTransform(at);
                world.updateSingleAabb(o);
            }
            m.target->setWorldTransform(At(target));
            world.updateSingleAabb(m.target.get());
        }
    }
    if (seen != static_cast<uint64_t>(state.iterations()) * static_cast<uint64_t>(count))
        state.SkipWithError("a sight line was blocked");
    for (auto& m : monsters)
        for (btCollisionObject* o :
             {m->capsule.get(), m->sight.get(), m->hearing.get(), m->reach.get(), m->target.get()})
            world.removeCollisionObject(o);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    state.counters["monsters"] = count;
}

}  // namespace

static void BM_Monsters_Frame100(benchmark::State& state) {
    EngineFrames(state, 100);
}
BENCHMARK(BM_Monsters_Frame100)->Apply(Configure);

static void BM_Monsters_Direct100(benchmark::State& state) {
    BaselineFrames(state, 100);
}
BENCHMARK(BM_Monsters_Direct100)->Apply(Configure);

static void BM_Monsters_Frame1000(benchmark::State& state) {
    EngineFrames(state, 1000);
}
BENCHMARK(BM_Monsters_Frame1000)->Apply(Configure);

static void BM_Monsters_Direct1000(benchmark::State& state) {
    BaselineFrames(state, 1000);
}
BENCHMARK(BM_Monsters_Direct1000)->Apply(Configure);

}  // namespace bench
