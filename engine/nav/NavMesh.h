#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// The result of a path query: corners from the start to the (reached) end, on the mesh.
struct NavMeshPath {
    std::vector<Vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() { corners.clear(); }
};

struct NavMeshHit {
    Vec3 position;
    Vec3 normal;
    float distance = 0;
    int mask = 0;      // the area bit of the polygon at `position`
    bool hit = false;  // a raycast was blocked / a sample found the mesh
};

// Queries on the running scene's nav mesh. Without a nav mesh every query fails.
class NavMesh {
  public:
    static constexpr int AllAreas = -1;
    // Areas are 0..15; an area mask has bit `area` set for every area a query may cross.
    static constexpr int kMaxAreas = 16;

    // True with a complete or partial path; false (status invalid, no corners) when either end
    // is not near the mesh.
    static bool CalculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path);
    // True when the straight walk along the mesh from `from` to `to` is blocked (a mesh edge).
    static bool Raycast(Vec3 from, Vec3 to, NavMeshHit& hit, int areaMask);
    // The nearest point on the mesh within `maxDistance`.
    static bool SamplePosition(Vec3 position, NavMeshHit& hit, float maxDistance, int areaMask);
};

}  // namespace engine
