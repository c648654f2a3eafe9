#pragma once
#include <filesystem>

namespace engine {

// Where the running game keeps what it remembers (the preference store), as a service.
struct DataFolder {
    std::filesystem::path path;
};

}  // namespace engine
