#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

namespace engine {

template <class T>
class ClassBuilder;
class NavWorld;

// Walks its object over the nav mesh toward a destination. Paths are found at once (never
// pending); the agent steers along the path corridor with the given speed and acceleration,
// brakes to stop at `stoppingDistance` from the end, and is moved each frame right after
// Update, by game time.
class NavMeshAgent : public Behaviour {
  public:
    float speed = 3.5f;
    float angularSpeed = 120;  // degrees per second
    float acceleration = 8;
    float stoppingDistance = 0;
    bool autoBraking = true;
    // Kept for scenes; clearance comes from the mesh, built for the scene's navMesh agent size.
    float radius = 0.5f;
    float height = 2;
    float baseOffset = 0;  // the transform sits this far above the mesh
    bool updatePosition = true;
    bool updateRotation = true;
    bool isStopped = false;
    int areaMask = NavMesh::AllAreas;

    NavMeshAgent();
    ~NavMeshAgent() override;

    // False (status invalid) when the agent or the destination is not on the mesh. A request
    // made before the mesh exists (Awake at scene load) is served once it has been built.
    bool SetDestination(Vec3 target);
    // The end of the current path (on the mesh), or the last requested destination.
    Vec3 destination() const;
    void ResetPath();
    // Places the agent at the nearest mesh point to `position`; clears the path.
    bool Warp(Vec3 position);
    // A relative move that slides along the mesh edges instead of leaving the mesh.
    void Move(Vec3 offset);

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    float remainingDistance() const;  // along the path; 0 without one
    NavMeshPathStatus pathStatus() const;
    // False once the agent is within its stopping distance of the path's end (arrived).
    bool hasPath() const;
    bool pathPending() const { return false; }
    Vec3 nextPosition() const;    // the simulated position (with baseOffset)
    Vec3 steeringTarget() const;  // the next corner of the path
    bool isOnNavMesh() const;

    void OnEnable();
    void OnDisable();
    static void Describe(ClassBuilder<NavMeshAgent>& c);

  private:
    friend class NavWorld;
    struct State;
    std::unique_ptr<State> st_;
    NavWorld* nav_ = nullptr;

    void Place();               // onto the current mesh, from the transform
    void Unplace(bool forget);  // the mesh went away
    void Step(float dt);
    bool Repath();
    void Replan();  // the mesh's doorways changed: a path being followed is found again
    void UpdateCorners();
    void SyncFilter();
    void FollowTransform();  // game code moved the transform: carry the agent along
    void WriteTransform();
};

}  // namespace engine
