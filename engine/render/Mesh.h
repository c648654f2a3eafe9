#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Asset.h"

namespace engine {

template <class T>
class ClassBuilder;

// A mesh asset (assets.json section "meshes"): its size for the front end. The built-in
// primitives "Cube", "Sphere", "Capsule", "Cylinder", "Plane" and "Quad" are always there.
class Mesh : public Asset {
  public:
    Vec3 size{1, 1, 1};  // bounding box
    int vertexCount = 0;
    bool primitive = false;
};

// The mesh an object's renderer draws.
class MeshFilter : public Component {
  public:
    Ref<Mesh> mesh;
    Mesh* sharedMesh() const { return mesh.get(); }
    static void Describe(ClassBuilder<MeshFilter>& c);
};

}  // namespace engine
