// Nav mesh path queries and agent movement against the same Detour calls made directly.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavWorld.h"

namespace bench {

using engine::Vec3;

constexpr int kAgents = 100;
constexpr int kFramesPerRun = 60;
constexpr float kFrame = 1.f / 60;
// Capacity of the path buffers and corridors in polygons, and of the straight path in points;
// Detour cuts a longer path short instead of overrunning it.
constexpr int kMaxPath = 256;
constexpr float kExtents[3] = {1, 2, 1};  // what the engine uses for the default agent size

// A 40 x 40 m floor with a pillar every 4 m, so paths weave between obstacles.
struct NavScene {
    engine::Application app;
    // A second record of the scene's geometry, from which DirectMesh builds its own mesh; it has
    // to match the sources box for box.
    std::vector<engine::NavBox> boxes;

    // Registers one box twice, as a NavMeshSource for the engine and as eight corners for the
    // direct build, so both meshes come from the same shape.
    void Add(Vec3 center, Vec3 size, bool walkable) {
        auto& go = app.world().Create("Box");
        go.transform().SetLocalPosition(center);
        auto& s = go.Add<engine::NavMeshSource>();
        s.size = size;
        s.walkable = walkable;
        engine::NavBox b;
        b.walkable = walkable;
        // The low three bits of i choose the sign on x, y and z: i = 5 (binary 101) gives +x, -y,
        // +z.
        for (int i = 0; i < 8; ++i)
            b.corners[i] = center + Vec3((i & 1) ? size.x / 2 : -size.x / 2,
                                         (i & 2) ? size.y / 2 : -size.y / 2,
                                         (i & 4) ? size.z / 2 : -size.z / 2);
        boxes.push_back(b);
    }
    NavScene() {
        // Centred at -0.5 and 1 m thick, so the walkable top lies at y = 0, the height of the
        // starts and goals.
        Add({0, -0.5f, 0}, {40, 1, 40}, true);
        // Nine steps on each axis make 81 pillars, with centres from -14 to 18, each standing on
        // the floor and 2 m tall.
        for (int x = -16; x <= 16; x += 4)
            for (int z = -16; z <= 16; z += 4) Add({x + 2.f, 1, z + 2.f}, {1, 2, 1}, false);
        // Runs after the last Add, so the floor and the pillars are all present when the mesh is
        // built.
        app.Get<engine::NavWorld>().Build({});
    }
};

// The same mesh, owned here, for the direct calls.
struct DirectMesh {
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtQueryFilter filter;
    explicit DirectMesh(const NavScene& s) {
        std::string error;
        int size = 0;
        unsigned char* data =
            engine::BuildNavMeshData(s.boxes, engine::NavBuildSettings{}, size, error);
        // DT_TILE_FREE_DATA hands the buffer to the mesh, which frees it along with the tile.
        mesh->init(data, size, DT_TILE_FREE_DATA);
        query->init(mesh, 2048);
    }
    ~DirectMesh() {
        // The query holds a pointer to the mesh, so it goes first.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

// Start i pairs with goal i in kTo, and the path benchmarks pick both with i % 4; the two arrays
// must stay the same length.
static const Vec3 kFrom[] = {{-18, 0, -17}, {-17, 0, 18}, {17, 0, -18}, {-1, 0, -18}};
static const Vec3 kTo[] = {{18, 0, 17}, {18, 0, -17}, {-18, 0, 17}, {1, 0, 18}};

static void BM_Nav_PathDetour(benchmark::State& state) {
    NavScene scene;
    DirectMesh d(scene);
    dtPolyRef polys[kMaxPath];
    float corners[kMaxPath * 3];
    size_t i = 0, count = 0;
    for (auto _ : state) {
        Vec3 a = kFrom[i % 4], b = kTo[i % 4];
        ++i;
        float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z}, sa[3], sb[3];
        dtPolyRef ra = 0, rb = 0;
        // findPath needs a polygon and a point on it, so both ends are first snapped to the mesh
        // within kExtents.
        d.query->findNearestPoly(pa, kExtents, &d.filter, &ra, sa);
        d.query->findNearestPoly(pb, kExtents, &d.filter, &rb, sb);
        int n = 0, nc = 0;
        // Gives only the chain of polygons; findStraightPath then pulls it tight into corner
        // points. The null arguments skip the per-corner flags and polygon refs.
        d.query->findPath(ra, rb, sa, sb, &d.filter, polys, &n, kMaxPath);
        d.query->findStraightPath(sa, sb, polys, n, corners, nullptr, nullptr, &nc, kMaxPath);
        count += static_cast<size_t>(nc);
        benchmark::DoNotOptimize(corners);
    }
    benchmark::DoNotOptimize(count);
}
BENCHMARK(BM_Nav_PathDetour)->Apply(Configure);

static void BM_Nav_CalculatePath(benchmark::State& state) {
    NavScene scene;
    engine::NavMeshPath path;
    size_t i = 0, count = 0;
    for (auto _ : state) {
        // Uses the same four pairs in the same order as the Detour loop, and one path object for
        // the whole run.
        engine::NavMesh::CalculatePath(kFrom[i % 4], kTo[i % 4], engine::NavMesh::AllAreas, path);
        ++i;
        count += path.corners.size();
        benchmark::DoNotOptimize(path.corners.data());
    }
    // Looks at the last query only, outside the timed loop.
    if (path.status != engine::NavMeshPathStatus::PathComplete) state.SkipWithError("no path");
    benchmark::DoNotOptimize(count);
}
BENCHMARK(BM_Nav_CalculatePath)->Apply(Configure);

// Agents start on the west side and cross to the east, further than a run of frames takes them.
static Vec3 AgentStart(int i) {
    // Spreads the starts along z from -17.5 for agent 0 to 17.15 for agent 99.
    return {-18, 0, -17.5f + 0.35f * static_cast<float>(i)};
}
// z runs the opposite way to the starts, so agent 0 goes from -17.5 to 17.5 and the routes cross
// in the middle.
static Vec3 AgentGoal(int i) {
    return {18, 0, 17.5f - 0.35f * static_cast<float>(i)};
}

// One iteration: kFramesPerRun frames of kAgents agents, from the same starting state.
static void BM_Nav_Agents(benchmark::State& state) {
    NavScene scene;
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        auto& go = scene.app.world().Create("Agent");
        go.transform().SetLocalPosition(AgentStart(i));
        agents.push_back(&go.Add<engine::NavMeshAgent>());
    }
    engine::NavWorld& nav = scene.app.Get<engine::NavWorld>();
    for (auto _ : state) {
        state.PauseTiming();
        // Warping back and setting the goal again undoes the previous iteration's movement, with
        // the clock stopped.
        for (int i = 0; i < kAgents; ++i) {
            agents[static_cast<size_t>(i)]->Warp(AgentStart(i));
            agents[static_cast<size_t>(i)]->SetDestination(AgentGoal(i));
        }
        state.ResumeTiming();
        // Steps the nav world directly instead of ticking the application, which keeps the rest of
        // a frame out of the timing.
        for (int f = 0; f < kFramesPerRun; ++f) nav.AfterUpdate(kFrame);
    }
    if (Vec3::Distance(agents.front()->transform().position(), AgentStart(0)) < 2)
        state.SkipWithError("agents did not move");
}
BENCHMARK(BM_Nav_Agents)->Apply(Configure);

// The Detour work of the same agents: move the corridor, look for shortcuts, find the corners,
// with the simplest steering (full speed at the next corner).
static void BM_Nav_AgentsCorridor(benchmark::State& state) {
    NavScene scene;
    DirectMesh d(scene);
    // A dtPathCorridor owns a raw buffer, so each is held by pointer and is not copied when the
    // vector grows.
    std::vector<std::unique_ptr<dtPathCorridor>> corridors;
    for (int i = 0; i < kAgents; ++i) {
        corridors.push_back(std::make_unique<dtPathCorridor>());
        corridors.back()->init(kMaxPath);
    }
    // Three floats per agent, starting at i * 3: next is the corner being steered at, ahead the
    // one after it, or the same corner when only one is left.
    std::vector<float> next(kAgents * 3), ahead(kAgents * 3);
    dtPolyRef polys[kMaxPath];
    float cv[16 * 3];
    unsigned char cf[16];
    dtPolyRef cr[16];
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kAgents; ++i) {
            Vec3 a = AgentStart(i), b = AgentGoal(i);
            float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z}, sa[3], sb[3];
            dtPolyRef ra = 0, rb = 0;
            d.query->findNearestPoly(pa, kExtents, &d.filter, &ra, sa);
            d.query->findNearestPoly(pb, kExtents, &d.filter, &rb, sb);
            int n = 0;
            d.query->findPath(ra, rb, sa, sb, &d.filter, polys, &n, kMaxPath);
            dtPathCorridor& c = *corridors[static_cast<size_t>(i)];
            // reset places the corridor at the start; setCorridor then replaces the goal and
            // polygons but leaves the position, so the order matters.
            c.reset(ra, sa);
            c.setCorridor(sb, polys, n);
            int nc = c.findCorners(cv, cf, cr, 16, d.query, &d.filter);
            for (int k = 0; k < 3; ++k) {
                next[static_cast<size_t>(i * 3 + k)] = cv[k];
                ahead[static_cast<size_t>(i * 3 + k)] = cv[(nc > 1 ? 3 : 0) + k];
            }
        }
        state.ResumeTiming();
        for (int f = 0; f < kFramesPerRun; ++f)
            for (int i = 0; i < kAgents; ++i) {
                dtPathCorridor& c = *corridors[static_cast<size_t>(i)];
                const float* p = c.getPos();
                float* nx = &next[static_cast<size_t>(i * 3)];
                float dx = nx[0] - p[0], dy = nx[1] - p[1], dz = nx[2] - p[2];
                float len = std::sqrt(dx * dx + dy * dy + dz * dz);
                // s is the fraction of the way to the corner covered in a frame: 3.5 / 60 is about
                // 0.058 m, so a corner 2 m off gives about 0.029. The length test avoids dividing
                // by zero on arrival.
                float s = len > 1e-5f ? 3.5f * kFrame / len : 0;
                float to[3] = {p[0] + dx * s, p[1] + dy * s, p[2] + dz * s};
                // Slides the move along the mesh surface and updates the polygons at the front of
                // the corridor, so the corners must be found again afterwards.
                c.movePosition(to, d.query, &d.filter);
                c.optimizePathVisibility(&ahead[static_cast<size_t>(i * 3)], 15, d.query,
                                         &d.filter);
                int nc = c.findCorners(cv, cf, cr, 16, d.query, &d.filter);
                // With no corner left, the agent keeps its earlier next and ahead points.
                if (nc == 0) continue;
                for (int k = 0; k < 3; ++k) {
                    nx[k] = cv[k];
                    ahead[static_cast<size_t>(i * 3 + k)] = cv[(nc > 1 ? 3 : 0) + k];
                }
            }
        benchmark::DoNotOptimize(next.data());
    }
}
BENCHMARK(BM_Nav_AgentsCorridor)->Apply(Configure);

// For scale: Detour's own crowd (with local avoidance) moving the same agents.
static void BM_Nav_AgentsDtCrowd(benchmark::State& state) {
    NavScene scene;
    DirectMesh d(scene);
    dtCrowd* crowd = dtAllocCrowd();
    // Room for exactly kAgents agents of radius up to 0.5; the crowd uses the mesh that d owns.
    crowd->init(kAgents, 0.5f, d.mesh);
    // Zeroed so the fields not set below, such as the filter and avoidance types, select entry 0.
    dtCrowdAgentParams p{};
    p.radius = 0.5f;
    p.height = 2;
    p.maxAcceleration = 8;
    p.maxSpeed = 3.5f;
    p.collisionQueryRange = p.radius * 12;
    // 0.5 * 30 = 15 m, the same range the corridor benchmark passes to optimizePathVisibility.
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    std::vector<int> ids;
    for (auto _ : state) {
        state.PauseTiming();
        // Frees last iteration's slots; the crowd is full at kAgents, so adding without this would
        // fail. The first iteration has none to remove.
        for (int id : ids) crowd->removeAgent(id);
        ids.clear();
        for (int i = 0; i < kAgents; ++i) {
            Vec3 a = AgentStart(i), b = AgentGoal(i);
            float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z}, sb[3];
            int id = crowd->addAgent(pa, &p);
            dtPolyRef rb = 0;
            d.query->findNearestPoly(pb, kExtents, crowd->getFilter(0), &rb, sb);
            // Only records the request. The crowd searches for the path inside update, so unlike
            // in the corridor benchmark that search is timed.
            crowd->requestMoveTarget(id, rb, sb);
            ids.push_back(id);
        }
        state.ResumeTiming();
        for (int f = 0; f < kFramesPerRun; ++f) crowd->update(kFrame, nullptr);
    }
    // Done while d is still alive, since d's destructor frees the mesh under the crowd.
    dtFreeCrowd(crowd);
}
BENCHMARK(BM_Nav_AgentsDtCrowd)->Apply(Configure);

}  // namespace bench
