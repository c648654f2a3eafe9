#include "engine/physics/Collider.h"
#include "engine/reflect/Registry.h"
#include "engine/register.h"

namespace engine {

void RegisterPhysicsClasses(ClassRegistry& r) {
    r.Register<BoxCollider>("BoxCollider");
    r.Register<SphereCollider>("SphereCollider");
    r.Register<CapsuleCollider>("CapsuleCollider");
}

}  // namespace engine
