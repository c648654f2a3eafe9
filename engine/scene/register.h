#pragma once

namespace engine {
class Setup;

void RegisterScene(Setup& s);
}  // namespace engine
