/*
 * Adds the interactable base and the interaction manager to the class registry of the setup passed
 * in.
 */
#include "framework/interaction/register.h"

#include "engine/core/Setup.h"
#include "engine/reflect/Registry.h"
#include "framework/interaction/Interactable.h"
#include "framework/interaction/InteractionManager.h"

namespace framework {

void RegisterInteraction(engine::Setup& s) {
    engine::ClassRegistry& r = s.classes;
    r.Register<Interactable>();
    r.Register<InteractionManager>();
}

}  // namespace framework
