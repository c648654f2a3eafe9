#pragma once
// Shared set-up of the sensor tests: the classes under their scene names, and small physics
// worlds of boxes and spheres.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "framework/register.h"
#include "game/monsters/register.h"

namespace sensortest {

inline void RegisterClasses() {
    framework::RegisterFrameworkClasses(engine::Registry());
    game::RegisterMonsterClasses(engine::Registry());
}

}  // namespace sensortest
