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
// `file` names its geometry, a .gltf or .glb file in content/meshes, which only the window
// reads; headless a mesh is its name and bounds.
class Mesh : public Asset {
  public:
    Vec3 size{1, 1, 1};  // bounding box
    int vertexCount = 0;
    bool primitive = false;
    std::string file;
};

// The mesh an object's renderer draws.
class MeshFilter : public Component {
  public:
    Ref<Mesh> mesh;
    Mesh* sharedMesh() const { return mesh.get(); }
    static void Describe(ClassBuilder<MeshFilter>& c);
};

}  // namespace engine
