#pragma once

namespace engine {
class Setup;

void RegisterInput(Setup& s);
}  // namespace engine
