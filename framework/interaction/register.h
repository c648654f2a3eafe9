#pragma once

namespace engine {
class Setup;
}

namespace framework {

// The interaction manager and the interactable base.
void RegisterInteraction(engine::Setup& s);

}  // namespace framework
