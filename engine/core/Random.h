#pragma once
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {

// Seedable uniform random numbers of the current Application.
class Random {
  public:
    // Integers exclude the upper bound; floats include both bounds.
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
    static Quat rotation();
    static Vec3 insideUnitSphere();
    static Vec3 onUnitSphere();
    static Vec2 insideUnitCircle();
    static void InitState(uint64_t seed);
    static std::mt19937_64& engine();
};

}  // namespace engine
