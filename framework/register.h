#pragma once

namespace engine {
class Setup;
}

namespace framework {

// Every area of the first-person player framework: one line per area in register.cpp.
void RegisterFramework(engine::Setup& s);

}  // namespace framework
