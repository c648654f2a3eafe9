/*
 * Owns the scene's single Detour mesh and the query object that searches it, and drives the agents
 * on it. A loaded scene triggers BuildForScene, which reads the settings JSON and hands it to
 * Build; that turns the sources into boxes, has them packed into a tile and then places the
 * registered agents. From there AfterUpdate steps the agents, while path, ray and sample queries
 * read the same mesh. Doorways alter only polygon flags, so opening or closing one needs no
 * rebuild.
 */
#include "engine/nav/NavWorld.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavDetour.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {
// Caps both the polygons in a path and its corners. A route needing more polygons is cut off
// before the destination, so CalculatePath reports it as partial.
constexpr int kMaxPath = 256;
// Size of the search's node pool; a search that exhausts it ends at the best polygon found so far.
constexpr int kMaxNodes = 2048;

// Corners go through the transform one by one, so rotation and scale are carried into world space.
// With size (2, 4, 6), corner 5 (bits 1 and 4 set) is center + (1, -2, 3) before the transform.
NavBox BoxOf(const NavMeshSource& src) {
    NavBox b;
    const Transform& t = src.transform();
    Vec3 half = src.size * 0.5f;
    for (int i = 0; i < 8; ++i)
        b.corners[i] = t.TransformPoint(src.center + Vec3((i & 1) ? half.x : -half.x,
                                                          (i & 2) ? half.y : -half.y,
                                                          (i & 4) ? half.z : -half.z));
    b.walkable = src.walkable;
    b.area = src.area;
    return b;
}
}  // namespace

// Applies the builder's own precheck to the same boxes Build would make, without touching the
// current mesh. An empty string means no problem was found; area numbers are not looked at here.
std::string NavWorld::CheckSources(const std::vector<NavMeshSource*>& sources,
                                   const NavBuildSettings& settings) {
    std::vector<NavBox> boxes;
    for (const NavMeshSource* src : sources) boxes.push_back(BoxOf(*src));
    return NavGridProblem(boxes, settings);
}

NavBuildSettings NavBuildSettings::FromSceneSettings(const std::string& settingsJson) {
    NavBuildSettings s;
    if (settingsJson.empty()) return s;
    // With exceptions turned off, malformed JSON comes back as a discarded value and quietly
    // yields the defaults.
    nlohmann::json j = nlohmann::json::parse(settingsJson, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("navMesh")) return s;
    const nlohmann::json& nav = j["navMesh"];
    if (!nav.is_object()) {
        Log::Error("Scene settings: \"navMesh\" must be an object");
        return s;
    }
    struct Key {
        const char* name;
        float NavBuildSettings::*field;
        float lo, hi;  // allowed range (lo exclusive when positive is required)
        bool positive;
    };
    static const Key keys[] = {{"agentRadius", &NavBuildSettings::agentRadius, 0, 100, false},
                               {"agentHeight", &NavBuildSettings::agentHeight, 0, 100, true},
                               {"agentMaxClimb", &NavBuildSettings::agentMaxClimb, 0, 100, false},
                               {"agentMaxSlope", &NavBuildSettings::agentMaxSlope, 0, 90, false},
                               {"cellSize", &NavBuildSettings::cellSize, 0, 100, true},
                               {"cellHeight", &NavBuildSettings::cellHeight, 0, 100, true}};
    // Each key stands alone: a bad one is logged and keeps its default while the others still
    // apply.
    for (auto it = nav.begin(); it != nav.end(); ++it) {
        const Key* k = nullptr;
        for (const Key& c : keys)
            if (it.key() == c.name) k = &c;
        if (!k) {
            Log::Error("Scene settings: unknown navMesh key \"" + it.key() + "\"");
            continue;
        }
        if (!it->is_number()) {
            Log::Error(std::string("Scene settings: navMesh.") + k->name + " must be a number");
            continue;
        }
        float v = it->get<float>();
        // Both limits are inclusive, except that `positive` also rules out 0. So agentRadius 0 is
        // accepted, but cellSize 0 is refused, since the builder divides by it.
        if (!std::isfinite(v) || v < k->lo || v > k->hi || (k->positive && v <= 0)) {
            Log::Error(std::string("Scene settings: navMesh.") + k->name + " is out of range");
            continue;
        }
        s.*(k->field) = v;
    }
    return s;
}

// The query goes first because it refers to the mesh. Nulling both pointers leaves a repeated call
// nothing to free.
void NavWorld::Detour::Free() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    query = nullptr;
    mesh = nullptr;
}

bool NavWorld::Detour::Nearest(Vec3 p, const dtQueryFilter& filter, dtPolyRef& ref,
                               Vec3& nearest) const {
    if (!ready()) return false;
    float c[3], out[3];
    ToDt(p, c);
    ref = 0;
    // Detour reports success even when no polygon lies within the extents, leaving ref at 0, so
    // both are tested. `nearest` is written only on success.
    if (dtStatusFailed(query->findNearestPoly(c, extents, &filter, &ref, out)) || !ref)
        return false;
    nearest = FromDt(out);
    return true;
}

// Keeps x and z and takes the surface height when the point is over the polygon; otherwise falls
// back to the closest point on the polygon, and to `p` itself if that fails too.
Vec3 NavWorld::Detour::OnPoly(dtPolyRef ref, Vec3 p) const {
    float c[3], h = p.y;
    ToDt(p, c);
    if (dtStatusSucceed(query->getPolyHeight(ref, c, &h))) return {p.x, h, p.z};
    float out[3];
    if (dtStatusSucceed(query->closestPointOnPoly(ref, c, out, nullptr))) return FromDt(out);
    return p;
}

int NavWorld::Detour::AreaOf(dtPolyRef ref) const {
    unsigned char area = 0;
    if (dtStatusFailed(mesh->getPolyArea(ref, &area))) return 0;
    return area;
}

NavWorld::NavWorld()
    : app_(&Runtime::Current()),
      detour_(std::make_unique<Detour>()),
      alive_(std::make_shared<NavWorld*>(this)) {
    // The handler stays in SceneManager's list after this object is gone. It holds only a weak
    // pointer, which no longer locks once the destructor resets alive_, so a later scene load does
    // nothing.
    std::weak_ptr<NavWorld*> self = alive_;
    app_->Get<SceneManager>().sceneLoaded.push_back([self](const SceneInfo&) {
        if (auto p = self.lock()) (*p)->BuildForScene();
    });
}

NavWorld::~NavWorld() {
    alive_.reset();
    // Agents can outlive the nav world, so their back pointers are cleared here.
    for (NavMeshAgent* a : agents_) {
        a->Unplace(true);
        a->nav_ = nullptr;
    }
}

bool NavWorld::hasNavMesh() const {
    return detour_->ready();
}

int NavWorld::polygonCount() const {
    if (!detour_->ready()) return 0;
    const dtNavMesh* m = detour_->mesh;
    int n = 0;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

// Agents are unplaced while the mesh still exists. They remain in agents_, which is how the next
// successful Build finds them again.
void NavWorld::Clear() {
    for (NavMeshAgent* a : agents_) a->Unplace(false);
    detour_->Free();
}

// Same order as Clear, but passes true to Unplace, as the destructor does.
void NavWorld::BeforeSceneSwitch() {
    for (NavMeshAgent* a : agents_) a->Unplace(true);
    detour_->Free();
}

bool NavWorld::BuildForScene() {
    return Build(NavBuildSettings::FromSceneSettings(app_->Get<SceneManager>().settings()));
}

// The old mesh is dropped first, so any failure leaves the world without one. Having no sources
// returns false without logging an error.
bool NavWorld::Build(const NavBuildSettings& settings) {
    Clear();
    settings_ = settings;
    std::vector<NavBox> boxes;
    for (NavMeshSource* src : app_->world().FindObjectsOfType<NavMeshSource>()) {
        NavBox b = BoxOf(*src);
        // The builder stores an area as bit 1 << area in 16-bit polygon flags; area 16 would be
        // cut to 0, a polygon no filter accepts.
        if (b.area < 0 || b.area >= NavMesh::kMaxAreas) {
            Log::Error("NavMeshSource on '" + src->gameObject().Path() + "': area " +
                       std::to_string(b.area) + " is outside 0.." +
                       std::to_string(NavMesh::kMaxAreas - 1) + "; area 0 is used");
            b.area = 0;
        }
        boxes.push_back(b);
    }
    if (boxes.empty()) return false;

    std::string error;
    int size = 0;
    unsigned char* data = BuildNavMeshData(boxes, settings_, size, error);
    if (!data) {
        Log::Error("The nav mesh couldn't be built: " + error);
        return false;
    }
    Detour& d = *detour_;
    d.mesh = dtAllocNavMesh();
    // Once the tile is added, DT_TILE_FREE_DATA makes the mesh the owner of `data`. If no mesh
    // could be allocated, the buffer is still ours to free.
    if (!d.mesh || dtStatusFailed(d.mesh->init(data, size, DT_TILE_FREE_DATA))) {
        if (d.mesh)
            dtFreeNavMesh(d.mesh);
        else
            dtFree(data);
        d.mesh = nullptr;
        Log::Error("The nav mesh couldn't be built: Detour refused the tile");
        return false;
    }
    d.query = dtAllocNavMeshQuery();
    if (!d.query || dtStatusFailed(d.query->init(d.mesh, kMaxNodes))) {
        d.Free();
        Log::Error("The nav mesh couldn't be built: out of memory for queries");
        return false;
    }
    // Points count as on the mesh within two agent radii sideways (an agent's centre by a wall
    // is that far from the eroded edge) and an agent height up or down.
    float side = std::max(2.f * settings_.agentRadius, 2.f * settings_.cellSize);
    // These are half sizes, reaching this far each way. The cell-size floor keeps the box from
    // vanishing: agentRadius 0 with cellSize 0.2 gives max(0, 0.4) = 0.4.
    d.extents[0] = d.extents[2] = side;
    d.extents[1] = std::max(settings_.agentHeight, 2.f * settings_.cellHeight);
    d.optimizeRange = std::max(30.f * settings_.agentRadius, 30.f * settings_.cellSize);
    // Raised only for a usable mesh, and what tells a NavMeshDoorway to apply its state again.
    // Agents are placed last, when the query, extents and version are all set.
    ++meshVersion_;
    for (NavMeshAgent* a : agents_) a->Place();
    return true;
}

// Returns how many polygons changed; 0 when there is no mesh or the doorway is already in that
// state.
int NavWorld::SetDoorway(const Transform& frame, Vec3 center, Vec3 size, bool closed) {
    Detour& d = *detour_;
    if (!d.ready()) return 0;
    const Vec3 half = size * 0.5f;
    int changed = 0;
    const dtNavMesh* cm = d.mesh;
    for (int i = 0; i < cm->getMaxTiles(); ++i) {
        const dtMeshTile* t = cm->getTile(i);
        if (!t || !t->header) continue;
        const dtPolyRef base = cm->getPolyRefBase(t);
        for (int j = 0; j < t->header->polyCount; ++j) {
            const dtPoly& p = t->polys[j];
            if (p.getType() != DT_POLYTYPE_GROUND || p.vertCount == 0) continue;
            Vec3 c;
            for (int k = 0; k < p.vertCount; ++k) c += FromDt(&t->verts[p.verts[k] * 3]);
            // The average of the vertices is the centre, taken into the doorway's space. Only this
            // point counts, so a large polygon that crosses the doorway but is centred outside it
            // is left alone.
            c = frame.InverseTransformPoint(c * (1.f / static_cast<float>(p.vertCount))) - center;
            if (std::fabs(c.x) > half.x || std::fabs(c.y) > half.y || std::fabs(c.z) > half.z)
                continue;
            // A polygon with no flags fails every filter. Its area is stored separately and
            // survives closing, so reopening can rebuild the flag the builder gave it: area 3
            // gives 8.
            const unsigned short flags =
                closed ? 0 : static_cast<unsigned short>(1u << p.getArea());
            // The tile's base reference has its polygon index bits at zero, so OR-ing in the index
            // names the polygon.
            const dtPolyRef ref = base | static_cast<dtPolyRef>(j);
            unsigned short now = 0;
            d.mesh->getPolyFlags(ref, &now);
            if (now == flags) continue;
            d.mesh->setPolyFlags(ref, flags);
            ++changed;
        }
    }
    // Agents replan after the whole loop, so none plans through a half-shut doorway, and not at
    // all when nothing changed.
    if (changed)
        for (NavMeshAgent* a : agents_)
            if (a->live()) a->Replan();
    return changed;
}

void NavWorld::AddAgent(NavMeshAgent* a) {
    // A second entry would step the agent twice per frame.
    if (std::find(agents_.begin(), agents_.end(), a) == agents_.end()) agents_.push_back(a);
}

void NavWorld::RemoveAgent(NavMeshAgent* a) {
    std::erase(agents_, a);
}

void NavWorld::AfterUpdate(double dt) {
    if (!detour_->ready()) return;
    for (NavMeshAgent* a : agents_)
        if (a->live()) a->Step(static_cast<float>(dt));
}

bool NavWorld::CalculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path) {
    path.corners.clear();
    path.status = NavMeshPathStatus::PathInvalid;
    Detour& d = *detour_;
    if (!d.ready()) return false;
    dtQueryFilter filter = MakeFilter(areaMask);
    dtPolyRef startRef = 0, endRef = 0;
    Vec3 start, end;
    // Both ends are snapped to the mesh within the extents set by Build. On failure the path stays
    // empty and invalid.
    if (!d.Nearest(from, filter, startRef, start) || !d.Nearest(to, filter, endRef, end))
        return false;
    float s[3], e[3];
    ToDt(start, s);
    ToDt(end, e);
    dtPolyRef polys[kMaxPath];
    int n = 0;
    dtStatus st = d.query->findPath(startRef, endRef, s, e, &filter, polys, &n, kMaxPath);
    if (dtStatusFailed(st) || n == 0) return false;
    // Stopping short of the end polygon counts as partial. The end point is then pulled onto the
    // last polygon reached, so the corners stay inside the corridor.
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[n - 1] != endRef;
    if (partial) d.query->closestPointOnPoly(polys[n - 1], e, e, nullptr);
    float corners[kMaxPath * 3];
    int count = 0;
    if (dtStatusFailed(
            d.query->findStraightPath(s, e, polys, n, corners, nullptr, nullptr, &count, kMaxPath)))
        return false;
    path.corners.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) path.corners.push_back(FromDt(corners + 3 * i));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// Returns true when the way is blocked, which includes having no mesh or starting off it; false
// means the whole line can be walked.
bool NavWorld::Raycast(Vec3 from, Vec3 to, NavMeshHit& hit, int areaMask) {
    hit = {};
    hit.position = from;
    hit.hit = true;  // off the mesh nothing can be walked
    Detour& d = *detour_;
    if (!d.ready()) return true;
    dtQueryFilter filter = MakeFilter(areaMask);
    dtPolyRef startRef = 0;
    Vec3 start;
    if (!d.Nearest(from, filter, startRef, start)) return true;
    float s[3], e[3], t = 0, normal[3] = {0, 0, 0};
    ToDt(start, s);
    ToDt(to, e);
    dtPolyRef polys[kMaxPath];
    int n = 0;
    if (dtStatusFailed(
            d.query->raycast(startRef, s, e, &filter, &t, normal, polys, &n, kMaxPath)) ||
        n == 0) {
        hit.position = start;
        return true;
    }
    // Detour gives the hit as a fraction of the line, and a huge value when the end is reached.
    // From x = 0 to x = 10, t = 0.25 stops at 2.5.
    bool blocked = t <= 1.f;
    Vec3 p = blocked ? start + (to - start) * t : to;
    // The ray ignores height, so the point is put back on the surface of the last polygon crossed.
    // The distance below is measured from the snapped start, not from `from`.
    hit.position = d.OnPoly(polys[n - 1], p);
    hit.normal = blocked ? FromDt(normal) : Vec3{};
    hit.distance = Vec3::Distance(start, hit.position);
    hit.mask = 1 << d.AreaOf(polys[n - 1]);
    hit.hit = blocked;
    return blocked;
}

bool NavWorld::SamplePosition(Vec3 position, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = {};
    Detour& d = *detour_;
    // Written as a negation so that NaN is refused along with negative distances.
    if (!d.ready() || !(maxDistance >= 0)) return false;
    dtQueryFilter filter = MakeFilter(areaMask);
    float c[3], out[3], ext[3] = {maxDistance, maxDistance, maxDistance};
    ToDt(position, c);
    dtPolyRef ref = 0;
    if (dtStatusFailed(d.query->findNearestPoly(c, ext, &filter, &ref, out)) || !ref) return false;
    Vec3 p = FromDt(out);
    float dist = Vec3::Distance(p, position);
    // The search volume is a box, so its corners reach beyond the radius: with maxDistance 2, a
    // point at offset (2, 0, 2) is about 2.83 away and is rejected.
    if (dist > maxDistance) return false;
    hit.position = p;
    hit.normal = Vec3::up();
    hit.distance = dist;
    hit.mask = 1 << d.AreaOf(ref);
    hit.hit = true;
    return true;
}

}  // namespace engine
