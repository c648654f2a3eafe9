#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Pixels.h"

namespace engine {

// The image as a PNG file's bytes (8-bit RGB, no transparency); empty when it cannot be encoded.
std::vector<uint8_t> EncodePng(const Pixels& image);
// A PNG file's bytes as RGB pixels (any PNG: palettes, grey and alpha are converted); nothing
// when the bytes are not a readable PNG, with `error` saying why.
std::optional<Pixels> DecodePng(const std::vector<uint8_t>& bytes, std::string* error = nullptr);

}  // namespace engine
