#pragma once

namespace engine {
class Setup;

void RegisterPrefs(Setup& s);
}  // namespace engine
