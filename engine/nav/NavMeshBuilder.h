#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavWorld.h"

namespace engine {

// One NavMeshSource in world space: corners indexed by bits (1: +x, 2: +y, 4: +z).
struct NavBox {
    Vec3 corners[8];
    bool walkable = true;
    int area = 0;
};

// Runs Recast over the boxes and packs a single Detour tile. Returns dtAlloc'd data (owned by
// the caller, or by a dtNavMesh given DT_TILE_FREE_DATA), or null with `error` set.
unsigned char* BuildNavMeshData(const std::vector<NavBox>& boxes, const NavBuildSettings& s,
                                int& size, std::string& error);

}  // namespace engine
