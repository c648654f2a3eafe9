#include "frontend/render/Textures.h"

#include <GLES3/gl3.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace frontend {

namespace {

bool ReadPng(const std::filesystem::path& file, int& w, int& h, std::vector<unsigned char>& px,
             std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.string().c_str())) {
        error = image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    px.resize(PNG_IMAGE_SIZE(image));
    // GL's first row is the bottom one: read the rows bottom up (a negative stride).
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, px.data(), stride, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    return true;
}

bool IsPowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

}  // namespace

TextureCache::TextureCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

TextureCache::~TextureCache() {
    for (auto& [name, id] : byName_)
        if (id != white_ && id != black_) glDeleteTextures(1, &id);
    if (white_) glDeleteTextures(1, &white_);
    if (black_) glDeleteTextures(1, &black_);
}

unsigned TextureCache::Upload(int w, int h, const unsigned char* rgba, bool repeat) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glGenerateMipmap(GL_TEXTURE_2D);
    return id;
}

unsigned TextureCache::White() {
    if (!white_) {
        const unsigned char px[4] = {255, 255, 255, 255};
        white_ = Upload(1, 1, px, true);
    }
    return white_;
}

unsigned TextureCache::Get(const engine::Texture* t) {
    return t ? Get(t->name) : White();
}

unsigned TextureCache::Get(const std::string& name) {
    auto it = byName_.find(name);
    if (it != byName_.end()) return it->second;
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    std::string error;
    // A name is a file only inside the textures folder.
    const bool plain = !name.empty() && name.find('/') == std::string::npos &&
                       name.find('\\') == std::string::npos && name != "." && name != "..";
    const std::filesystem::path file = folder_ / (name + ".png");
    GLuint id = 0;
    if (plain && ReadPng(file, w, h, px, error)) {
        id = Upload(w, h, px.data(), IsPowerOfTwo(w) && IsPowerOfTwo(h));
    } else {
        engine::Log::Error("texture \"" + name + "\" has no image (" + file.string() +
                           (error.empty() ? "" : ": " + error) + "); drawn flat");
        if (name == "black") {
            if (!black_) {
                const unsigned char b[4] = {0, 0, 0, 255};
                black_ = Upload(1, 1, b, true);
            }
            id = black_;
        } else {
            id = White();
        }
    }
    byName_.emplace(name, id);
    return id;
}

}  // namespace frontend
