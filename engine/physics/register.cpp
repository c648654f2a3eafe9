#include "engine/register.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterPhysicsClasses(ClassRegistry& r) {
    r.Register<BoxCollider>();
    r.Register<SphereCollider>();
    r.Register<CapsuleCollider>();
    r.Register<CharacterController>();
    r.Register<Rigidbody>();
    r.Register<Physics>();
}

}  // namespace engine
