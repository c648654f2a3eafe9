#pragma once

namespace engine {
class Setup;

void RegisterNav(Setup& s);
}  // namespace engine
