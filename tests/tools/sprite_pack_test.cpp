/*
 * Checks the byte layout of packed sprite files and the shrinking of EGA pictures. Sources come
 * from SourceBuilder as text and pass through the parser before they are packed, so a fault in
 * either step shows here. The layout tests set a few pixels in otherwise blank pictures and
 * compare the complete file with one built by hand. The shrinking test works on a picture
 * directly, without a source.
 */
#include "tools/sprite_pack.h"

#include "source_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using sprc::FileKind;
using sprc::Form;

namespace {

std::vector<uint8_t> compile(const SourceBuilder& source)
{
    sprc::ParseResult parsed = sprc::parse_sprite_source(source.text(), "fixture.txt");
    EXPECT_THAT(parsed.errors, testing::IsEmpty());
    return sprc::pack_sprite_file(parsed.sprites);
}

// One pixel in a blank board file and the places where it must appear. An EGA colour has one byte
// for each bit set in it: '5' is 4 + 1, so it sets planes 0 and 2.
struct PixelCase {
    Form form;
    int cell;
    int x;
    int y;
    char pixel;
    // Bytes the pixel must set (all others stay zero).
    std::vector<std::pair<size_t, uint8_t>> bytes;
};

// EGA cells are 912 bytes, four planes of 228 (38 rows of 6); the large
// CGA set starts at 3648 (cells of 132), the small one at 4176 (cells of 30).
// clang-format off
const std::vector<PixelCase> board_pixels = {
    {Form::ega, 0, 0, 0, '1', {{0, 0x80}}},
    {Form::ega, 1, 9, 0, '2', {{912 + 228 + 1, 0x40}}},
    {Form::ega, 1, 47, 37, '8', {{912 + 3 * 228 + 37 * 6 + 5, 0x01}}},
    {Form::ega, 2, 8, 1, 'f', {{1824 + 6 + 1, 0x80}, {1824 + 228 + 7, 0x80}, {1824 + 456 + 7, 0x80},
                               {1824 + 684 + 7, 0x80}}},
    {Form::ega, 3, 20, 10, '5', {{2736 + 60 + 2, 0x08}, {2736 + 456 + 62, 0x08}}},
    {Form::cga, 0, 0, 0, '#', {{3648, 0x80}}},
    {Form::cga, 2, 13, 21, '#', {{3648 + 264 + 126 + 1, 0x04}}},
    {Form::cga_small, 0, 7, 0, '#', {{4176, 0x01}}},
    {Form::cga_small, 3, 23, 9, '#', {{4295, 0x01}}},
};
// clang-format on

TEST(SpritePack, BoardFileBytesFollowPlaneRowAndBitOrder)
{
    for (const PixelCase& c : board_pixels) {
        SourceBuilder source(FileKind::board);
        source.pixel(c.form, c.cell, c.x, c.y, c.pixel);
        std::vector<uint8_t> expected(4296, 0);
        for (auto [offset, value] : c.bytes) {
            // For the EGA pixel 20,10 in cell 3 the cell starts at 2736, the row adds 10 * 6 and
            // the column 20 / 8 = 2. The leftmost pixel is the highest bit, so column 20 is 0x80
            // >> 4 = 0x08.
            expected[offset] = value;
        }
        // Comparing the whole file also catches bits set where none belong.
        EXPECT_EQ(compile(source), expected)
            << sprc::form_layout(c.form).name << " cell " << c.cell << " pixel " << c.x << "," << c.y;
    }
}

TEST(SpritePack, TileFileHasTwentyCellsOfTwentyBytes)
{
    SourceBuilder source(FileKind::tiles);
    source.row(Form::tile, 0, 0, "#.#.#.#..#.#.#.#");
    source.pixel(Form::tile, 10, 15, 9, '#');
    // Tiles 11 to 18 are not in this source, and their bytes in the file must be zero.
    source.add_picture(Form::tile, 19).pixel(Form::tile, 19, 8, 4, '#');
    std::vector<uint8_t> expected(400, 0);
    expected[0] = 0xAA;
    expected[1] = 0x55;
    // Tile rows are two bytes: cell 10 starts at 200, row 9 adds 18, and column 15 is the last bit
    // of the second byte.
    expected[10 * 20 + 19] = 0x01;
    expected[19 * 20 + 9] = 0x80;
    EXPECT_EQ(compile(source), expected);
}

TEST(SpritePack, FileSizes)
{
    EXPECT_EQ(sprc::sprite_file_size(FileKind::board), 4296u);
    EXPECT_EQ(sprc::sprite_file_size(FileKind::tiles), 400u);
}

TEST(SpritePack, ShrunkEgaPictureKeepsEvenRowsAndOddColumns)
{
    sprc::Picture big(48, 38);
    for (int y = 0; y < 38; ++y) {
        for (int x = 0; x < 48; ++x) {
            // The value changes by 1 to the right and by 3 downwards, so picking a neighbouring
            // row or column gives a different colour.
            big.set(x, y, uint8_t((x + 3 * y) % 16));
        }
    }
    sprc::Picture small = sprc::shrink_ega_picture(big);
    ASSERT_EQ(small.width, 24);
    // Half of 38 would be 19, but the last even row, 36, is dropped: row 17 of the small picture
    // comes from row 34.
    ASSERT_EQ(small.height, 18);
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 24; ++x) {
            ASSERT_EQ(small.at(x, y), big.at(2 * x + 1, 2 * y)) << x << "," << y;
        }
    }
}

}  // namespace
