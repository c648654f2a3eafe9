#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class Runtime;
class NavMeshAgent;
class NavMeshSource;
class Transform;

// Recast build parameters, from the "navMesh" object of a scene file's "settings".
struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45;  // degrees
    float cellSize = 0.2f;
    float cellHeight = 0.1f;

    // Absent keys keep their defaults; a bad value is logged and the default kept.
    static NavBuildSettings FromSceneSettings(const std::string& settingsJson);
    bool operator==(const NavBuildSettings&) const = default;
};

// The navigation scene of an Application: the nav mesh of the running scene and its agents.
// Built from the NavMeshSource boxes when a scene has been woken; cleared before a switch.
class NavWorld : public WorldSystem {
  public:
    // Binds to the current Application (its world and scene notifications).
    NavWorld();
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    // Builds from the NavMeshSource components of the world. True when a mesh was made; a world
    // without sources has no mesh. Registered agents are placed on the new mesh.
    bool Build(const NavBuildSettings& settings);
    // What keeps these sources from being built with these settings: a grid over
    // kMaxNavGridCells, corners that are not finite, too tall a stack (NavGridProblem). Empty
    // when they can be built. `check` asks it of every scene before the scene ever runs.
    static std::string CheckSources(const std::vector<NavMeshSource*>& sources,
                                    const NavBuildSettings& settings);
    // Builds with the running scene's settings (what a scene load does).
    bool BuildForScene();
    void Clear();
    bool hasNavMesh() const;
    const NavBuildSettings& settings() const { return settings_; }
    int polygonCount() const;

    bool CalculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path);
    bool Raycast(Vec3 from, Vec3 to, NavMeshHit& hit, int areaMask);
    bool SamplePosition(Vec3 position, NavMeshHit& hit, float maxDistance, int areaMask);

    // Shuts (or opens again) the polygons whose centre lies in the box `size` about `center` in
    // `frame`'s space, for every filter; agents that want a destination re-plan. Returns the
    // number of polygons changed. A new mesh starts with every doorway open.
    int SetDoorway(const Transform& frame, Vec3 center, Vec3 size, bool closed);
    // Counts the meshes built, so doorways know when to apply themselves again.
    int meshVersion() const { return meshVersion_; }

    void AddAgent(NavMeshAgent* a);
    void RemoveAgent(NavMeshAgent* a);
    const std::vector<NavMeshAgent*>& agents() const { return agents_; }

    void AfterUpdate(double dt);
    void BeforeSceneSwitch() override;

  private:
    friend class NavMeshAgent;
    struct Detour;  // the Detour mesh and query, shared with the agents
    Detour& detour() { return *detour_; }

    Runtime* app_;
    NavBuildSettings settings_;
    int meshVersion_ = 0;
    std::unique_ptr<Detour> detour_;
    std::vector<NavMeshAgent*> agents_;
    std::shared_ptr<NavWorld*> alive_;  // lets the scene listener outlive this
};

}  // namespace engine
