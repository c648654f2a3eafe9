#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class ClassBuilder;
class GameObject;

// A doorway in the nav mesh that a door leaf can close. The box (`size` about `center`, in this
// object's space) is the doorway; while the `blocker` object (the door leaf) is active and its
// position lies inside the box, the mesh polygons whose centre lies in the box are shut to every
// agent and every path query, and agents heading through are routed anew; when the leaf swings
// out of the box they open again and the agents re-plan. The doorway's floor should be a
// NavMeshSource of its own (an area of its own, a little above the floor), so that its polygons
// are the doorway's alone.
class NavMeshDoorway : public Behaviour {
  public:
    Vec3 size{1, 2, 1};
    Vec3 center;
    Ref<GameObject> blocker;

    void Update();
    void OnDisable();

    // The blocker stands in the doorway now (what the next Update applies).
    bool closedNow() const;
    // What the nav mesh was last told.
    bool blocked() const { return applied_; }

    static void Describe(ClassBuilder<NavMeshDoorway>& c);

  private:
    void Apply(bool blocked);
    bool applied_ = false;
    int version_ = -1;  // the mesh the state was applied to
};

}  // namespace engine
