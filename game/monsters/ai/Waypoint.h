#pragma once
#include <optional>
#include <vector>

#include "engine/Engine.h"

namespace AI {

// A point monsters walk to: the position of its object. Every waypoint of the running scene
// belongs to one shared registry, built on the first query in a scene and only shrinking after
// that (destroyed waypoints drop out; waypoints made later join at the next scene's rebuild).
class Waypoint : public engine::Behaviour {
  public:
    // The registry; absent until first queried in a scene.
    static std::optional<std::vector<engine::Ref<Waypoint>>> waypoints;

    static int WaypointsCount();
    // The registry's entry at `index`, or null when out of range.
    static Waypoint* GetWaypoint(int index);

    static void ResetShared();
    static void Describe(engine::ClassBuilder<Waypoint>& c);

  private:
    static void EnsureWaypoints();
};

}  // namespace AI
