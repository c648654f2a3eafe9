#include "engine/register.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterNavClasses(ClassRegistry& r) {
    r.Register<NavMeshSource>();
    r.Register<NavMeshAgent>();
}

}  // namespace engine
