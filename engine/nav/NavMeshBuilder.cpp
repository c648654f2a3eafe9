#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {

namespace {

struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RecastFree>;

// The faces of a box by corner index (bit 0: +x, bit 1: +y, bit 2: +z), in cyclic order, with
// the local axis (0 x, 1 y, 2 z) and side each face looks along.
struct Face {
    int c[4];
    int axis;
    float side;
};
constexpr Face kFaces[6] = {{{0, 2, 6, 4}, 0, -1}, {{1, 3, 7, 5}, 0, 1},  {{0, 1, 5, 4}, 1, -1},
                            {{2, 3, 7, 6}, 1, 1},  {{0, 1, 3, 2}, 2, -1}, {{4, 5, 7, 6}, 2, 1}};

// The world direction of a box's local axis; for a flat box (zero size along it) the cross
// product of the two other edges stands in.
Vec3 AxisDirection(const NavBox& b, int axis) {
    Vec3 e[3] = {b.corners[1] - b.corners[0], b.corners[2] - b.corners[0],
                 b.corners[4] - b.corners[0]};
    if (e[axis].sqrMagnitude() > 1e-12f) return e[axis];
    return Vec3::Cross(e[(axis + 1) % 3], e[(axis + 2) % 3]);
}

struct Vec2d {
    float x, z;
};
float Cross2(Vec2d o, Vec2d a, Vec2d b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// Counter-clockwise convex hull of the box's footprint on the ground plane.
std::vector<Vec2d> Footprint(const NavBox& b) {
    std::vector<Vec2d> p;
    for (const Vec3& c : b.corners) p.push_back({c.x, c.z});
    std::sort(p.begin(), p.end(),
              [](Vec2d a, Vec2d c) { return a.x < c.x || (a.x == c.x && a.z < c.z); });
    std::vector<Vec2d> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross2(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross2(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    h.resize(k > 1 ? k - 1 : k);
    return h;
}

// Whether the open square [x0,x1]x[z0,z1] overlaps the convex polygon (separating axes).
bool Overlaps(const std::vector<Vec2d>& hull, float x0, float z0, float x1, float z1) {
    if (hull.size() < 3) return false;
    const Vec2d sq[4] = {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
    for (size_t i = 0; i < hull.size(); ++i) {
        Vec2d a = hull[i], b = hull[(i + 1) % hull.size()];
        bool allOutside = true;
        for (const Vec2d& s : sq)
            if (Cross2(a, b, s) > 0) allOutside = false;
        if (allOutside) return false;
    }
    float minx = hull[0].x, maxx = hull[0].x, minz = hull[0].z, maxz = hull[0].z;
    for (const Vec2d& h : hull) {
        minx = std::min(minx, h.x), maxx = std::max(maxx, h.x);
        minz = std::min(minz, h.z), maxz = std::max(maxz, h.z);
    }
    return maxx > x0 && minx < x1 && maxz > z0 && minz < z1;
}

// The build bounds: the boxes' corners, a cell wider on x and z, and the vertical margins the
// rasteriser needs (see BuildNavMeshData).
void Bounds(const std::vector<NavBox>& boxes, const NavBuildSettings& s, float bmin[3],
            float bmax[3]) {
    for (int a = 0; a < 3; ++a) bmin[a] = 1e30f, bmax[a] = -1e30f;
    for (const NavBox& b : boxes)
        for (const Vec3& c : b.corners)
            for (int a = 0; a < 3; ++a) {
                bmin[a] = std::min(bmin[a], c[a]);
                bmax[a] = std::max(bmax[a], c[a]);
            }
    for (int a = 0; a < 3; a += 2) bmin[a] -= s.cellSize, bmax[a] += s.cellSize;
    // Voxel tops are rounded up to whole cells; the small lift keeps a top that lies on a cell
    // boundary (a floor at y = 0) from being rounded a whole cell up by float error.
    bmin[1] -= s.cellHeight * 0.99f;
    bmax[1] += s.cellHeight;
}

}  // namespace

std::string NavGridProblem(const std::vector<NavBox>& boxes, const NavBuildSettings& s) {
    for (const NavBox& b : boxes)
        for (const Vec3& c : b.corners)
            if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z))
                return "a source's corners are not finite numbers";
    if (boxes.empty()) return {};
    float bmin[3], bmax[3];
    Bounds(boxes, s, bmin, bmax);
    // In double: the float span of a huge box over a small cell does not fit an int.
    const double w = std::ceil((static_cast<double>(bmax[0]) - bmin[0]) / s.cellSize);
    const double h = std::ceil((static_cast<double>(bmax[2]) - bmin[2]) / s.cellSize);
    if (!std::isfinite(w) || !std::isfinite(h) || w * h > static_cast<double>(kMaxNavGridCells))
        return fmt::format(
            "the sources span {:.0f} x {:.0f} m, a grid of {:.0f} x {:.0f} cells of {} m; the "
            "limit "
            "is {} cells (make the sources smaller or cellSize larger)",
            static_cast<double>(bmax[0]) - bmin[0], static_cast<double>(bmax[2]) - bmin[2], w, h,
            s.cellSize, kMaxNavGridCells);
    if ((bmax[1] - bmin[1]) / s.cellHeight >= RC_SPAN_MAX_HEIGHT)
        return "the sources are too tall for the cell height";
    return {};
}

unsigned char* BuildNavMeshData(const std::vector<NavBox>& boxes, const NavBuildSettings& s,
                                int& size, std::string& error) {
    size = 0;
    const float cs = s.cellSize, ch = s.cellHeight;
    const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
    const int walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / ch));
    const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));
    const int maxEdgeLen = static_cast<int>(12.f / cs);
    // Isolated specks under about 2 square metres are dropped, as small regions usually are
    // table tops and ledges nobody walks to.
    const int minRegionArea = std::max(1, static_cast<int>(2.f / (cs * cs)));
    const int mergeRegionArea = 400;
    const int vertsPerPoly = 6;

    // Triangles of the walkable boxes; obstacles become solid columns further down.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    if (error = NavGridProblem(boxes, s); !error.empty()) return nullptr;
    for (const NavBox& b : boxes) {
        if (!b.walkable) continue;
        int base = static_cast<int>(verts.size() / 3);
        for (const Vec3& c : b.corners) verts.insert(verts.end(), {c.x, c.y, c.z});
        for (const Face& f : kFaces) {
            Vec3 out = AxisDirection(b, f.axis) * f.side;
            for (int t = 0; t < 2; ++t) {
                int i0 = f.c[0], i1 = f.c[1 + t], i2 = f.c[2 + t];
                Vec3 n = Vec3::Cross(b.corners[i1] - b.corners[i0], b.corners[i2] - b.corners[i0]);
                // Recast takes the normal's direction from the winding: outward faces up on top.
                if (Vec3::Dot(n, out) < 0) std::swap(i1, i2);
                tris.insert(tris.end(), {base + i0, base + i1, base + i2});
                // Recast's area 0 means unwalkable, so area N is stored as N + 1.
                areas.push_back(static_cast<unsigned char>(b.area + 1));
            }
        }
    }
    if (tris.empty()) {
        error = "no source is walkable";
        return nullptr;
    }
    float bmin[3], bmax[3];
    Bounds(boxes, s, bmin, bmax);

    rcContext ctx(false);
    int w = 0, h = 0;
    rcCalcGridSize(bmin, bmax, cs, &w, &h);
    RcPtr<rcHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, w, h, bmin, bmax, cs, ch)) {
        error = "out of memory for the height field";
        return nullptr;
    }
    const int nverts = static_cast<int>(verts.size() / 3), ntris = static_cast<int>(areas.size());
    rcClearUnwalkableTriangles(&ctx, s.agentMaxSlope, verts.data(), nverts, tris.data(), ntris,
                               areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *hf,
                              walkableClimb)) {
        error = "rasterising the walkable boxes failed";
        return nullptr;
    }

    // Obstacles go in last as solid unwalkable columns: a span merged with one of them keeps
    // the obstacle's top and stays unwalkable (merge threshold 0), so the floor is carved out.
    const float ich = 1.f / ch;
    const float by = bmax[1] - bmin[1];
    for (const NavBox& b : boxes) {
        if (b.walkable) continue;
        std::vector<Vec2d> hull = Footprint(b);
        float ylo = 1e30f, yhi = -1e30f, xlo = 1e30f, xhi = -1e30f, zlo = 1e30f, zhi = -1e30f;
        for (const Vec3& c : b.corners) {
            ylo = std::min(ylo, c.y), yhi = std::max(yhi, c.y);
            xlo = std::min(xlo, c.x), xhi = std::max(xhi, c.x);
            zlo = std::min(zlo, c.z), zhi = std::max(zhi, c.z);
        }
        float smin = std::max(0.f, ylo - bmin[1]), smax = std::min(by, yhi - bmin[1]);
        auto ismin = static_cast<unsigned short>(
            std::clamp(static_cast<int>(std::floor(smin * ich)), 0, RC_SPAN_MAX_HEIGHT));
        auto ismax = static_cast<unsigned short>(std::clamp(static_cast<int>(std::ceil(smax * ich)),
                                                            static_cast<int>(ismin) + 1,
                                                            RC_SPAN_MAX_HEIGHT));
        int x0 = std::max(0, static_cast<int>(std::floor((xlo - bmin[0]) / cs)));
        int x1 = std::min(w - 1, static_cast<int>(std::floor((xhi - bmin[0]) / cs)));
        int z0 = std::max(0, static_cast<int>(std::floor((zlo - bmin[2]) / cs)));
        int z1 = std::min(h - 1, static_cast<int>(std::floor((zhi - bmin[2]) / cs)));
        // A cell that only touches the obstacle's outline stays free.
        const float eps = cs * 1e-3f;
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                float cx0 = bmin[0] + x * cs, cz0 = bmin[2] + z * cs;
                if (!Overlaps(hull, cx0 + eps, cz0 + eps, cx0 + cs - eps, cz0 + cs - eps)) continue;
                if (!rcAddSpan(&ctx, *hf, x, z, ismin, ismax, RC_NULL_AREA, 0)) {
                    error = "out of memory for obstacle spans";
                    return nullptr;
                }
            }
    }

    rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *hf);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *hf, *chf)) {
        error = "building the compact height field failed";
        return nullptr;
    }
    hf.reset();
    if (!rcErodeWalkableArea(&ctx, walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, minRegionArea, mergeRegionArea)) {
        error = "building the walkable regions failed";
        return nullptr;
    }
    RcPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, 1.3f, maxEdgeLen, *cset)) {
        error = "building the contours failed";
        return nullptr;
    }
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, vertsPerPoly, *pmesh)) {
        error = "building the polygons failed";
        return nullptr;
    }
    if (pmesh->npolys == 0) {
        error = "no walkable area is left for the agent size";
        return nullptr;
    }
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cs * 6.f, ch, *dmesh)) {
        error = "building the detail mesh failed";
        return nullptr;
    }
    if (pmesh->nverts >= 0xffff) {
        error = "too many vertices for one tile";
        return nullptr;
    }
    for (int i = 0; i < pmesh->npolys; ++i) {
        int area = pmesh->areas[i] - 1;
        pmesh->areas[i] = static_cast<unsigned char>(area);
        pmesh->flags[i] = static_cast<unsigned short>(1u << area);
    }

    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cs;
    p.ch = ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        error = "packing the Detour tile failed";
        return nullptr;
    }
    return data;
}

}  // namespace engine
