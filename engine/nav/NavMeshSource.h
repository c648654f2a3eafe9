#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
class ClassBuilder;

// A box of walkable geometry (or, with walkable=false, an obstacle carved out of the nav mesh),
// placed by its object's transform. Read when the nav mesh is built (scene load, NavWorld::Build).
class NavMeshSource : public Component {
  public:
    Vec3 size = Vec3::one();
    Vec3 center;
    bool walkable = true;
    int area = 0;  // 0..15, see NavMesh::AllAreas

    // Makes sure the nav world exists so it hears the scene-loaded notification.
    void Awake();
    static void Describe(ClassBuilder<NavMeshSource>& c);
};

}  // namespace engine
