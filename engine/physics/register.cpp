/*
 * Registers the physics classes and, in a running setup, hooks tap delivery and the physics step
 * into the frame. The world object is created lazily by its factory.
 */
#include "engine/physics/register.h"

#include "engine/core/Setup.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TapPicking.h"
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterPhysics(Setup& s) {
    s.classes.Register<BoxCollider>();
    s.classes.Register<SphereCollider>();
    s.classes.Register<CapsuleCollider>();
    s.classes.Register<CharacterController>();
    s.classes.Register<Rigidbody>();
    // The physics settings, so every run starts from the defaults.
    s.classes.Register<Physics>();
    // A setup that is not running has only the classes to offer; the runtime is not touched.
    if (!s.running()) return;
    Runtime& run = s.runtime();
    // Made when the first collider or query needs it.
    s.services().Factory<PhysicsWorld>([&run] {
        // The world system list gets a raw pointer, while ownership leaves through the return
        // value.
        auto p = std::make_unique<PhysicsWorld>();
        run.world().AddSystem(p.get());
        return p;
    });
    s.frame().Add(FramePhase::Input, 10, "physics.taps",
                  [&run] { DeliverTaps(run.Get<InputState>().frameEvents); });
    s.frame().Add(FramePhase::FixedStep, 10, "physics.step", [&run] {
        // TryGet rather than Get: stepping must not create a physics world that nothing has asked
        // for.
        if (auto* p = run.TryGet<PhysicsWorld>()) p->FixedStep(run.time().fixedDeltaTime);
    });
}

}  // namespace engine
