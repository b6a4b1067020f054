/*
 * Renders small sources to a canvas and looks for expected colours in it, then writes canvases to
 * disk as PNG files. Sources go through SourceBuilder and the parser, as the renderer takes parsed
 * sprites. The colour test searches the whole canvas and does not depend on where a picture is
 * placed. Writing is tried with a usable path and with one whose folder does not exist.
 */
#include "tools/sprite_preview.h"

#include "source_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using sprc::FileKind;
using sprc::Form;

namespace {

sprc::SpriteSet parse(const SourceBuilder& source)
{
    sprc::ParseResult parsed = sprc::parse_sprite_source(source.text(), "fixture.txt");
    EXPECT_THAT(parsed.errors, testing::IsEmpty());
    return parsed.sprites;
}

// Looks for an exact match, three bytes per pixel, so a blended or slightly different shade does
// not count.
bool has_colour(const sprc::Canvas& canvas, uint8_t r, uint8_t g, uint8_t b)
{
    for (size_t i = 0; i + 2 < canvas.rgb.size(); i += 3) {
        if (canvas.rgb[i] == r && canvas.rgb[i + 1] == g && canvas.rgb[i + 2] == b) {
            return true;
        }
    }
    return false;
}

TEST(SpritePreview, ShowsEveryPictureColour)
{
    SourceBuilder board(FileKind::board);
    board.pixel(Form::ega, 1, 5, 5, 'e');  // yellow; row 5 is odd, so only the full-size view has it
    sprc::Canvas canvas = sprc::render_preview(parse(board));
    ASSERT_GT(canvas.width, 0);
    ASSERT_EQ(canvas.rgb.size(), size_t(canvas.width) * canvas.height * 3);
    EXPECT_TRUE(has_colour(canvas, 0xFF, 0xFF, 0x55));

    SourceBuilder tiles(FileKind::tiles);
    tiles.pixel(Form::tile, 3, 0, 0, '#');  // a mine: shown green on EGA
    EXPECT_TRUE(has_colour(sprc::render_preview(parse(tiles)), 0x00, 0xAA, 0x00));
}

TEST(SpritePreview, WritesAPngFile)
{
    std::string path = testing::TempDir() + "sprite_preview_test.png";
    std::string error;
    ASSERT_TRUE(sprc::write_png(sprc::render_preview(parse(SourceBuilder(FileKind::tiles))), path, error))
        << error;
    std::ifstream in(path, std::ios::binary);
    // Filled with zeros, so a file that is too short cannot match by chance.
    char signature[8] = {};
    in.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    std::remove(path.c_str());
}

TEST(SpritePreview, ReportsAnUnwritablePath)
{
    std::string error;
    // The folders in this path do not exist. write_png must return false and fill in the message,
    // and not create them.
    EXPECT_FALSE(sprc::write_png(sprc::render_preview(parse(SourceBuilder(FileKind::tiles))),
                                 testing::TempDir() + "no/such/folder/sheet.png", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
