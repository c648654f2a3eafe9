#pragma once
// The test support layer, framework part: the framework's classes under their scene names.
#include "engine/core/Setup.h"
#include "engine/reflect/Registry.h"
#include "framework/register.h"
#include "support/World.h"

namespace test {

// Before any Application, so the class-shared state is reset for it.
inline void RegisterFrameworkClasses() {
    engine::Setup classesOnly(engine::Registry());
    framework::RegisterFramework(classesOnly);
}

// A world built in code with the framework's classes registered.
inline TestWorld FrameworkWorld() {
    RegisterFrameworkClasses();
    return TestWorld();
}

}  // namespace test
