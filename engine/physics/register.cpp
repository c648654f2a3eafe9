#include "engine/register.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterPhysicsClasses(ClassRegistry& r) {
    r.Register<BoxCollider>("BoxCollider");
    r.Register<SphereCollider>("SphereCollider");
    r.Register<CapsuleCollider>("CapsuleCollider");
    r.Register<CharacterController>("CharacterController");
    r.Register<Rigidbody>("Rigidbody");
    // Every run starts from the default physics settings.
    r.AddStaticReset([] {
        Physics::queriesHitTriggers = true;
        Physics::gravity = {0, -9.81f, 0};
    });
}

}  // namespace engine
