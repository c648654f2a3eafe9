#pragma once
// Detour types for the nav folder's own sources; not part of the engine's public headers.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include "engine/core/Math.h"
#include "engine/nav/NavWorld.h"

namespace engine {

inline void ToDt(Vec3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
inline Vec3 FromDt(const float* v) {
    return {v[0], v[1], v[2]};
}

// Polygons carry flag bit `area`, so an area mask is the filter's include set.
inline dtQueryFilter MakeFilter(int areaMask) {
    dtQueryFilter f;
    f.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xFFFFu));
    f.setExcludeFlags(0);
    return f;
}

struct NavWorld::Detour {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    float extents[3] = {1, 2, 1};  // how far from the mesh a point may be to be mapped onto it
    float optimizeRange = 15;      // how far ahead agents look for path shortcuts

    Detour() = default;
    Detour(const Detour&) = delete;
    Detour& operator=(const Detour&) = delete;
    ~Detour() { Free(); }
    void Free();
    bool ready() const { return mesh && query; }
    // The nearest polygon to `p` within the extents.
    bool Nearest(Vec3 p, const dtQueryFilter& filter, dtPolyRef& ref, Vec3& nearest) const;
    // Height of the mesh at `p` on polygon `ref` (p itself when it is off that polygon).
    Vec3 OnPoly(dtPolyRef ref, Vec3 p) const;
    int AreaOf(dtPolyRef ref) const;
};

}  // namespace engine
