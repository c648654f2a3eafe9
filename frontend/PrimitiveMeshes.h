#pragma once
// Vertex data of the built-in primitive meshes, generated once, in the engine's object space
// (left handed, +z forward), with the primitives' usual sizes.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace frontend {

constexpr int kFloatsPerVertex = 8;

struct MeshData {
    std::vector<float> vertices;  // x y z nx ny nz u v per vertex
    std::vector<uint16_t> indices;
    engine::Vec3 Min() const;
    engine::Vec3 Max() const;
};

// "Cube", "Sphere", "Capsule", "Cylinder", "Plane" or "Quad"; any other name is a unit box
// (asset meshes draw as their bounding box until their geometry is loaded).
MeshData BuildPrimitive(std::string_view name);

}  // namespace frontend
