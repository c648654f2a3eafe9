#pragma once

namespace engine {
class ClassRegistry;
}

namespace framework {

// Registers the platform classes of the first-person player framework.
void RegisterFrameworkClasses(engine::ClassRegistry& r);

}  // namespace framework
