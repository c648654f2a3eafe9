#pragma once
#include <array>
#include <string>
#include <string_view>

namespace engine {

// The names of the 32 object layers of the running content (project.json), as a service.
struct LayerNames {
    std::array<std::string, 32> names;
    int IndexOf(std::string_view name) const {
        if (name.empty()) return -1;
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace engine
