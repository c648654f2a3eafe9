/*
 * Checks that RGB images survive encoding to PNG and decoding again, and that unusable input is
 * refused from both sides. The encoder answers a bad image with an empty result, while the decoder
 * returns nothing and fills in a reason. The last test reads the null device's screen, which takes
 * its size from Screen and is black.
 */
#include <gtest/gtest.h>

#include "engine/render/Png.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "support/World.h"

using namespace engine;

namespace {

// Values vary by column, row and channel, so swapped axes or channels show. Large sums wrap to a
// byte: 707 at (15, 15), channel 2, becomes 195.
Pixels Gradient(int w, int h) {
    Pixels p{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) p.rgb.push_back(static_cast<uint8_t>(x * 40 + y * 7 + k));
    return p;
}

TEST(Png, EncodedPixelsDecodeToTheSameImage) {
    Pixels p = Gradient(5, 3);
    std::vector<uint8_t> png = EncodePng(p);
    ASSERT_FALSE(png.empty());
    auto back = DecodePng(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 5);
    EXPECT_EQ(back->height, 3);
    EXPECT_EQ(back->rgb, p.rgb);
}

TEST(Png, BrokenBytesAreRefusedWithAReason) {
    std::vector<uint8_t> good = EncodePng(Gradient(16, 16));
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<uint8_t> corrupt = good;
    // Signature and IHDR chunk take 33 bytes and the closing IEND chunk 12, so both ends stay
    // valid and the damage lies between them.
    for (size_t i = 40; i < corrupt.size() - 12; ++i) corrupt[i] ^= 0x5a;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    for (const Case& c : {Case{"empty", {}}, Case{"text", {'n', 'o', 't', ' ', 'p', 'n', 'g', '!'}},
                          Case{"truncated", truncated}, Case{"corrupt", corrupt}}) {
        std::string error;
        EXPECT_FALSE(DecodePng(c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(Png, AnImageWhosePixelsDoNotFitItsSizeIsNotEncoded) {
    Pixels p = Gradient(4, 4);
    // A 4 x 4 image needs 48 bytes; this leaves 47.
    p.rgb.pop_back();
    EXPECT_TRUE(EncodePng(p).empty());
    EXPECT_TRUE(EncodePng(Pixels{}).empty());
}

TEST(Png, TheNullDeviceReadsAPlainScreenOfTheScreensSize) {
    test::TestWorld w;
    Screen::SetSize(64, 48);
    Pixels shot = w.app().Get<RenderDevice>().ReadScreen();
    EXPECT_EQ(shot.width, 64);
    EXPECT_EQ(shot.height, 48);
    ASSERT_EQ(shot.rgb.size(), 64u * 48 * 3);
    EXPECT_EQ(std::count(shot.rgb.begin(), shot.rgb.end(), 0), 64 * 48 * 3);
}

}  // namespace
