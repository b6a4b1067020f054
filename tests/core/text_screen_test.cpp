// The text cursor drawn over the picture of a text screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "frontend/core/text_screen.h"

namespace frontcore {
namespace {

// A 640 x 400 text screen in one colour, with a glyph pixel at (x, y).
std::vector<uint32_t> text_screen(uint32_t background)
{
    return std::vector<uint32_t>(640 * 400, background);
}

TEST(TextCursor, UnderlinesTheCellInItsCharactersColour)
{
    std::vector<uint32_t> pixels = text_screen(0x0000AA);
    pixels[(2 * 16 + 5) * 640 + 10 * 8 + 3] = 0xFFFF55;  // a glyph pixel in column 10, row 2
    draw_text_cursor(pixels, 640, 400, 10, 2);
    for (int x = 80; x < 88; ++x) {
        EXPECT_EQ(pixels[(2 * 16 + 14) * 640 + x], 0xFFFF55u);
        EXPECT_EQ(pixels[(2 * 16 + 15) * 640 + x], 0xFFFF55u);
        EXPECT_EQ(pixels[(2 * 16 + 13) * 640 + x], 0x0000AAu);
    }
    EXPECT_EQ(pixels[(2 * 16 + 15) * 640 + 88], 0x0000AAu);
    EXPECT_EQ(pixels[(2 * 16 + 15) * 640 + 79], 0x0000AAu);
}

TEST(TextCursor, ABlankCellShowsGreyOrBlackOnGrey)
{
    std::vector<uint32_t> pixels = text_screen(0x000000);
    draw_text_cursor(pixels, 640, 400, 79, 24);
    EXPECT_EQ(pixels[399 * 640 + 639], 0xAAAAAAu);
    pixels = text_screen(0xAAAAAA);
    draw_text_cursor(pixels, 640, 400, 0, 0);
    EXPECT_EQ(pixels[15 * 640], 0x000000u);
    // Out of the screen: nothing drawn, nothing broken.
    const std::vector<uint32_t> before = pixels;
    draw_text_cursor(pixels, 640, 400, 80, 0);
    draw_text_cursor(pixels, 640, 400, 0, 25);
    EXPECT_EQ(pixels, before);
}

TEST(TextCursor, BlinksAtTheVgaRate)
{
    EXPECT_TRUE(cursor_shown(0));
    EXPECT_TRUE(cursor_shown(cursor_blink_ms - 1));
    EXPECT_FALSE(cursor_shown(cursor_blink_ms));
    EXPECT_TRUE(cursor_shown(2 * cursor_blink_ms));
}

}  // namespace
}  // namespace frontcore
