#pragma once

namespace engine {
class Setup;

void RegisterAudio(Setup& s);
}  // namespace engine
