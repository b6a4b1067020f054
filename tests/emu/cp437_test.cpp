/*
 * Checks the tables behind the emulated PC's characters: the mapping of the 256 character codes to
 * Unicode and the bitmap fonts. Chosen codes are compared both as a code point and as UTF-8, then
 * the whole range is searched for duplicates. The font test only asks whether a glyph has any
 * pixel lit, not what it looks like.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/emu/cp437.h"
#include "platform/emu/fonts.h"

namespace {

struct Cp437Case {
    uint8_t code;
    char32_t unicode;
    const char* utf8;
};

TEST(Cp437, CodesMapToTheirGlyphs)
{
    const Cp437Case cases[] = {
        {'A', U'A', "A"},         {0x01, 0x263A, "\u263A"}, {0x1F, 0x25BC, "\u25BC"},
        {0x7F, 0x2302, "\u2302"}, {0x80, 0x00C7, "\u00C7"}, {0x9E, 0x20A7, "\u20A7"},
        {0xB0, 0x2591, "\u2591"}, {0xC9, 0x2554, "\u2554"}, {0xDB, 0x2588, "\u2588"},
        {0xE1, 0x00DF, "\u00DF"}, {0xFE, 0x25A0, "\u25A0"}, {0xFF, 0x00A0, "\u00A0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(emu::cp437_to_unicode(c.code), c.unicode) << int{c.code};
        // Starts empty for each case because the function appends to the string it is given.
        std::string utf8;
        emu::append_cp437_utf8(utf8, c.code);
        EXPECT_EQ(utf8, c.utf8) << int{c.code};
    }
}

TEST(Cp437, EveryCodeHasItsOwnCodePoint)
{
    // Holds the code points met so far; each is looked up before it is added, so a repeat is
    // reported at the second code that gives it.
    std::u32string seen;
    for (int code = 0; code < 256; ++code) {
        char32_t c = emu::cp437_to_unicode(static_cast<uint8_t>(code));
        EXPECT_EQ(seen.find(c), std::u32string::npos) << code;
        seen += c;
    }
}

TEST(Fonts, AsciiGlyphsAreDrawnAndSpaceIsBlank)
{
    // ORs the glyph's rows together, so one set pixel anywhere makes the result nonzero.
    auto lit = [](const uint8_t* glyph, int height) {
        int bits = 0;
        for (int r = 0; r < height; ++r) {
            bits |= glyph[r];
        }
        return bits != 0;
    };
    for (int code = '!'; code < 127; ++code) {
        EXPECT_TRUE(lit(emu::font_8x8[code], 8)) << code;
        EXPECT_TRUE(lit(emu::font_8x14[code], 14)) << code;
        EXPECT_TRUE(lit(emu::font_8x16[code], 16)) << code;
    }
    EXPECT_FALSE(lit(emu::font_8x8[uint8_t{' '}], 8));
    EXPECT_FALSE(lit(emu::font_8x16[0], 16));
    EXPECT_TRUE(lit(emu::font_8x8[0xDB], 8));  // full block
}

}  // namespace
