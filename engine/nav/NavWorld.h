#pragma once
#include "engine/core/World.h"

namespace engine {

// The navigation scene of an Application: the nav mesh of the running scene and its agents.
class NavWorld : public WorldSystem {
public:
    NavWorld();
    ~NavWorld() override;
};

}  // namespace engine
