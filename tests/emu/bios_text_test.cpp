// The video BIOS: cursor, teletype output, scrolling and the palette read.

#include "emu_fixture.h"
#include "platform/emu/fonts.h"

namespace {

constexpr uint16_t text_segment = 0xB800;
constexpr uint16_t planar_segment = 0xA000;

// Rows and columns count from 0 in the numbers, while the texts count from 1: "column 80" is
// column 79, and "row 25" is row 24.
struct CursorCase {
    const char* what;
    int row, column;
    uint8_t ch;
    int expected_row, expected_column;
};

TEST_F(EmuTest, TeletypeMovesTheCursor)
{
    const CursorCase cases[] = {
        {"backspace moves left", 3, 5, 8, 3, 4},
        {"backspace stops at column 1", 3, 0, 8, 3, 0},
        {"carriage return goes to column 1", 3, 40, 13, 3, 0},
        {"line feed goes down, same column", 3, 40, 10, 4, 40},
        {"bell does not move", 3, 40, 7, 3, 40},
        {"a character advances", 3, 40, 'x', 3, 41},
        {"column 80 wraps to the next row", 3, 79, 'x', 4, 0},
        {"line feed on row 25 stays on row 25", 24, 7, 10, 24, 7},
        {"wrap on row 25 stays on row 25", 24, 79, 'x', 24, 0},
    };
    // The cursor rules must not depend on how a mode stores its characters, so all nine cases run
    // in text mode, in the CGA mode and in both planar modes. Setting the mode anew for each case
    // keeps the output of one case from reaching the next.
    for (uint8_t mode : {uint8_t{3}, uint8_t{6}, uint8_t{0x0E}, uint8_t{0x10}}) {
        for (const auto& c : cases) {
            set_mode(mode);
            set_cursor(c.row, c.column);
            put(c.ch);
            EXPECT_EQ(pc.cursor_row(), c.expected_row) << c.what << ", mode " << int{mode};
            EXPECT_EQ(pc.cursor_column(), c.expected_column) << c.what << ", mode " << int{mode};
        }
    }
}

TEST_F(EmuTest, ControlCodesDrawNothing)
{
    for (uint8_t mode : {uint8_t{3}, uint8_t{0x10}}) {
        set_mode(mode);
        set_cursor(5, 5);
        put('Q');
        // Taken with the Q already drawn, so that a backspace which erased would show: the four
        // codes take the cursor from column 6 back onto the Q, then to column 0 and down to row 6.
        // Row 5 is far enough from the bottom that the line feed does not scroll, which would
        // change the dump by itself.
        std::vector<uint8_t> before = pc.vram_dump();
        for (uint8_t ch : {uint8_t{8}, uint8_t{7}, uint8_t{13}, uint8_t{10}}) {
            put(ch);
        }
        EXPECT_EQ(pc.vram_dump(), before) << int{mode};
    }
}

TEST_F(EmuTest, BackspaceThenCharacterOverwrites)
{
    // After "ab" the cursor is at column 2; the backspace puts it on the b at column 1, and the c
    // takes that cell.
    put_text("ab\bc");
    EXPECT_EQ(snapshot_lines()[0], "ac");
}

TEST_F(EmuTest, SetAndReadCursor)
{
    set_cursor(24, 79);
    bios(0x03);
    EXPECT_EQ(out.dh, 24);
    EXPECT_EQ(out.dl, 79);
    in.bh = 1;  // another page: not the one shown
    in.dh = 2;
    in.dl = 2;
    bios(0x02);
    EXPECT_EQ(pc.cursor_row(), 24);
}

TEST_F(EmuTest, CursorBeyondTheScreenIsKeptOnIt)
{
    set_cursor(30, 90);
    EXPECT_EQ(pc.cursor_row(), 24);
    EXPECT_EQ(pc.cursor_column(), 79);
    put('x');  // must not write past video memory; the wrap scrolls it up a row
    // The x lands in the last cell, row 24, column 79, and the scroll then carries it to row 23:
    // byte (23 * 80 + 79) * 2 = 3838.
    EXPECT_EQ(pc.vram_dump()[(23 * 80 + 79) * 2], 'x');
}

TEST_F(EmuTest, TextModeTeletypeKeepsTheAttribute)
{
    // A text cell is a character byte followed by its attribute byte. The colours passed below
    // differ from these attributes, and one has bit 7 set, so any use of them would show at bytes
    // 1 or 3.
    store(text_segment, 0, {'a', 0x1E, 'b', 0x4F});
    put('X', 0x02);
    put('Y', 0x8F);
    std::vector<uint8_t> vram = pc.vram_dump();
    EXPECT_EQ(vram[0], 'X');
    EXPECT_EQ(vram[1], 0x1E);
    EXPECT_EQ(vram[2], 'Y');
    EXPECT_EQ(vram[3], 0x4F);
}

TEST_F(EmuTest, GraphicsTeletypeReplacesTheWholeCell)
{
    set_mode(0x10);
    std::vector<uint8_t> full(14 * 80, 0xFF);
    store(planar_segment, 0, full);  // every plane of text row 1 set: white
    put('A', 0x0C);                  // light red: planes 2 and 3
    std::vector<uint8_t> vram = pc.vram_dump();
    for (int r = 0; r < 14; ++r) {
        EXPECT_EQ(vram[plane_offset(0, r, 0)], 0) << r;
        EXPECT_EQ(vram[plane_offset(1, r, 0)], 0) << r;
        EXPECT_EQ(vram[plane_offset(2, r, 0)], emu::font_8x14[uint8_t{'A'}][r]) << r;
        EXPECT_EQ(vram[plane_offset(3, r, 0)], emu::font_8x14[uint8_t{'A'}][r]) << r;
        EXPECT_EQ(vram[plane_offset(0, r, 1)], 0xFF) << r;  // the next cell is untouched
    }
    // All planes must be writable again and set/reset off after the drawing, or the program's next
    // direct write to video memory would reach the wrong planes.
    EXPECT_EQ(pc.map_mask(), 0x0F);
    EXPECT_EQ(pc.enable_set_reset(), 0);
}

TEST_F(EmuTest, GraphicsTeletypeLeavesTheBiosRegisterState)
{
    set_mode(0x0E);
    // Leaves only plane 3 writable and turns set/reset on for planes 0 and 3. The teletype is
    // expected to end in the BIOS's own state, not to put these values back.
    out16(0x3C4, 2, 0x08);
    out16(0x3CE, 1, 0x09);
    put('A');
    EXPECT_EQ(pc.map_mask(), 0x0F);
    EXPECT_EQ(pc.enable_set_reset(), 0);
}

TEST_F(EmuTest, GraphicsTeletypeWithBit7XorsTheGlyph)
{
    set_mode(0x0E);
    std::vector<uint8_t> stripe(1, 0xF0);
    store(planar_segment, 0, stripe);  // row 0 of cell 1: 0xF0 in every plane
    // Bit 7 asks for XOR and the remaining 1 selects plane 0, so only that plane's stripe is
    // combined with the glyph.
    put('A', 0x81);
    std::vector<uint8_t> vram = pc.vram_dump();
    EXPECT_EQ(vram[plane_offset(0, 0, 0)], 0xF0 ^ emu::font_8x8[uint8_t{'A'}][0]);
    EXPECT_EQ(vram[plane_offset(1, 0, 0)], 0xF0);  // background left alone
    // These rows were zero before, and XOR with zero leaves the plain glyph.
    for (int r = 1; r < 8; ++r) {
        EXPECT_EQ(vram[plane_offset(0, r, 0)], emu::font_8x8[uint8_t{'A'}][r]) << r;
    }
}

TEST_F(EmuTest, CgaTeletypeIgnoresTheColour)
{
    set_mode(6);
    // Colour 0 would leave nothing visible if it were honoured here.
    put('W', 0x00);
    std::vector<uint8_t> vram = pc.vram_dump();
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(vram[cga_offset(r, 0)], emu::font_8x8[uint8_t{'W'}][r]) << r;
    }
}

TEST_F(EmuTest, LineFeedOnRow25ScrollsTextKeepingTheCursorAttribute)
{
    put_text("top");
    set_cursor(24, 0);
    put_text("bottom");
    // "bottom" ends with the cursor at column 6, and the + 1 picks the attribute byte of that
    // cell. The scroll must fill the whole new row with it.
    store(text_segment, (24 * 80 + 6) * 2 + 1, {0x4E});  // the cell under the cursor
    put(10);
    std::vector<std::string> lines = snapshot_lines();
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[23], "bottom");
    EXPECT_EQ(lines[24], "");
    std::vector<uint8_t> vram = pc.vram_dump();
    for (int column = 0; column < 80; ++column) {
        EXPECT_EQ(vram[(24 * 80 + column) * 2 + 1], 0x4E) << column;
    }
    // The row that moved up keeps its own attribute; only the new row takes 0x4E.
    EXPECT_EQ(vram[(23 * 80) * 2 + 1], 0x07);
}

TEST_F(EmuTest, LineFeedOnRow25ScrollsGraphicsWithABlackNewRow)
{
    struct Case {
        uint8_t mode;
        int cell_height;
    };
    for (const Case& c : {Case{6, 8}, Case{0x0E, 8}, Case{0x10, 14}}) {
        set_mode(c.mode);
        put_text("first");
        set_cursor(24, 0);
        // Colour 0x0F draws in all four planes, so looking at one plane is enough below: plane 0
        // for the moved glyph, plane 3 for the emptied row.
        put('M', 0x0F);
        put(10);
        std::vector<std::string> lines = snapshot_lines();
        EXPECT_EQ(lines[0], "") << int{c.mode};
        EXPECT_EQ(lines[23], "M") << int{c.mode};
        EXPECT_EQ(lines[24], "") << int{c.mode};
        std::vector<uint8_t> vram = pc.vram_dump();
        const uint8_t* glyph =
            c.cell_height == 8 ? emu::font_8x8[uint8_t{'M'}] : emu::font_8x14[uint8_t{'M'}];
        // The first pixel line of the row that M moves to: 23 * 8 = 184, or 23 * 14 = 322 with the
        // taller font. The new blank row starts one cell height further down.
        int top_of_row_24 = 23 * c.cell_height;
        for (int r = 0; r < c.cell_height; ++r) {
            size_t moved =
                c.mode == 6 ? cga_offset(top_of_row_24 + r, 0) : plane_offset(0, top_of_row_24 + r, 0);
            size_t bottom = c.mode == 6 ? cga_offset(top_of_row_24 + c.cell_height + r, 0)
                                        : plane_offset(3, top_of_row_24 + c.cell_height + r, 0);
            EXPECT_EQ(vram[moved], glyph[r]) << int{c.mode} << " row " << r;
            EXPECT_EQ(vram[bottom], 0) << int{c.mode} << " row " << r;
        }
    }
}

TEST_F(EmuTest, ScrollServiceMovesOnlyTheWindow)
{
    // Each row is ten copies of its digit and a closing letter, so every cell tells which row it
    // came from and the letter shows that nothing right of the window moved.
    for (int row = 0; row < 6; ++row) {
        set_cursor(row, 0);
        for (int column = 0; column < 10; ++column) {
            put(static_cast<uint8_t>('0' + row));
        }
        put(static_cast<uint8_t>('a' + row));
    }
    in.bh = 0x1F;
    in.ch = 1;  // rows 2 to 4, columns 3 to 6 (from 1)
    in.cl = 2;
    in.dh = 3;
    in.dl = 5;
    // One line up: row 1 takes "2222" from row 2 in columns 2 to 5, and row 3, having nothing
    // below it in the window, is blanked with the attribute in BH.
    bios(0x06, 1);
    std::vector<std::string> lines = snapshot_lines();
    EXPECT_EQ(lines[0], "0000000000a");
    EXPECT_EQ(lines[1], "1122221111b");
    EXPECT_EQ(lines[2], "2233332222c");
    EXPECT_EQ(lines[3], "33    3333d");
    EXPECT_EQ(lines[4], "4444444444e");
    std::vector<uint8_t> vram = pc.vram_dump();
    EXPECT_EQ(vram[(3 * 80 + 2) * 2 + 1], 0x1F);
    // Column 6 is the first one right of the window, so it keeps the attribute it had.
    EXPECT_EQ(vram[(3 * 80 + 6) * 2 + 1], 0x07);
}

TEST_F(EmuTest, ScrollWithZeroLinesClearsTheWindow)
{
    put_text("hello\r\nworld");
    in.bh = 0x07;
    in.ch = 0;
    in.cl = 0;
    in.dh = 24;
    in.dl = 79;
    bios(0x06, 0);
    // A blank row adds just its newline to the snapshot, hence 25 of them for a cleared screen.
    EXPECT_EQ(pc.text_snapshot(), std::string(25, '\n'));
}

TEST_F(EmuTest, GraphicsScrollFillsWithTheColour)
{
    set_mode(0x10);
    put_text("text");
    in.bh = 0x05;  // planes 0 and 2
    in.ch = 0;
    in.cl = 0;
    in.dh = 24;
    in.dl = 79;
    bios(0x06, 0);
    std::vector<uint8_t> vram = pc.vram_dump();
    // The last byte of the last line, 25 * 14 - 1 = 349, shows that the fill reaches the window's
    // far corner.
    EXPECT_EQ(vram[plane_offset(0, 349, 79)], 0xFF);
    EXPECT_EQ(vram[plane_offset(1, 0, 0)], 0x00);
    EXPECT_EQ(vram[plane_offset(2, 100, 40)], 0xFF);
    EXPECT_EQ(snapshot_lines()[0], "");
}

TEST_F(EmuTest, PaletteRegisterReadAnswersTheDefaults)
{
    // The values are not simply the colour numbers: colour 6 answers 0x14, and colours 8 to 15
    // answer 0x38 to 0x3F.
    const uint8_t expected[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                  0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    for (uint8_t colour = 0; colour < 16; ++colour) {
        in.bl = colour;
        bios(0x10, 0x07);
        EXPECT_EQ(out.bh, expected[colour]) << int{colour};
        EXPECT_EQ(out.bl, colour);  // the colour stays where the teletype reads it
    }
}

TEST_F(EmuTest, UnknownServicesChangeNothing)
{
    put('x');
    std::vector<uint8_t> before = pc.vram_dump();
    in.bl = 3;
    bios(0x0B, 0x00);
    bios(0x10, 0x00);
    EXPECT_EQ(pc.vram_dump(), before);
    EXPECT_EQ(pc.cursor_column(), 1);
}

TEST_F(EmuTest, BellSoundsTheBiosToneBriefly)
{
    put(7);
    // One entry starts the tone and a second, 0, stops it. The size is asserted because the next
    // lines index the vector.
    ASSERT_EQ(host.tones.size(), 2u);
    // The timer's input clock divided by the count 0x528 (1320) gives about 903.9 Hz.
    EXPECT_NEAR(host.tones[0], 1193182.0 / 0x528, 0.01);
    EXPECT_EQ(host.tones[1], 0);
    EXPECT_EQ(pc.port61(), 0);
    EXPECT_EQ(pc.speaker_hz(), 0);
}

}  // namespace
