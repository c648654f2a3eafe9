/*
 * Feeds literal strings to ParseScreenSize and checks which ones parse. Accepted strings are also
 * compared by width and height; for the rest it is enough that the result tests false.
 */
#include <gtest/gtest.h>

#include "app/ScreenSize.h"

namespace {

TEST(ScreenSize, ReadsWidthByHeightInWholePixels) {
    struct Case {
        const char* text;
        int width, height;
    } good[] = {{"1344x756", 1344, 756},
                {"1X1", 1, 1},
                {"16384x16384", 16384, 16384},
                {"0720x1280", 720, 1280}};
    for (auto& c : good) {
        auto s = runner::ParseScreenSize(c.text);
        // Asserted, not expected: the checks below dereference s.
        ASSERT_TRUE(s) << c.text;
        EXPECT_EQ(s->width, c.width) << c.text;
        EXPECT_EQ(s->height, c.height) << c.text;
    }
}

TEST(ScreenSize, RejectsAnythingElse) {
    // With the table above, this fixes the limits from both sides: 16384 passes and 16385 fails, 1
    // passes and 0 fails.
    const char* bad[] = {"",          "1344",       "1344x",      "x756",
                         "0x756",     "1344x0",     "-1344x756",  "1344x-756",
                         "+1344x756", "13.5x756",   "1344x756x2", " 1344x756",
                         "1344x756 ", "1344 x 756", "16385x756",  "1344x99999999999",
                         "axb",       "1344*756",   "1344xx756"};
    for (const char* text : bad) EXPECT_FALSE(runner::ParseScreenSize(text)) << '"' << text << '"';
}

}  // namespace
