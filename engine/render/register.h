#pragma once

namespace engine {
class Setup;

void RegisterRender(Setup& s);
}  // namespace engine
