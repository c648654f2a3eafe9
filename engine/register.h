#pragma once

namespace engine {
class ClassRegistry;

// Registers the engine's own component classes (once per process).
void RegisterEngineClasses();

void RegisterCoreClasses(ClassRegistry& r);
void RegisterPhysicsClasses(ClassRegistry& r);
void RegisterRenderClasses(ClassRegistry& r);
void RegisterAudioClasses(ClassRegistry& r);
void RegisterNavClasses(ClassRegistry& r);
}  // namespace engine
