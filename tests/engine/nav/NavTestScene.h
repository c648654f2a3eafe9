#pragma once
// Nav meshes built from boxes in code, for the nav tests.
#include <cmath>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavWorld.h"
#include "support/TestWorld.h"

namespace navtest {

using engine::Vec3;

inline engine::NavMeshSource& Box(test::TestWorld& w, Vec3 center, Vec3 size, bool walkable = true,
                                  int area = 0) {
    auto& go = w.Create(walkable ? "Floor" : "Obstacle");
    go.transform().SetLocalPosition(center);
    auto& s = go.Add<engine::NavMeshSource>();
    s.size = size;
    s.walkable = walkable;
    s.area = area;
    return s;
}

// A floor over [x0,x1] x [z0,z1] whose top is at y = 0.
inline engine::NavMeshSource& Floor(test::TestWorld& w, float x0, float x1, float z0, float z1) {
    return Box(w, {(x0 + x1) / 2, -0.5f, (z0 + z1) / 2}, {x1 - x0, 1, z1 - z0});
}

// A 2 m tall obstacle standing on the floor over [x0,x1] x [z0,z1].
inline engine::NavMeshSource& Wall(test::TestWorld& w, float x0, float x1, float z0, float z1) {
    return Box(w, {(x0 + x1) / 2, 1, (z0 + z1) / 2}, {x1 - x0, 2, z1 - z0}, false);
}

inline engine::NavMeshAgent& Agent(test::TestWorld& w, Vec3 at) {
    auto& go = w.Create("Agent");
    go.transform().SetLocalPosition(at);
    return go.Add<engine::NavMeshAgent>();
}

inline float Flat(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Whether the straight segment a-b passes through the rectangle [x0,x1] x [z0,z1].
inline bool Crosses(Vec3 a, Vec3 b, float x0, float x1, float z0, float z1) {
    for (int i = 0; i <= 400; ++i) {
        Vec3 p = Vec3::Lerp(a, b, i / 400.f);
        if (p.x > x0 && p.x < x1 && p.z > z0 && p.z < z1) return true;
    }
    return false;
}

}  // namespace navtest
