#include "engine/register.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterCoreClasses(ClassRegistry& r) {
    r.Register<Transform>();
}

void RegisterEngineClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    ClassRegistry& r = ClassRegistry::Get();
    RegisterCoreClasses(r);
    RegisterPhysicsClasses(r);
    RegisterRenderClasses(r);
    RegisterAudioClasses(r);
    RegisterNavClasses(r);
}

}  // namespace engine
