/*
 * Turns UTF-8 text into positioned quads over one glyph atlas texture. Layout decodes the text,
 * breaks it into lines by summed advances and places them in the box; each glyph comes from
 * GlyphFor, which renders and uploads it on first use and then answers from the map. The atlas
 * fills in rows from the top, tracked by the pen, and is emptied as a whole when full. The font's
 * construction, layout and destruction need the current GL context.
 */
#include "frontend/render/Font.h"

#include <GLES3/gl3.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace frontend {

// The lead byte's top bits tell how many bytes follow. For C3 A9, C3 >> 5 is 6, so one follows; C3
// & 1F is 3, and 3 << 6 joined with the low six bits of A9 gives U+00E9.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the text counts as broken; the added 1 lets a plain
        // ASCII byte in the last place pass.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((d & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Steps over the lead byte alone, so the byte that broke the sequence is read again as
            // a start: C3 41 gives U+FFFD, then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

Font::Font(const std::filesystem::path& file) {
    if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("FreeType does not start");
    if (FT_New_Face(library_, file.string().c_str(), 0, &face_) != 0) {
        // No destructor runs when a constructor throws, so the library is closed by hand.
        FT_Done_FreeType(library_);
        throw std::runtime_error("cannot read the font " + file.string());
    }
    glGenTextures(1, &texture_);
    ResetAtlas();
}

Font::~Font() {
    glDeleteTextures(1, &texture_);
    // The face belongs to the library, which would free it too, so it has to go first.
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
}

// Forgets the cached glyphs together with the pixels, since their positions point into the old
// picture. The set of reported characters stays, so none is logged twice.
void Font::ResetAtlas() {
    glyphs_.clear();
    penX_ = penY_ = 1;
    rowH_ = 0;
    std::vector<unsigned char> zero(static_cast<size_t>(atlasSize_) * atlasSize_, 0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize_, atlasSize_, 0, GL_RED, GL_UNSIGNED_BYTE,
                 zero.data());
    // The default filter wants mipmaps, which this texture does not have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// A glyph that fails to load is cached as well, with no advance and no bitmap. The reference holds
// until a later call resets the atlas; inserting into the map does not move it.
const Font::Glyph& Font::GlyphFor(char32_t c, int px) {
    auto key = std::make_pair(c, px);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(px));
    FT_UInt index = FT_Get_Char_Index(face_, c);
    if (index == 0 && c != U' ' && c != U'\n') {
        // Drawn as the font's missing-glyph box; said once per character.
        if (reported_.insert(c).second) {
            ++missing_;
            engine::Log::Error(
                fmt::format("the font has no glyph for U+{:04X}", static_cast<uint32_t>(c)));
        }
    }
    if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER) == 0) {
        FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        // FreeType counts advances in 1/64 pixel: 640 is 10 pixels.
        g.advance = static_cast<float>(slot->advance.x) / 64.f;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.w = static_cast<int>(bm.width);
        g.h = static_cast<int>(bm.rows);
        if (g.w > 0 && g.h > 0) {
            // Past the right edge a new row starts under the tallest glyph of this one: pen 1000
            // and width 30 make 1031, over 1024. The spare pixel keeps linear filtering from
            // mixing neighbours.
            if (penX_ + g.w + 1 > atlasSize_) {
                penX_ = 1;
                penY_ += rowH_ + 1;
                rowH_ = 0;
            }
            if (penY_ + g.h + 1 > atlasSize_) {
                // The atlas is full: start it again (the texts of the frame ask again).
                ResetAtlas();
                return GlyphFor(c, px);
            }
            g.ax = penX_;
            g.ay = penY_;
            // Bitmap rows lie `pitch` bytes apart, which can exceed the width, so they are packed
            // tight.
            std::vector<unsigned char> rows(static_cast<size_t>(g.w) * g.h);
            for (int y = 0; y < g.h; ++y)
                std::copy_n(bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch, g.w,
                            rows.begin() + static_cast<ptrdiff_t>(y) * g.w);
            glBindTexture(GL_TEXTURE_2D, texture_);
            // The default alignment of 4 would expect padding after rows whose width is not a
            // multiple of 4.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, g.ax, g.ay, g.w, g.h, GL_RED, GL_UNSIGNED_BYTE,
                            rows.data());
            penX_ += g.w + 1;
            rowH_ = std::max(rowH_, g.h);
        }
    }
    return glyphs_.emplace(key, g).first->second;
}

TextLayout Font::Layout(std::string_view utf8, int px, float maxWidth, engine::TextAnchor anchor,
                        float boxW, float boxH) {
    px = std::clamp(px, 4, 256);
    // The metrics below are those of the face's current size, which an earlier call may have left
    // at another.
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(px));
    const float ascender = static_cast<float>(face_->size->metrics.ascender) / 64.f;
    const float lineH = static_cast<float>(face_->size->metrics.height) / 64.f;
    const std::u32string text = DecodeUtf8(utf8);

    // Lines of code points, broken at '\n' and between words that overflow.
    std::vector<std::u32string> lines(1);
    float lineW = 0;
    size_t i = 0;
    while (i < text.size()) {
        char32_t c = text[i];
        if (c == U'\n') {
            lines.emplace_back();
            lineW = 0;
            ++i;
            continue;
        }
        size_t end = i;
        float wordW = 0;
        while (end < text.size() && text[end] != U'\n' && text[end] != U' ')
            wordW += GlyphFor(text[end++], px).advance;
        if (end == i) {  // a space
            lines.back().push_back(c);
            lineW += GlyphFor(c, px).advance;
            ++i;
            continue;
        }
        // With a limit of 100, a line of 60 and a word of 50 make 110, so the word moves down.
        // Without `lineW > 0`, a word too wide for any line would leave an empty line before it.
        if (maxWidth > 0 && lineW > 0 && lineW + wordW > maxWidth) {
            while (!lines.back().empty() && lines.back().back() == U' ') lines.back().pop_back();
            lines.emplace_back();
            lineW = 0;
        }
        lines.back().append(text, i, end - i);
        lineW += wordW;
        i = end;
    }

    TextLayout out;
    std::vector<float> widths;
    // Measured anew, because spaces dropped at a break must not shift centred or right-aligned
    // lines.
    for (const auto& l : lines) {
        float w = 0;
        for (char32_t c : l) w += GlyphFor(c, px).advance;
        widths.push_back(w);
        out.width = std::max(out.width, w);
    }
    out.height = lineH * static_cast<float>(lines.size());
    const int a = static_cast<int>(anchor);
    // The anchors form a 3 x 3 grid counted row by row: 5 gives column 2, row 1, so right and
    // middle.
    const int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float top = row == 0 ? 0 : row == 1 ? (boxH - out.height) * 0.5f : boxH - out.height;
    const float inv = 1.f / static_cast<float>(atlasSize_);
    for (size_t l = 0; l < lines.size(); ++l) {
        float x = col == 0 ? 0 : col == 1 ? (boxW - widths[l]) * 0.5f : boxW - widths[l];
        float baseline = top + ascender + lineH * static_cast<float>(l);
        for (char32_t c : lines[l]) {
            const Glyph& g = GlyphFor(c, px);
            if (g.w > 0 && g.h > 0) {
                GlyphQuad q;
                // Only the drawn position is rounded, to keep the bitmap on whole pixels; x keeps
                // its fraction, so rounding does not add up along the line.
                q.x = std::round(x) + static_cast<float>(g.left);
                q.y = std::round(baseline) - static_cast<float>(g.top);
                q.w = static_cast<float>(g.w);
                q.h = static_cast<float>(g.h);
                q.u0 = static_cast<float>(g.ax) * inv;
                q.v0 = static_cast<float>(g.ay) * inv;
                q.u1 = static_cast<float>(g.ax + g.w) * inv;
                q.v1 = static_cast<float>(g.ay + g.h) * inv;
                out.quads.push_back(q);
            }
            x += g.advance;
        }
    }
    return out;
}

}  // namespace frontend
