/*
 * Registers the navigation components in every setup, and in a running one also adds the nav world
 * as a service and a frame step that drives its agents.
 */
#include "engine/nav/register.h"

#include "engine/core/Setup.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshDoorway.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavWorld.h"
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterNav(Setup& s) {
    s.classes.Register<NavMeshSource>();
    s.classes.Register<NavMeshAgent>();
    s.classes.Register<NavMeshDoorway>();
    if (!s.running()) return;
    Runtime& run = s.runtime();
    s.services().Factory<NavWorld>([&run] {
        auto n = std::make_unique<NavWorld>();
        // The world gets a plain pointer; ownership goes to the caller with the returned
        // unique_ptr.
        run.world().AddSystem(n.get());
        return n;
    });
    // Agents move after the components' Update has set their destinations.
    s.frame().Add(FramePhase::Update, 10, "nav.agents", [&run] {
        if (auto* n = run.TryGet<NavWorld>()) n->AfterUpdate(run.time().deltaTime);
    });
}

}  // namespace engine
