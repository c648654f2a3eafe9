#pragma once

namespace engine {
class Setup;

// Installs every engine subsystem into a run, lowest layer first: one line per subsystem.
void RegisterEngine(Setup& s);
}  // namespace engine
