#pragma once

namespace engine {
class ClassRegistry;
}

namespace game {

// Level completion, death and the ending: called from RegisterFlow.
void RegisterCompletionClasses(engine::ClassRegistry& r);

}  // namespace game
