#pragma once

namespace engine {
class Setup;

void RegisterPhysics(Setup& s);
}  // namespace engine
