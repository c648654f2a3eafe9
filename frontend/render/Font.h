#pragma once
// Text with a real font: FreeType renders each glyph once per pixel size into one atlas texture;
// a text is laid out as a row of quads into it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/TextAnchor.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace frontend {

// One glyph's quad: pixels relative to the text's top left (y grows down), and its part of the
// atlas (u, v in 0..1).
struct GlyphQuad {
    float x = 0, y = 0, w = 0, h = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    float width = 0, height = 0;  // of the laid-out block
};

// UTF-8 to code points; a broken sequence reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view s);

class Font {
  public:
    // Throws std::runtime_error naming the file when it cannot be read as a font.
    explicit Font(const std::filesystem::path& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Lines break at '\n' and, when `maxWidth` > 0, between words wider than it. The block is
    // placed in a box of `boxW` x `boxH` pixels as `anchor` says.
    TextLayout Layout(std::string_view utf8, int pixelSize, float maxWidth,
                      engine::TextAnchor anchor, float boxW, float boxH);
    // The atlas: one channel, the glyphs' coverage.
    unsigned texture() const { return texture_; }
    // Characters the font has no glyph for (drawn as its missing-glyph box), each logged once.
    int missingGlyphs() const { return missing_; }

  private:
    struct Glyph {
        float advance = 0;
        int left = 0, top = 0, w = 0, h = 0;  // bitmap placement from the pen
        int ax = 0, ay = 0;                   // in the atlas
    };
    const Glyph& GlyphFor(char32_t c, int pixelSize);
    void ResetAtlas();

    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    unsigned texture_ = 0;
    int atlasSize_ = 1024;
    int penX_ = 1, penY_ = 1, rowH_ = 0;
    int missing_ = 0;
    std::map<std::pair<char32_t, int>, Glyph> glyphs_;
    std::set<char32_t> reported_;
};

}  // namespace frontend
