#include "engine/nav/NavWorld.h"

namespace engine {
NavWorld::NavWorld() = default;
NavWorld::~NavWorld() = default;
}  // namespace engine
