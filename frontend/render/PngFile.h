#pragma once
// RGBA pictures to PNG files.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace frontend {

// `rgba`: w x h pixels, top row first. False with `error` set when the file cannot be written.
bool WriteRgbaPng(const std::filesystem::path& file, int w, int h, const std::vector<uint8_t>& rgba,
                  std::string& error);

}  // namespace frontend
