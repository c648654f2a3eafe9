/*
 * Hands out GL textures from two sources: PNG files looked up by name, and pixels held by a
 * texture object. Named ones are loaded once and kept until the cache is destroyed. Those made
 * from pixels are filed under the object's slot, checked against it on each request, uploaded
 * again when it has changed, and released by DropDead once the object is gone. Both routes fall
 * back to small shared flat textures, which the cache owns once however many names point at them.
 * All uploads put the bottom row first, and the GL context must be current throughout, including
 * at destruction.
 */
#include "frontend/render/Textures.h"

#include <GLES3/gl3.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace frontend {

namespace {

// Decodes a file to RGBA, four bytes a pixel, through libpng's simplified interface. On failure it
// returns false with libpng's message in error and leaves w and h alone, though px may already
// have been resized.
bool ReadPng(const std::filesystem::path& file, int& w, int& h, std::vector<unsigned char>& px,
             std::string& error) {
    png_image image;
    // libpng requires the structure to be zeroed and its version set before reading begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.string().c_str())) {
        error = image.message;
        return false;
    }
    // Chosen between the two read calls so that libpng converts grey, palette or RGB files to
    // RGBA. The size and stride macros below depend on it, so it has to be set before they are
    // used.
    image.format = PNG_FORMAT_RGBA;
    px.resize(PNG_IMAGE_SIZE(image));
    // GL's first row is the bottom one: read the rows bottom up (a negative stride).
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    // Even with a negative stride libpng wants the start of the buffer; it finds the last row by
    // itself.
    if (!png_image_finish_read(&image, nullptr, px.data(), stride, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    return true;
}

// A power of two has a single bit set, so clearing the lowest set bit leaves 0: 256 & 255 is 0,
// while 300 & 299 is 296. The v > 0 test is needed because 0 would pass the bit test as well.
bool IsPowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

}  // namespace

TextureCache::TextureCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

TextureCache::~TextureCache() {
    for (auto& [slot, t] : runTime_) glDeleteTextures(1, &t.id);
    for (auto& [name, id] : byName_)
        if (id != white_ && id != black_) glDeleteTextures(1, &id);
    if (white_) glDeleteTextures(1, &white_);
    if (black_) glDeleteTextures(1, &black_);
}

// Creates a texture from tightly packed RGBA rows, bottom row first; the caller owns the returned
// id. The new texture stays bound on the active unit, so a Get that has to upload replaces
// whatever was bound there. Bind textures for drawing after fetching them.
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
    // The minifying filter reads mipmaps, so without this step the texture would be incomplete. It
    // must follow the upload of level 0, from which the smaller levels are made.
    glGenerateMipmap(GL_TEXTURE_2D);
    return id;
}

// Made on first request and shared afterwards. Callers must not delete the id.
unsigned TextureCache::White() {
    if (!white_) {
        const unsigned char px[4] = {255, 255, 255, 255};
        white_ = Upload(1, 1, px, true);
    }
    return white_;
}

unsigned TextureCache::Get(const engine::Texture* t) {
    if (!t) return White();
    if (t->pixels.width > 0 && t->pixels.height > 0) return FromPixels(*t);
    return Get(t->name);
}

// Returns the copy already uploaded if it still matches the object, otherwise converts the pixels
// and uploads them again.
unsigned TextureCache::FromPixels(const engine::Texture& t) {
    const engine::Pixels& px = t.pixels;
    // Adds an empty entry for a slot not seen before; its id of 0 makes the comparison below fail,
    // which leads to the first upload.
    RunTime& slot = runTime_[t.slot()];
    // The generation tells a new object in a reused slot from the old one, and the revision and
    // size reveal changed contents. The data address is only compared, never read through, and
    // catches a replaced buffer. Pixels edited in place must raise the revision, or the old
    // picture stays.
    const bool same = slot.id && slot.generation == t.generation() && slot.revision == t.revision &&
                      slot.width == px.width && slot.height == px.height &&
                      slot.data == px.rgb.data();
    if (same) return slot.id;
    // Widened before multiplying, so that the byte count is not computed in int. A 2 x 2 picture
    // needs 12 bytes.
    const size_t w = static_cast<size_t>(px.width), h = static_cast<size_t>(px.height);
    if (px.rgb.size() < w * h * 3) {
        // Not a whole picture: drawn flat rather than read past its end.
        engine::Log::Error("texture \"" + t.name + "\" holds " + std::to_string(px.rgb.size()) +
                           " bytes for " + std::to_string(w) + " x " + std::to_string(h) +
                           " pixels; drawn flat");
        // Erasing the entry ends the life of the slot reference, so it must not be used after this
        // point.
        if (slot.id) glDeleteTextures(1, &slot.id);
        runTime_.erase(t.slot());
        return White();
    }
    // RGB rows top first to RGBA rows bottom first, as GL reads them.
    std::vector<unsigned char> rgba(w * h * 4);
    // Row y of the result comes from source row h - 1 - y. With w = 2 and h = 3, the first output
    // row is read from byte offset 12, the start of the last source row.
    for (size_t y = 0; y < h; ++y) {
        const uint8_t* src = px.rgb.data() + (h - 1 - y) * w * 3;
        unsigned char* dst = rgba.data() + y * w * 4;
        for (size_t x = 0; x < w; ++x) {
            dst[x * 4] = src[x * 3];
            dst[x * 4 + 1] = src[x * 3 + 1];
            dst[x * 4 + 2] = src[x * 3 + 2];
            dst[x * 4 + 3] = 255;
        }
    }
    // The new picture may differ in size, so it gets a new texture and the old id is released
    // first. Ids returned earlier for this object are then no longer valid.
    if (slot.id) glDeleteTextures(1, &slot.id);
    // The picture repeats only if both sides are powers of two: 256 x 128 repeats, 300 x 256 is
    // clamped at its edges.
    slot.id =
        Upload(px.width, px.height, rgba.data(), IsPowerOfTwo(px.width) && IsPowerOfTwo(px.height));
    slot.slot = t.slot();
    slot.generation = t.generation();
    slot.revision = t.revision;
    slot.width = px.width;
    slot.height = px.height;
    slot.data = px.rgb.data();
    ++uploads_;
    return slot.id;
}

// Asks by the stored slot and generation, because the texture object itself may no longer exist.
// The generation keeps a newer object in the same slot from passing for the old one.
void TextureCache::DropDead() {
    for (auto it = runTime_.begin(); it != runTime_.end();) {
        if (engine::Object::Alive(it->second.slot, it->second.generation)) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        // erase returns the next entry, so the iterator is advanced by hand only for entries that
        // stay.
        it = runTime_.erase(it);
    }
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
    // The name check comes first, so a name that fails it never reaches the file system. The error
    // text is then empty, and the log line gives only the path.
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
