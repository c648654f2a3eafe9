/*
 * Checks that the pixels cover the given size, then writes them through libpng's simplified
 * interface, reporting either failure in `error`.
 */
#include "frontend/render/PngFile.h"

#include <png.h>

#include <cstring>

namespace frontend {

bool WriteRgbaPng(const std::filesystem::path& file, int w, int h, const std::vector<uint8_t>& rgba,
                  std::string& error) {
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4) {
        error = "no picture to write to " + file.string();
        return false;
    }
    png_image image;
    // libpng requires the struct's opaque pointer to be null beforehand.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means rows packed without gaps, w * 4 bytes each.
    if (!png_image_write_to_file(&image, file.string().c_str(), 0, rgba.data(), 0, nullptr)) {
        error = "cannot write " + file.string() + ": " + image.message;
        return false;
    }
    return true;
}

}  // namespace frontend
