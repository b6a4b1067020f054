// Sprite file loading, the sprite bank and block drawing into video memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "fake_pc.h"
#include "toolkit/random.h"
#include "toolkit/screen.h"
#include "toolkit/shell.h"
#include "toolkit/sprites.h"

namespace {

// The values wrap at 256 and, as 7 is odd, repeat only every 256 bytes. The three sources in the
// sprite file, at 0, 3648 and 4176, therefore start with different bytes (3, 195 and 51), and a
// wrong offset shows.
uint8_t pattern_byte(int i)
{
    return static_cast<uint8_t>(i * 7 + 3);
}

void fill_pattern(uint8_t* buffer, int count)
{
    for (int i = 0; i < count; ++i) {
        buffer[i] = pattern_byte(i);
    }
}

// Colour number of one pixel of a graphics screen's video memory.
int pixel(const std::vector<uint8_t>& vram, int x, int y)
{
    // The leftmost pixel of a byte is its highest bit: x = 10 is bit 5 of byte 1.
    int bit = 7 - x % 8;
    if (vram.size() == 16384) {  // CGA
        size_t at = static_cast<size_t>((y / 2) * 80 + (y % 2) * 8192 + x / 8);
        return (vram[at] >> bit) & 1;
    }
    size_t plane_size = vram.size() / 4;
    int colour = 0;
    for (int p = 0; p < 4; ++p) {
        colour |= ((vram[p * plane_size + static_cast<size_t>(y * 80 + x / 8)] >> bit) & 1) << p;
    }
    return colour;
}

TEST(CompactBits, KeepsEverySecondPixelInOrder)
{
    // Bits 6, 4, 2 and 0 are kept and closed up. 0x14 has bits 4 and 2 set, which become bits 2
    // and 1, giving 6; 0xAA has only the dropped bits and gives 0.
    const std::pair<uint8_t, uint8_t> cases[] = {{0x55, 15}, {0xAA, 0}, {0x40, 8}, {0x01, 1},
                                                 {0xFF, 15}, {0x00, 0}, {0x14, 6}};
    for (auto [v, expected] : cases) {
        EXPECT_EQ(compact_bits(v), expected) << int(v);
    }
}

struct BankCase {
    int16_t adapter;
    int16_t board_size;
    // Width and stride are in bytes, height in pixel rows. The stride is one whole cell: 6 * 22 =
    // 132 on CGA, and 3 * 18 * 4 planes = 216 for a small EGA cell.
    int16_t width, height, stride;
    int source_offset;  // -1: shrunk EGA cells
};

TEST(PrepareSpriteBank, GeometryAndSourceFollowAdapterAndBoardSize)
{
    // Board sizes 9 and 10 stand on either side of the change from large to small cells.
    const BankCase cases[] = {{0, 9, 6, 22, 132, 3648}, {0, 10, 3, 10, 30, 4176}, {1, 9, 6, 38, 912, 0},
                              {1, 10, 3, 18, 216, -1},  {2, 4, 6, 38, 912, 0},    {0, 19, 3, 10, 30, 4176}};
    for (const BankCase& c : cases) {
        // No program runs here, so the toolkit is reset by hand. The program and adapter must be
        // in place before the bank is prepared from them.
        toolkit = ToolkitState{};
        toolkit.program = &FakeProgram::settings;
        fill_pattern(FakeProgram::sprite_buffer, 4900);
        toolkit.adapter = c.adapter;
        prepare_sprite_bank(c.board_size);
        EXPECT_EQ(toolkit.cell_width, c.width);
        EXPECT_EQ(toolkit.cell_height, c.height);
        EXPECT_EQ(toolkit.cell_stride, c.stride);
        // Shrunk cells are no straight copy of the file, so their bytes are left to the next test.
        if (c.source_offset >= 0) {
            for (int i = 0; i < 4 * c.stride; ++i) {
                ASSERT_EQ(toolkit.sprite_bank[i], pattern_byte(c.source_offset + i)) << i;
            }
        }
        for (int i = 4 * c.stride; i < 5 * c.stride; ++i) {
            ASSERT_EQ(toolkit.sprite_bank[i], 0xFF) << "cell 4 is solid";
        }
    }
}

TEST(PrepareSpriteBank, ShrunkEgaCellKeepsEvenRowsAndEverySecondPixel)
{
    toolkit = ToolkitState{};
    toolkit.program = &FakeProgram::settings;
    fill_pattern(FakeProgram::sprite_buffer, 4900);
    toolkit.adapter = 1;
    prepare_sprite_bank(10);
    for (int plane = 0; plane < 16; ++plane) {  // four cells of four planes
        // The 18 rows come from source rows 0, 2 and so on to 34; the last three of the 38 are not
        // used.
        for (int row = 0; row < 18; ++row) {
            for (int k = 0; k < 3; ++k) {
                // A source plane has 228 bytes in rows of 6, a shrunk one 54 in rows of 3. Plane
                // 5, row 2, k = 1 reads from 1140 + 24 + 2 = 1166 and lands at 270 + 6 + 1 = 277.
                int from = plane * 228 + 2 * row * 6 + 2 * k;
                // Two source bytes make one, the first in the high half. At offset 0 the bytes 3
                // and 10 shrink to 1 and 0, giving 0x10.
                uint8_t expected = static_cast<uint8_t>(compact_bits(pattern_byte(from)) * 16 +
                                                        compact_bits(pattern_byte(from + 1)));
                ASSERT_EQ(toolkit.sprite_bank[plane * 54 + row * 3 + k], expected)
                    << plane << " " << row << " " << k;
            }
        }
    }
}

struct CellCase {
    int16_t adapter;
    int16_t board_size;
    int16_t x, y;
    // The bounds are inclusive. On the EGA board of 19, cell 19 starts at byte column 1 + 18 * 3 =
    // 55, which is pixel 440, and at row 2 + 18 * 18 = 326.
    int left, top, right, bottom;  // pixel rectangle covered
};

TEST(DrawCell, CoversItsSquareAndNothingElse)
{
    const CellCase cases[] = {
        {1, 8, 1, 1, 8, 2, 55, 39},           // byte columns 1..6, rows 2..39
        {1, 19, 19, 19, 440, 326, 463, 343},  // a 19 board ends at byte column 57, row 343
        {0, 9, 9, 9, 392, 178, 439, 199},     // a 9 board on CGA ends at row 199
        {0, 12, 2, 3, 32, 22, 55, 31},
    };
    for (const CellCase& c : cases) {
        TestHost host;
        run_on_fresh_pc(host, [&] {
            // The adapter comes first, since both the graphics mode and the sprite bank depend on
            // it.
            toolkit.adapter = c.adapter;
            enter_graphics();
            prepare_sprite_bank(c.board_size);
            // Cell 4 is solid, so the whole rectangle should light up whatever the sprite buffer
            // holds.
            draw_cell(c.x, c.y, 4);
        });
        // pixel() gives a single bit on CGA, while on EGA four set planes make 15.
        int on = c.adapter == 0 ? 1 : 15;
        auto vram = emu::machine().vram_dump();
        // The loops go one pixel beyond each edge, so that a cell drawn too large or out of place
        // fails.
        for (int y = c.top - 1; y <= c.bottom + 1; ++y) {
            for (int x = c.left - 1; x <= c.right + 1; ++x) {
                bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
                // The CGA cell that ends at row 199 has no row below it to check.
                if (y < 0 || y >= emu::machine().screen_height()) {
                    continue;
                }
                ASSERT_EQ(pixel(vram, x, y), inside ? on : 0) << c.x << "," << c.y << " at " << x << "," << y;
            }
        }
    }
}

TEST(DrawBlockInColour, SetPixelsShowFifteenMinusTheColourAndClearOnesBlack)
{
    // The shown colour has the bits of the given one inverted: 9 (1001) shows as 6 (0110).
    const std::pair<uint16_t, int> cases[] = {{9, 6}, {0, 15}, {13, 2}, {12, 3}, {11, 4}, {10, 5}};
    for (auto [colour, shown] : cases) {
        TestHost host;
        ProgramSettings settings = FakeProgram::settings;
        settings.ega_mode = 0x0E;
        // Before C++20 a lambda cannot capture a structured binding by name, so the value is
        // copied into a new variable.
        run_on_fresh_pc(host, [&, colour = colour] {
            toolkit.program = &settings;
            toolkit.adapter = 1;
            enter_graphics();
            // Two rows of two bytes: in each row pixels 16 to 19 and 28 to 31 are set, and the
            // eight between them are clear.
            static const uint8_t picture[4] = {0xF0, 0x0F, 0xF0, 0x0F};
            draw_block_in_colour(2, 8, 2, 2, picture, colour);
        });
        auto vram = emu::machine().vram_dump();
        EXPECT_EQ(pixel(vram, 16, 8), shown) << colour;
        EXPECT_EQ(pixel(vram, 20, 8), 0) << colour;
        EXPECT_EQ(pixel(vram, 28, 8), shown) << colour;
        EXPECT_EQ(pixel(vram, 16, 9), shown) << colour;
    }
}

TEST(DrawBlockInColour, IgnoresTheColourOnCga)
{
    TestHost host;
    run_on_fresh_pc(host, [] {
        toolkit.adapter = 0;
        enter_graphics();
        // The set bits are the leftmost pixel of row 1 and the rightmost of row 2, so the block
        // also crosses from one CGA bank to the other.
        static const uint8_t picture[2] = {0x80, 0x01};
        draw_block_in_colour(0, 1, 1, 2, picture, 9);
    });
    auto vram = emu::machine().vram_dump();
    EXPECT_EQ(pixel(vram, 0, 1), 1);
    EXPECT_EQ(pixel(vram, 1, 1), 0);
    EXPECT_EQ(pixel(vram, 7, 2), 1);
}

// Border pictures that share some rows and differ in others: of each plane
// the first and the last row, a single row, a run, a whole plane, one byte
// of a row, and planes where two pictures are the same (pictures 0 and 2
// differ in plane 1 alone).
bool border_row_differs(int picture, int plane, int row)
{
    switch (picture * 4 + plane) {
    case 1 * 4 + 0: return row == 0 || (row >= 3 && row <= 7) || row == 17;
    case 1 * 4 + 2: return true;
    case 1 * 4 + 3: return row == 9;
    case 2 * 4 + 1: return row == 1 || row == 2 || row == 9 || row >= 16;
    default: return false;
    }
}

// A second set (variant 1) has other bytes in the same places.
void paint_border_pictures(int variant)
{
    const int w = toolkit.cell_width;
    const int h = toolkit.cell_height;
    const int planes = toolkit.adapter == 0 ? 1 : 4;
    for (int picture = 0; picture < 3; ++picture) {
        for (int plane = 0; plane < planes; ++plane) {
            for (int row = 0; row < h; ++row) {
                for (int k = 0; k < w; ++k) {
                    uint8_t value = static_cast<uint8_t>(plane * 37 + row * 11 + k * 5 + variant * 100);
                    if (border_row_differs(picture, plane, row) && (k == 1 || row != 9)) {
                        value = static_cast<uint8_t>(value ^ (picture * 0x35 + k + 1));
                    }
                    toolkit.sprite_bank[picture * toolkit.cell_stride + (plane * h + row) * w + k] = value;
                }
            }
        }
    }
}

// The border drawn square by square, each with its own store, taking the
// random numbers in the border's order.
void draw_border_square_by_square()
{
    for (int16_t x = 1; x <= 26; ++x) {
        draw_cell(x, 1, static_cast<int16_t>(random_next() % 3));
        draw_cell(x, 19, static_cast<int16_t>(random_next() % 3));
    }
    for (int16_t y = 1; y <= 19; ++y) {
        draw_cell(1, y, static_cast<int16_t>(random_next() % 3));
        draw_cell(26, y, static_cast<int16_t>(random_next() % 3));
    }
}

// What the screen shows after each border over the screen as the steps left
// it, drawn as the toolkit does, or (by_square) square by square.
std::vector<std::vector<uint8_t>> screens_after_borders(int16_t adapter, int16_t board_size, bool by_square)
{
    std::vector<std::vector<uint8_t>> screens;
    TestHost host;
    run_on_fresh_pc(host, [&] {
        toolkit.adapter = adapter;
        enter_graphics();
        prepare_sprite_bank(board_size);
        paint_border_pictures(0);
        auto border = [&] {
            if (by_square) {
                draw_border_square_by_square();
            } else {
                draw_random_border();
            }
            screens.push_back(emu::machine().vram_dump());
            screens.back().push_back(emu::machine().map_mask());
        };
        for (int i = 0; i < 6; ++i) {
            border();
        }
        // Text over the whole top row and down the right column.
        goto_text(1, 1);
        put_text("The top row of the border, over every square of it, as a title's text could do..");
        border();
        for (int16_t row = 1; row <= 25; ++row) {
            goto_text(77, row);
            put_text("###");
        }
        border();
        border();
        // A square drawn over by a game, then the bank prepared again.
        draw_cell(5, 1, 4);
        draw_cell(1, 7, 4);
        border();
        border();
        prepare_sprite_bank(board_size);
        paint_border_pictures(1);
        border();
        enter_graphics();
        border();
        border();
    });
    return screens;
}

// Every adapter, with the small cells of a large board (put together in the
// room after the bank's cells) and the large ones of a small board (CGA's
// also put together, EGA's too tall for the room and stored square by
// square).
TEST(DrawRandomBorder, LeavesTheScreenAsADrawingSquareBySquare)
{
    for (int16_t adapter : {int16_t{0}, int16_t{1}, int16_t{2}}) {
        for (int16_t board_size : {int16_t{17}, int16_t{5}}) {
            const auto drawn = screens_after_borders(adapter, board_size, false);
            const auto by_square = screens_after_borders(adapter, board_size, true);
            ASSERT_EQ(drawn.size(), by_square.size());
            for (size_t i = 0; i < drawn.size(); ++i) {
                ASSERT_EQ(drawn[i].size(), by_square[i].size());
                for (size_t at = 0; at < drawn[i].size(); ++at) {
                    ASSERT_EQ(drawn[i][at], by_square[i][at])
                        << "adapter " << adapter << ", board " << board_size << ", border " << i << ", byte " << at
                        << " (the last: the Map Mask)";
                }
            }
            EXPECT_NE(drawn[0], drawn[1]) << "the border changes";
        }
    }
}

class SpriteFile : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's directory.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sprite_file_test_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write_file(const char* name, int length)
    {
        std::ofstream out(dir / name, std::ios::binary);
        for (int i = 0; i < length; ++i) {
            out.put(static_cast<char>(pattern_byte(i)));
        }
    }
    // Loads the file as a board game does and reports the buffer.
    std::vector<uint8_t> load(const char* name, int16_t* failed)
    {
        // The buffer is 100 bytes longer than the count passed to the loader, so that a read past
        // the count would show.
        static uint8_t buffer[5000];
        // The buffer is static and would otherwise still hold the file of an earlier load.
        std::fill(std::begin(buffer), std::end(buffer), 0);
        TestHost host;
        // The load finds the file only if the reset in run_on_fresh_pc leaves these directories
        // set. They are cleared afterwards so that later tests do not search here.
        emu::machine().set_file_search_dirs({dir.string()});
        run_on_fresh_pc(host, [&] {
            load_sprite_file(name, buffer, 4900);
            *failed = toolkit.load_failed;
        });
        emu::machine().set_file_search_dirs({});
        return std::vector<uint8_t>(buffer, buffer + 5000);
    }
};

TEST_F(SpriteFile, ShortFileLeavesTheRestZero)
{
    write_file("shorttest.spr", 10);
    // Starting from -1 shows that the 0 was reported by the load.
    int16_t failed = -1;
    auto buffer = load("shorttest.spr", &failed);
    EXPECT_EQ(failed, 0);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(buffer[i], pattern_byte(i));
    }
    for (int i = 10; i < 5000; ++i) {
        ASSERT_EQ(buffer[i], 0) << i;
    }
}

TEST_F(SpriteFile, ReadsAtMostTheCountAndAFileOf4296BytesIsComplete)
{
    // 4296 bytes is the end of the last small CGA cell, 604 short of the count.
    write_file("full.spr", 4296);
    write_file("huge.spr", 20000);
    int16_t failed = -1;
    auto full = load("full.spr", &failed);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(full[4295], pattern_byte(4295));
    EXPECT_EQ(full[4296], 0);
    auto huge = load("huge.spr", &failed);
    EXPECT_EQ(huge[4899], pattern_byte(4899));
    // The file's byte here is 255, so a zero shows that reading stopped at the count.
    EXPECT_EQ(huge[4900], 0);
}

TEST_F(SpriteFile, MissingFileShowsOnlyTheMessageAndEndsTheProgram)
{
    TestHost host;
    ProgramSettings settings = FakeProgram::settings;
    settings.sprite_file_name = "nosuchfile.spr";
    bool screen_shown = false;
    static bool* shown;
    shown = &screen_shown;
    settings.enter_play = [] { *shown = true; };
    emu::machine().set_file_search_dirs({dir.string()});
    auto result = run_on_fresh_pc(host, [&] {
        paint_text_screen(0x1E);  // what the program found on the screen
        put_text("C:\\GAMES>");
        run_shell(settings);
    });
    emu::machine().set_file_search_dirs({});
    EXPECT_EQ(result.reason, emu::EndReason::program_ended);
    EXPECT_EQ(result.code, 1) << "the exit code (errorlevel) of a start without pictures";
    EXPECT_FALSE(screen_shown);
    EXPECT_EQ(emu::machine().video_mode(), 3);
    EXPECT_EQ(emu::machine().text_snapshot(), "C:\\GAMES>Unable to load graphics!\n" + std::string(24, '\n'));
    // In the colours found there, and the line ends: what DOS writes next
    // starts at column 1 of the row below.
    EXPECT_EQ(screen_attributes(), std::vector<std::string>(25, "1Ex80"));
    EXPECT_EQ(emu::machine().cursor_row(), 1);
    EXPECT_EQ(emu::machine().cursor_column(), 0);
    EXPECT_EQ(host.key_reads, 0) << "no screen asked for a key";
}

}  // namespace
