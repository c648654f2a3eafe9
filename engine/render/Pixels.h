#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// An image in memory: red, green, blue, 8 bits each, rows top first.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

}  // namespace engine
