#pragma once
// What every fuzz target shares: one Application over the shipped content, so loaders find the
// project, the assets and the registered classes as the game has them.
#include <memory>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Project.h"
#include "game/register.h"

namespace fuzz {

inline engine::Application& App() {
    static std::unique_ptr<engine::Application> app = [] {
        game::RegisterGameClasses();
        auto a =
            std::make_unique<engine::Application>(engine::Application::Options{NT_CONTENT_DIR, {}});
        return a;
    }();
    return *app;
}

// Errors are what the inputs are for; kept from one input to the next they would only grow.
inline void Forget() {
    App().log().Clear();
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
