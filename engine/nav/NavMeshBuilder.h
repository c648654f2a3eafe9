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

// Recast builds on one grid of cellSize x cellSize columns over the footprint of all sources;
// its memory grows with the cell count, and a grid too wide for int overflows Recast itself.
// A larger grid than this (2048 x 2048, about 410 m square at the default cell size) is refused.
constexpr long long kMaxNavGridCells = 2048LL * 2048LL;

// Why these boxes cannot be built with these settings before any memory is taken: corners not
// finite, a grid over kMaxNavGridCells, too tall for the cell height. Empty when they can.
std::string NavGridProblem(const std::vector<NavBox>& boxes, const NavBuildSettings& s);

// Runs Recast over the boxes and packs a single Detour tile. Returns dtAlloc'd data (owned by
// the caller, or by a dtNavMesh given DT_TILE_FREE_DATA), or null with `error` set.
unsigned char* BuildNavMeshData(const std::vector<NavBox>& boxes, const NavBuildSettings& s,
                                int& size, std::string& error);

}  // namespace engine
