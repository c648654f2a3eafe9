#pragma once

namespace engine {
class Setup;

void RegisterGui(Setup& s);
}  // namespace engine
