#pragma once

namespace engine {
class Setup;

void RegisterCore(Setup& s);
}  // namespace engine
