/*
 * Builds the shared waypoint list on demand. Both queries go through EnsureWaypoints, which
 * discards a list built under another scene handle, gathers a new one if none is left and prunes
 * destroyed entries before the list is read.
 */
#include "game/monsters/ai/Waypoint.h"

#include "engine/scene/SceneManager.h"

namespace AI {

std::optional<std::vector<engine::Ref<Waypoint>>> Waypoint::waypoints;

namespace {
// The scene the registry was built in: a new scene load invalidates it.
int g_builtForScene = -1;

int ActiveScene() {
    // Without a scene manager the handle is a constant 0, so a built list then lasts until
    // ResetShared.
    auto* scenes = engine::Runtime::Current().TryGet<engine::SceneManager>();
    return scenes ? scenes->active().handle : 0;
}
}  // namespace

void Waypoint::Describe(engine::ClassBuilder<Waypoint>& c) {
    c.sharedReset(&Waypoint::ResetShared);
}

void Waypoint::ResetShared() {
    waypoints.reset();
    g_builtForScene = -1;
}

void Waypoint::EnsureWaypoints() {
    int scene = ActiveScene();
    if (waypoints && g_builtForScene != scene) waypoints.reset();
    if (!waypoints) {
        waypoints.emplace();
        g_builtForScene = scene;
        if (auto* world = engine::World::Current())
            for (Waypoint* w : world->FindObjectsOfType<Waypoint>())
                waypoints->push_back(engine::Ref<Waypoint>(w));
    }
    // Pruning shifts later entries down: of four, losing entry 1 moves entry 2 to index 1, and
    // index 3 then yields null.
    std::erase_if(*waypoints, [](const engine::Ref<Waypoint>& w) { return !w; });
}

int Waypoint::WaypointsCount() {
    EnsureWaypoints();
    return static_cast<int>(waypoints->size());
}

Waypoint* Waypoint::GetWaypoint(int index) {
    EnsureWaypoints();
    if (index < 0 || index >= static_cast<int>(waypoints->size())) return nullptr;
    return (*waypoints)[static_cast<size_t>(index)].get();
}

}  // namespace AI
