// Video memory, the EGA write logic, mode sets and what a front end sees.

#include "emu_fixture.h"

#include <random>

namespace {

// Each test puts the machine into a known mode, acts on it through ports, stores to video memory
// or BIOS calls, and reads back the memory dump, rendered pixels, text snapshot, screen version or
// changed areas. A mode set comes first wherever registers matter, because it puts them back to
// their defaults and clears memory. Tests of changes call `clear_changed_area` after the setup, so
// that what is marked afterwards belongs to the step under test. The last two randomized tests
// compare two routes to the same screen: changed areas against a whole render, and one request for
// many rows against single stores.
constexpr uint16_t text_segment = 0xB800;
constexpr uint16_t planar_segment = 0xA000;
// This is the index port, and the data port is one above it. Index 2 is the map mask, whose bits 0
// to 3 let a store reach planes 0 to 3.
constexpr uint16_t sequencer = 0x3C4;
// Index and data ports work as on the sequencer. The tests use index 0 for Set/Reset, 1 for Enable
// Set/Reset, 3 for data rotate and 8 for the bit mask.
constexpr uint16_t graphics_controller = 0x3CE;

struct ModeCase {
    uint8_t mode;
    int height;
    size_t vram_size;
};

TEST_F(EmuTest, EachModeHasItsResolutionAndVideoMemorySize)
{
    // Text needs 80 * 25 cells of two bytes, which is 4000. Mode 6 has its full 16384 bytes,
    // though 200 rows of 80 bytes fill only 16000. The EGA modes count all four planes, so mode
    // 10h gives 4 * 80 * 350 = 112000.
    const ModeCase cases[] = {
        {3, 400, 4000},
        {6, 200, 16384},
        {0x0E, 200, 4 * 80 * 200},
        {0x10, 350, 4 * 80 * 350},
    };
    for (const auto& c : cases) {
        set_mode(c.mode);
        EXPECT_EQ(pc.video_mode(), c.mode);
        EXPECT_EQ(pc.screen_width(), 640);
        EXPECT_EQ(pc.screen_height(), c.height) << int{c.mode};
        EXPECT_EQ(pc.vram_dump().size(), c.vram_size) << int{c.mode};
        // The vector starts empty, so the size checked below is the one `render` gives it.
        std::vector<uint32_t> pixels;
        pc.render(pixels);
        EXPECT_EQ(pixels.size(), static_cast<size_t>(640 * c.height)) << int{c.mode};
    }
}

TEST_F(EmuTest, ModeSetClearsMemoryHomesCursorAndResetsEgaRegisters)
{
    set_mode(0x10);
    // This store comes before the map mask is narrowed, so all four planes hold something for the
    // mode set to clear.
    store(planar_segment, 0, {0xFF, 0xFF});
    // Each register is moved off its default here. Otherwise the checks after the second mode set
    // would pass even if it left the registers alone.
    out16(sequencer, 2, 0x03);
    out16(graphics_controller, 0, 0x05);
    out16(graphics_controller, 1, 0x09);
    out16(graphics_controller, 8, 0x0F);
    out16(graphics_controller, 3, 0x02);
    set_cursor(10, 20);

    set_mode(0x0E);

    std::vector<uint8_t> vram = pc.vram_dump();
    EXPECT_EQ(std::count(vram.begin(), vram.end(), 0), static_cast<long>(vram.size()));
    EXPECT_EQ(pc.cursor_row(), 0);
    EXPECT_EQ(pc.cursor_column(), 0);
    EXPECT_EQ(pc.map_mask(), 0x0F);
    EXPECT_EQ(pc.set_reset(), 0);
    EXPECT_EQ(pc.enable_set_reset(), 0);
    // Reading a register back takes two steps: the index port selects it, then the data port
    // returns its value.
    pc.out8(graphics_controller, 8);
    EXPECT_EQ(pc.in8(graphics_controller + 1), 0xFF);  // bit mask
    pc.out8(graphics_controller, 3);
    EXPECT_EQ(pc.in8(graphics_controller + 1), 0);  // data rotate
}

TEST_F(EmuTest, ResetReturnsToTheBlankTextScreen)
{
    set_mode(0x10);
    put_text("graphics");
    out16(sequencer, 2, 0x01);
    pc.reset();
    EXPECT_EQ(pc.video_mode(), 3);
    // Blank cells at the end of a row are dropped but every row keeps its newline, so an empty
    // screen is 25 newlines.
    EXPECT_EQ(pc.text_snapshot(), std::string(25, '\n'));
    EXPECT_EQ(pc.cursor_column(), 0);
    EXPECT_EQ(pc.map_mask(), 0x0F);
}

TEST_F(EmuTest, TextModeSetFillsBlanksInGrey)
{
    store(text_segment, 0, {'X', 0x4F});
    set_mode(3);
    std::vector<uint8_t> vram = pc.vram_dump();
    // Cells are pairs of character and attribute, hence the step of two. A blank is a space with
    // attribute 07h, not a zero byte as in the graphics modes.
    for (size_t i = 0; i < vram.size(); i += 2) {
        ASSERT_EQ(vram[i], ' ') << i;
        ASSERT_EQ(vram[i + 1], 0x07) << i;
    }
}

TEST_F(EmuTest, UnknownModeIsIgnored)
{
    set_mode(0x10);
    store(planar_segment, 0, {0xAA});
    // The old contents must survive along with the mode number: an unknown mode may not clear
    // memory on its way to being ignored.
    set_mode(0x13);
    EXPECT_EQ(pc.video_mode(), 0x10);
    EXPECT_EQ(pc.vram_dump()[0], 0xAA);
}

// One byte stored at A000:0000 over planes that all held 3Ch.
struct WriteModeCase {
    const char* what;
    // The order matters, since the table fills these by position. Enable Set/Reset comes before
    // Set/Reset here, although their register indexes are 1 and 0.
    uint8_t map_mask, enable_set_reset, set_reset, bit_mask, data_rotate, source;
    // The byte expected in planes 0 to 3 after the store. A plane left out by the map mask still
    // holds 3Ch.
    uint8_t planes[4];
};

TEST_F(EmuTest, EgaWriteModeZero)
{
    // clang-format off
    const WriteModeCase cases[] = {
        {"all planes take the byte", 0x0F, 0, 0, 0xFF, 0, 0xA5, {0xA5, 0xA5, 0xA5, 0xA5}},
        {"map mask selects planes 0 and 2", 0x05, 0, 0, 0xFF, 0, 0xFF, {0xFF, 0x3C, 0xFF, 0x3C}},
        {"map mask selects plane 3 alone", 0x08, 0, 0, 0xFF, 0, 0x00, {0x3C, 0x3C, 0x3C, 0x00}},
        {"set/reset 0 on planes 0 and 3: colour 6", 0x0F, 0x09, 0, 0xFF, 0, 0xFF, {0x00, 0xFF, 0xFF, 0x00}},
        {"set/reset 0 on planes 0 and 3, clear source: black", 0x0F, 0x09, 0, 0xFF, 0, 0x00, {0, 0, 0, 0}},
        {"half a byte: colour 6 left, black right", 0x0F, 0x09, 0, 0xFF, 0, 0xF0, {0x00, 0xF0, 0xF0, 0x00}},
        {"set/reset ones where enabled", 0x0F, 0x0F, 0x0A, 0xFF, 0, 0x00, {0x00, 0xFF, 0x00, 0xFF}},
        {"set/reset ignored where not enabled", 0x0F, 0x00, 0x0F, 0xFF, 0, 0x81, {0x81, 0x81, 0x81, 0x81}},
        {"set/reset still limited by the map mask", 0x02, 0x0F, 0x0F, 0xFF, 0, 0x00, {0x3C, 0xFF, 0x3C, 0x3C}},
        {"bit mask keeps the (empty) latches elsewhere", 0x0F, 0, 0, 0x0F, 0, 0xFF, {0x0F, 0x0F, 0x0F, 0x0F}},
        {"data rotate by one", 0x0F, 0, 0, 0xFF, 0x01, 0x03, {0x81, 0x81, 0x81, 0x81}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The mode set must come before the 3Ch store. It restores the default registers left
        // changed by the previous case, so that 3Ch reaches all planes unaltered.
        set_mode(0x10);
        store(planar_segment, 0, {0x3C});
        out16(sequencer, 2, c.map_mask);
        out16(graphics_controller, 0, c.set_reset);
        out16(graphics_controller, 1, c.enable_set_reset);
        out16(graphics_controller, 8, c.bit_mask);
        out16(graphics_controller, 3, c.data_rotate);
        // With enable 09h and Set/Reset 0, planes 0 and 3 take zeros while planes 1 and 2 take the
        // source; FFh then gives binary 0110, colour 6. Nothing reads video memory first, so the
        // latches are still zero: bit mask 0Fh with source FFh leaves 0Fh, not 3Fh, despite the
        // 3Ch in memory. Rotating 03h right by one gives 81h.
        store(planar_segment, 0, {c.source});
        std::vector<uint8_t> vram = pc.vram_dump();
        for (int plane = 0; plane < 4; ++plane) {
            EXPECT_EQ(vram[plane_offset(plane, 0, 0)], c.planes[plane]) << c.what << ", plane " << plane;
        }
    }
}

TEST_F(EmuTest, SixteenBitWritesReachIndexAndDataPorts)
{
    // OUT DX, AX: index in the low byte, value in the high byte.
    pc.out8(sequencer, 2);
    // The data write goes to the register whose index was written last.
    pc.out8(sequencer + 1, 0x04);
    EXPECT_EQ(pc.map_mask(), 0x04);
    // The two registers get different values, so a mix-up of index 0 and index 1 would show.
    pc.out8(graphics_controller, 1);
    pc.out8(graphics_controller + 1, 0x09);
    pc.out8(graphics_controller, 0);
    pc.out8(graphics_controller + 1, 0x06);
    EXPECT_EQ(pc.enable_set_reset(), 0x09);
    EXPECT_EQ(pc.set_reset(), 0x06);
}

TEST_F(EmuTest, PlanarStoresFollowRowsOfEightyBytes)
{
    set_mode(0x10);
    out16(sequencer, 2, 0x01);
    // The offset is 27999, the last byte of a plane of 350 rows. Map mask 01h sends it to plane 0
    // alone.
    store(planar_segment, 80 * 349 + 79, {0x5A});
    EXPECT_EQ(pc.vram_dump()[plane_offset(0, 349, 79)], 0x5A);
}

TEST_F(EmuTest, CgaEvenRowsInFirstBankOddRowsInSecond)
{
    set_mode(6);
    // Row y starts at y / 2 * 80 in its bank, and the bank for odd rows begins at 8192. Row 199 is
    // therefore at 8192 + 80 * 99. Bit 7 is the leftmost pixel of a byte: 40h lights x = 1, and
    // 01h in byte 79 lights x = 79 * 8 + 7 = 639.
    store(text_segment, 0, {0x80});               // row 0, left pixel
    store(text_segment, 8192, {0x40});            // row 1
    store(text_segment, 80 + 79, {0x01});         // row 2, right pixel
    store(text_segment, 8192 + 80 * 99, {0xFF});  // row 199
    std::vector<uint32_t> pixels;
    pc.render(pixels);
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * 640 + x)]; };
    EXPECT_EQ(at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(at(1, 0), 0u);
    EXPECT_EQ(at(1, 1), 0xFFFFFFu);
    EXPECT_EQ(at(0, 1), 0u);
    EXPECT_EQ(at(639, 2), 0xFFFFFFu);
    EXPECT_EQ(at(0, 199), 0xFFFFFFu);
    EXPECT_EQ(at(0, 198), 0u);
}

struct IgnoredStoreCase {
    uint8_t mode;
    uint16_t segment, offset;
};

TEST_F(EmuTest, StoresOutsideTheActiveModesMemoryAreIgnored)
{
    // clang-format off
    const IgnoredStoreCase cases[] = {
        {3, text_segment, 4000},
        {3, planar_segment, 0},
        {6, planar_segment, 0},
        {6, text_segment, 16384},
        {0x10, text_segment, 0},
        {0x10, planar_segment, 80 * 350},
        {0x0E, planar_segment, 80 * 200},
        {0x0E, 0xFFFF, 0xFFFF},
    };
    // clang-format on
    for (const auto& c : cases) {
        set_mode(c.mode);
        // The whole dump is compared, so a store that wrapped round or landed at some other place
        // would be noticed too. Several cases start at the first byte past the end, such as 4000
        // in text mode and 80 * 350 in mode 10h.
        std::vector<uint8_t> before = pc.vram_dump();
        store(c.segment, c.offset, {0xFF, 0xFF, 0xFF});
        EXPECT_EQ(pc.vram_dump(), before) << int{c.mode} << " " << c.segment << ":" << c.offset;
    }
}

TEST_F(EmuTest, StoreCrossingTheEndKeepsTheBytesInside)
{
    set_mode(3);
    // Offsets 3998 and 3999 are the last cell of the screen. The other two bytes fall past its
    // end, and must not cause the first two to be dropped.
    store(text_segment, 3998, {'Z', 0x1E, 'Q', 0x2F});
    std::vector<uint8_t> vram = pc.vram_dump();
    EXPECT_EQ(vram[3998], 'Z');
    EXPECT_EQ(vram[3999], 0x1E);
}

TEST_F(EmuTest, SegmentAndOffsetCombineAsOnThePc)
{
    set_mode(0x10);
    store(0xA005, 0x0000, {0x77});  // A005:0000 = A000:0050, row 1
    EXPECT_EQ(pc.vram_dump()[plane_offset(0, 1, 0)], 0x77);
}

TEST_F(EmuTest, RenderUsesTheDefaultPalette)
{
    // Indexed by colour number. Entry 6 is brown, AA5500, and so breaks the pattern of the other
    // dark colours.
    const uint32_t expected[16] = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
    };
    for (uint8_t mode : {uint8_t{0x10}, uint8_t{0x0E}}) {
        set_mode(mode);
        // Byte column c shows colour c, all 8 pixels of row 0.
        out16(graphics_controller, 1, 0x0F);
        for (uint8_t colour = 0; colour < 16; ++colour) {
            // With Set/Reset enabled on all planes, the colour comes from this register and the
            // stored 00h has no effect. Colour 5 sets planes 0 and 2 to FFh and clears planes 1
            // and 3.
            out16(graphics_controller, 0, colour);
            store(planar_segment, colour, {0x00});
        }
        std::vector<uint32_t> pixels;
        pc.render(pixels);
        for (int colour = 0; colour < 16; ++colour) {
            // Pixel 3 is inside the eight pixels of the byte, so column c is sampled at x = c * 8
            // + 3 of row 0.
            EXPECT_EQ(pixels[static_cast<size_t>(colour * 8 + 3)], expected[colour])
                << "mode " << int{mode} << ", colour " << colour;
        }
    }
}

TEST_F(EmuTest, RenderTextModeWithForegroundAndBackground)
{
    // Yellow on blue; bit 7 (blink) does not brighten the background.
    store(text_segment, 0, {0xDB, 0x9E});  // a full block: every pixel foreground
    // In 9Eh the low four bits give colour 14, yellow, and bits 4 to 6 give background 1, blue.
    // Counting bit 7 as well would give background 9, the bright blue.
    store(text_segment, 2, {' ', 0x9E});   // a space: every pixel background
    std::vector<uint32_t> pixels;
    pc.render(pixels);
    // Cells are 8 by 16 pixels, so x = 4 and x = 12 on pixel row 8 fall in the first and second
    // cells.
    EXPECT_EQ(pixels[640 * 8 + 4], 0xFFFF55u);
    EXPECT_EQ(pixels[640 * 8 + 12], 0x0000AAu);
    EXPECT_EQ(pixels[640 * 399 + 639], 0u);  // a blank grey-on-black cell
}

TEST_F(EmuTest, ScreenVersionMovesWithEveryChangeOnScreen)
{
    uint64_t v0 = pc.screen_version();
    store(text_segment, 0, {'A'});
    uint64_t v1 = pc.screen_version();
    // The character differs from the 'A' just stored, so the screen changes even if the cursor is
    // on that same cell.
    put('B');
    uint64_t v2 = pc.screen_version();
    set_mode(0x10);
    uint64_t v3 = pc.screen_version();
    EXPECT_LT(v0, v1);
    EXPECT_LT(v1, v2);
    EXPECT_LT(v2, v3);
    // Neither reading the clock nor moving the cursor changes a pixel, so the version must stay at
    // v3.
    pc.read_tick_count();
    set_cursor(3, 3);
    EXPECT_EQ(pc.screen_version(), v3);
}

bool same_area(emu::ScreenArea a, emu::ScreenArea b)
{
    // Two empty areas are equal whatever their coordinates, so a case may write `{}` for no
    // change.
    return (a.empty() && b.empty()) || (a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h);
}

// The fixture's requests, open to the table of cases below.
class ChangeTest : public EmuTest {
public:
    void store_at(uint16_t segment, uint16_t offset, std::vector<uint8_t> bytes)
    {
        store(segment, offset, bytes);
    }
    void map_mask(uint8_t mask) { out16(sequencer, 2, mask); }
    // With enable 0Fh, later stores paint `colour` whatever byte they carry, until a mode set or
    // another call changes the registers.
    void set_reset(uint8_t enable, uint8_t colour)
    {
        out16(graphics_controller, 1, enable);
        out16(graphics_controller, 0, colour);
    }
    void put_at(int row, int column, uint8_t ch, uint8_t colour)
    {
        // The cursor is placed on every call, so a repeated call writes to the same cell again.
        set_cursor(row, column);
        put(ch, colour);
    }
};

struct ChangeCase {
    const char* what;
    uint8_t mode;
    // A plain function pointer takes only lambdas without captures, so the fixture is passed in as
    // `t`.
    void (*before)(ChangeTest& t);  // may be null
    void (*action)(ChangeTest& t);
    emu::ScreenArea area;  // empty: nothing changed, the version stays
};

TEST_F(ChangeTest, OnlyWhatChangesOnScreenMovesTheVersionAndMarksItsArea)
{
    // Areas are in pixels and cover whole bytes or character cells. In text mode row 2, column 5
    // gives x = 40, y = 32 and a cell of 8 by 16, while mode 0Eh has cells of 8 by 8. In mode 6,
    // offset 8192 + 80 is the second row of the odd bank, so y = 3.
    const ChangeCase cases[] = {
        {"text: a character over a blank",
         3,
         nullptr,
         [](ChangeTest& t) {
             t.store_at(text_segment, 0, {'A', 0x07});
         },
         {0, 0, 8, 16}},
        {"text: the blank that is there",
         3,
         nullptr,
         [](ChangeTest& t) {
             t.store_at(text_segment, 0, {' ', 0x07});
         },
         {}},
        {"text: an attribute of row 1 and the cell after it",
         3,
         nullptr,
         [](ChangeTest& t) {
             // Offset 161 is the attribute of the first cell in row 1. The next two bytes are the
             // second cell: its character stays a blank, but its attribute changes, so both cells
             // are marked.
             t.store_at(text_segment, 161, {0x70, ' ', 0x1F});
         },
         {0, 16, 16, 16}},
        {"text: the BIOS writes the character that is there",
         3,
         [](ChangeTest& t) { t.put_at(2, 5, 'x', 7); },
         [](ChangeTest& t) { t.put_at(2, 5, 'x', 7); },
         {}},
        {"text: the BIOS writes another character",
         3,
         [](ChangeTest& t) { t.put_at(2, 5, 'x', 7); },
         [](ChangeTest& t) { t.put_at(2, 5, 'y', 7); },
         {40, 32, 8, 16}},
        {"EGA: zeros over zeros",
         0x10,
         nullptr,
         [](ChangeTest& t) {
             t.store_at(planar_segment, 80 * 3, {0, 0, 0});
         },
         {}},
        {"EGA: two bytes of row 2",
         0x10,
         nullptr,
         [](ChangeTest& t) {
             t.store_at(planar_segment, 80 * 2 + 3, {0xFF, 0x01});
         },
         {24, 2, 16, 1}},
        {"EGA: a run over the end of a row",
         0x10,
         nullptr,
         [](ChangeTest& t) {
             // The bytes are the last of row 5 and the first of row 6. One rectangle holding both
             // has to span the full 640 pixels of two rows.
             t.store_at(planar_segment, 80 * 5 + 79, {0x80, 0x80});
         },
         {0, 5, 640, 2}},
        {"EGA: plane 1 keeps its byte while plane 0 would differ",
         0x10,
         [](ChangeTest& t) {
             // The mask stays set for the action. Plane 1 already holds 5Ah there; plane 0 holds
             // zero, but the store cannot reach it, so nothing changes.
             t.map_mask(0x02);
             t.store_at(planar_segment, 7, {0x5A});
         },
         [](ChangeTest& t) { t.store_at(planar_segment, 7, {0x5A}); },
         {}},
        {"EGA: Set/Reset paints the colour already there",
         0x10,
         [](ChangeTest& t) {
             // Both stores paint colour 6 on all planes. The bytes 00h and FFh differ, yet the
             // resulting planes do not, which is what must be compared.
             t.set_reset(0x0F, 0x06);
             t.store_at(planar_segment, 9, {0x00});
         },
         [](ChangeTest& t) { t.store_at(planar_segment, 9, {0xFF}); },
         {}},
        {"EGA: the BIOS writes the character and colour there",
         0x10,
         [](ChangeTest& t) { t.put_at(1, 1, 'K', 12); },
         [](ChangeTest& t) { t.put_at(1, 1, 'K', 12); },
         {}},
        {"EGA: the BIOS writes it in another colour",
         0x0E,
         [](ChangeTest& t) { t.put_at(1, 1, 'K', 12); },
         [](ChangeTest& t) { t.put_at(1, 1, 'K', 13); },
         {8, 8, 8, 8}},
        {"CGA: an odd row",
         6,
         nullptr,
         [](ChangeTest& t) { t.store_at(text_segment, 8192 + 80, {0x01}); },
         {0, 3, 8, 1}},
        {"CGA: past row 199, where nothing shows",
         6,
         nullptr,
         [](ChangeTest& t) { t.store_at(text_segment, 8000, {0xFF}); },
         {}},
    };
    for (const auto& c : cases) {
        set_mode(c.mode);
        if (c.before != nullptr) {
            c.before(*this);
        }
        // The mode set and `before` mark areas and move the version themselves. Clearing and
        // reading the version must follow them, so that only the action is measured.
        pc.clear_changed_area();
        const uint64_t version = pc.screen_version();
        c.action(*this);
        EXPECT_EQ(pc.screen_version() != version, !c.area.empty()) << c.what;
        const emu::ScreenArea area = pc.changed_area();
        EXPECT_TRUE(same_area(area, c.area))
            << c.what << ": " << area.x << "," << area.y << " " << area.w << "x" << area.h;
    }
}

TEST_F(EmuTest, AModeSetMarksTheWholeScreen)
{
    for (uint8_t mode : {uint8_t{0x10}, uint8_t{0x0E}, uint8_t{6}, uint8_t{3}}) {
        set_mode(mode);
        pc.clear_changed_area();
        // The mode is set a second time, over a screen that is already blank. The whole screen
        // must be marked even though no pixel differs.
        set_mode(mode);
        EXPECT_TRUE(same_area(pc.changed_area(), emu::ScreenArea{0, 0, 640, pc.screen_height()}))
            << int{mode};
    }
}

// Whether every pixel of `area` lies in one of the areas.
bool covered(const emu::ChangedAreas& areas, emu::ScreenArea area)
{
    // The test goes pixel by pixel because several areas may cover `area` together when none does
    // alone. An empty `area` counts as covered.
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            bool in = false;
            for (int i = 0; i < areas.count() && !in; ++i) {
                const emu::ScreenArea& a = areas[i];
                in = x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h;
            }
            if (!in) {
                return false;
            }
        }
    }
    return true;
}

// A change after another is held in the areas, whichever side of the
// first it reaches past; one inside the first changes nothing.
TEST(ChangedAreas, HoldEveryChangeWhereverItLiesAgainstTheOneBefore)
{
    // This spans x 8 to 55 and y 2 to 39. The row at y = 40 therefore touches it without
    // overlapping.
    const emu::ScreenArea picture{8, 2, 48, 38};
    const struct {
        const char* what;
        emu::ScreenArea then;
        bool inside;
    } cases[] = {
        {"inside", {16, 10, 8, 1}, true},
        {"the same", picture, true},
        {"past the right edge", {48, 10, 16, 1}, false},
        {"past the left edge", {0, 10, 16, 1}, false},
        {"above the top", {16, 0, 8, 4}, false},
        {"below the bottom", {16, 38, 8, 4}, false},
        {"wider on both sides", {0, 10, 64, 1}, false},
        {"the row right below", {8, 40, 48, 1}, false},
        {"the row right below, wider", {8, 40, 56, 1}, false},
        {"far away", {560, 300, 16, 8}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        emu::ChangedAreas areas;
        areas.add(picture);
        areas.add(c.then);
        EXPECT_TRUE(covered(areas, picture));
        EXPECT_TRUE(covered(areas, c.then));
        // Only a change inside the first has a fixed outcome: one area, not grown. For the others,
        // joining and keeping apart are both accepted as long as everything is covered.
        if (c.inside) {
            ASSERT_EQ(areas.count(), 1);
            EXPECT_TRUE(same_area(areas[0], picture));
        }
    }
}

TEST_F(EmuTest, ChangesFarApartKeepAreasOfTheirOwnAndNeighboursShareOne)
{
    set_mode(0x10);
    pc.clear_changed_area();
    // A picture six bytes wide stored row by row in the top left corner,
    // the same at the bottom right, and a row more under the first.
    for (uint16_t row = 0; row < 38; ++row) {
        store(planar_segment, static_cast<uint16_t>(row * 80), {1, 2, 3, 4, 5, 6});
        // Byte 74 is x = 592, and six bytes from there reach the right edge at 640.
        store(planar_segment, static_cast<uint16_t>((300 + row) * 80 + 74), {1, 2, 3, 4, 5, 6});
    }
    // Row 38 lies directly under the first picture, so that area grows from 38 to 39 rows and no
    // third one appears.
    store(planar_segment, 38 * 80, {9, 9, 9, 9, 9, 9});
    const emu::ChangedAreas& areas = pc.changed_areas();
    ASSERT_EQ(areas.count(), 2);
    EXPECT_TRUE(same_area(areas[0], emu::ScreenArea{0, 0, 48, 39}));
    EXPECT_TRUE(same_area(areas[1], emu::ScreenArea{592, 300, 48, 38}));
    // The single area is the rectangle around both: the full width, and down to row 300 + 38 =
    // 338.
    EXPECT_TRUE(same_area(pc.changed_area(), emu::ScreenArea{0, 0, 640, 338}));
    // However many far apart, they never take more than the areas kept.
    for (uint16_t i = 0; i < 30; ++i) {
        // Each store is 11 rows below the last and 7 bytes further right, wrapping at 80. The
        // earlier areas are not cleared, so these come on top of them.
        store(planar_segment, static_cast<uint16_t>(i * 11 * 80 + (i * 7) % 80), {0x55});
    }
    EXPECT_LE(pc.changed_areas().count(), emu::ChangedAreas::max_areas);
}

// What a front end does: render the changed area into the last frame. It
// must give the frame render() gives, after stores of any kind.
TEST_F(EmuTest, RenderingTheChangedAreaIntoTheLastFrameGivesTheWholeFrame)
{
    // The fixed seed gives the same sequence on each run, so a reported mode and round can be
    // reproduced.
    std::mt19937 random(7);
    for (uint8_t mode : {uint8_t{0x10}, uint8_t{0x0E}, uint8_t{6}, uint8_t{3}}) {
        set_mode(mode);
        std::vector<uint32_t> frame;
        // The frame must match the screen before the areas are cleared, since from here on it is
        // brought up to date from changed areas alone.
        pc.render(frame);
        pc.clear_changed_area();
        // Height 400 means text mode, which shares B800 with mode 6. The two EGA modes use A000.
        const uint16_t segment = pc.screen_height() == 400 || mode == 6 ? text_segment : planar_segment;
        for (int round = 0; round < 300; ++round) {
            switch (random() % 5) {
            case 0: out16(sequencer, 2, static_cast<uint8_t>(random() & 0x0F)); break;
            case 1:
                out16(graphics_controller, 1, static_cast<uint8_t>(random() & 0x0F));
                out16(graphics_controller, 0, static_cast<uint8_t>(random() & 0x0F));
                break;
            case 2:
                set_cursor(static_cast<int>(random() % 25), static_cast<int>(random() % 80));
                put(static_cast<uint8_t>('!' + random() % 90), static_cast<uint8_t>(random() & 0x8F));
                break;
            // Two of the five outcomes land here, so stores are the most frequent step. Offsets
            // run below 28000, the size of a plane in mode 10h; in the smaller modes many stores
            // lie partly or wholly outside. The run may also be empty.
            default: {
                std::vector<uint8_t> bytes(random() % 100);
                for (auto& b : bytes) {
                    b = static_cast<uint8_t>(random());
                }
                store(segment, static_cast<uint16_t>(random() % 28000), bytes);
            }
            }
            // Rendering in about one round of four lets several changes gather, so the joining of
            // areas is tested as well.
            if (random() % 4 == 0) {
                const emu::ChangedAreas& changed = pc.changed_areas();
                for (int i = 0; i < changed.count(); ++i) {
                    pc.render_area(frame, changed[i]);
                }
                // The areas are cleared only after the loop has finished reading them.
                pc.clear_changed_area();
                std::vector<uint32_t> whole;
                pc.render(whole);
                // The frame carries over to later rounds, so one missed pixel could fail them too;
                // the assertion stops at the first.
                ASSERT_EQ(frame, whole) << "mode " << int{mode} << ", round " << round;
            }
        }
    }
}

TEST_F(EmuTest, TextSnapshotInTextModeShowsCodePage437)
{
    store(text_segment, 0, {0xC9, 0x07, 0xCD, 0x07, 0x01, 0x07, 'a', 0x07});
    // Offset 160 + 10 is row 1, column 5. The five blanks before the character are kept in the
    // snapshot, while those after it are dropped.
    store(text_segment, 160 + 10, {'x', 0x07});
    std::vector<std::string> lines = snapshot_lines();
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], "\u2554\u2550\u263Aa");
    EXPECT_EQ(lines[1], "     x");
    EXPECT_EQ(lines[24], "");
}

TEST_F(EmuTest, TextSnapshotInGraphicsModesForgetsCellsDrawnOver)
{
    struct Case {
        uint8_t mode;
        uint16_t segment;
        uint16_t last_row_of_cell_0;   // offset of the bottom pixel row of cell (row 0, column 1)
        uint16_t first_row_of_cell_1;  // offset of the top pixel row of cell (row 1, column 1)
    };
    // Cells are 8 pixel rows high in modes 6 and 0Eh and 14 in mode 10h, so row 0 ends at pixel
    // row 7 or 13. In mode 6, pixel row 7 is the fourth of the odd bank, 8192 + 3 * 80, and pixel
    // row 8 is the fifth of the even bank, 4 * 80.
    const Case cases[] = {
        {6, text_segment, 8192 + 3 * 80 + 1, 4 * 80 + 1},
        {0x0E, planar_segment, 7 * 80 + 1, 8 * 80 + 1},
        {0x10, planar_segment, 13 * 80 + 1, 14 * 80 + 1},
    };
    for (const auto& c : cases) {
        set_mode(c.mode);
        put_text("Hi\r\nyo");
        std::vector<std::string> lines = snapshot_lines();
        EXPECT_EQ(lines[0], "Hi") << int{c.mode};
        EXPECT_EQ(lines[1], "yo") << int{c.mode};
        // One byte in the cell's last pixel row is enough to forget the 'i'. The 'o' one pixel row
        // further down must stay, which pins the cell height.
        store(c.segment, c.last_row_of_cell_0, {0x00});
        lines = snapshot_lines();
        EXPECT_EQ(lines[0], "H") << int{c.mode};
        EXPECT_EQ(lines[1], "yo") << int{c.mode};
        store(c.segment, c.first_row_of_cell_1, {0x00});
        EXPECT_EQ(snapshot_lines()[1], "y") << int{c.mode};
        set_mode(c.mode);
        EXPECT_EQ(snapshot_lines()[0], "") << int{c.mode};
    }
}

// One request for a picture's rows must leave what the rows stored one by
// one leave: the same video memory, the same text under it, a version that
// moves when and only when something changed, and changed areas that hold
// every change. Cases on the plain path of the planes and off it: other
// register states, a row over the edge, the last rows past the screen or
// the segment, another pitch, the other modes.
TEST_F(EmuTest, RowsStoredInOneRequestLeaveWhatTheRowsStoredOneByOneLeave)
{
    struct Registers {
        uint8_t map_mask, enable_set_reset, set_reset, bit_mask;
    };
    struct Case {
        const char* what;
        uint8_t mode;
        Registers registers;
        // `count` is the number of bytes in a row, and `pitch` the distance from the start of one
        // row to the next.
        uint16_t segment, offset, pitch, count, rows;
    };
    const Registers one_plane{0x04, 0, 0, 0xFF};
    // Segment 9001h with offset FFF0h is address A0000h, the first byte of the planes. Adding 80
    // wraps the offset to 0040h, so the second row starts at 90050h, below video memory. 9F00:1000
    // is also A0000h, but its rows do not wrap.
    const Case cases[] = {
        {"a cell of one plane", 0x10, one_plane, planar_segment, 80 * 40 + 12, 80, 3, 18},
        {"a large cell of one plane", 0x10, one_plane, planar_segment, 80 * 2 + 30, 80, 6, 38},
        {"a wide picture", 0x0E, one_plane, planar_segment, 80 * 150 + 1, 80, 20, 9},
        {"every plane", 0x10, {0x0F, 0, 0, 0xFF}, planar_segment, 80 * 100 + 5, 80, 3, 18},
        {"Set/Reset on the plane", 0x10, {0x02, 0x02, 0x02, 0xFF}, planar_segment, 80 * 7 + 70, 80, 6, 5},
        {"a Bit Mask", 0x10, {0x01, 0, 0, 0x3C}, planar_segment, 80 * 7 + 70, 80, 6, 5},
        {"rows over the right edge", 0x10, one_plane, planar_segment, 80 * 10 + 78, 80, 3, 4},
        {"the last rows past the screen", 0x0E, one_plane, planar_segment, 80 * 195 + 10, 80, 3, 18},
        {"rows past the segment's end", 0x10, one_plane, 0x9001, 0xFFF0, 80, 3, 4},
        {"another segment, the same place", 0x10, one_plane, 0x9F00, 0x1000 + 80 * 3, 80, 3, 6},
        {"every other row", 0x10, one_plane, planar_segment, 80 * 20, 160, 3, 6},
        {"no rows", 0x10, one_plane, planar_segment, 0, 80, 3, 0},
        {"CGA rows of one bank", 6, one_plane, text_segment, 80 * 10 + 4, 80, 3, 9},
        {"text cells", 3, one_plane, text_segment, 160 * 3 + 20, 160, 6, 4},
    };
    std::mt19937 random(11);
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(static_cast<size_t>(c.count) * c.rows);
        for (int round = 0; round < 3; ++round) {
            // The same screen in both, text written on it; the second round
            // stores what the first did (nothing changes), the third new bytes.
            if (round != 1) {
                for (auto& b : bytes) {
                    // About two thirds of the bytes are zero, so a new picture leaves many places
                    // as they were and changes others.
                    b = static_cast<uint8_t>(random() % 3 == 0 ? random() : 0);
                }
            }
            // This machine is new each round while `pc` carries over from earlier ones. The mode
            // set below gives both the same screen, but their version counters need not agree.
            const auto second = std::make_unique<emu::Machine>();
            emu::Machine& one_by_one = *second;
            for (emu::Machine* m : {&pc, &one_by_one}) {
                PcRegisters regs{};
                PcAnswer answer{};
                regs.ah = 0;
                regs.al = c.mode;
                m->int10(regs, answer);
                // Text goes on every other row, 60 characters wide, so the picture can fall on
                // written cells as well as blank ones.
                for (int row = 0; row < 25; row += 2) {
                    regs.ah = 2;
                    regs.dh = static_cast<uint8_t>(row);
                    regs.dl = 0;
                    m->int10(regs, answer);
                    for (const char ch : std::string(60, 'x')) {
                        regs.ah = 0x0E;
                        regs.al = static_cast<uint8_t>(ch);
                        regs.bl = 0x0B;
                        m->int10(regs, answer);
                    }
                }
                // The registers follow the mode set, which would reset them, and the text, which
                // is drawn with the defaults.
                m->out8(sequencer, 2);
                m->out8(sequencer + 1, c.registers.map_mask);
                m->out8(graphics_controller, 1);
                m->out8(graphics_controller + 1, c.registers.enable_set_reset);
                m->out8(graphics_controller, 0);
                m->out8(graphics_controller + 1, c.registers.set_reset);
                m->out8(graphics_controller, 8);
                m->out8(graphics_controller + 1, c.registers.bit_mask);
                // Both machines get the picture in advance, so the store compared below finds its
                // own bytes already there.
                if (round == 1) {
                    m->store_video_rows(c.segment, c.offset, c.pitch, bytes.data(), c.count, c.rows);
                }
                m->clear_changed_area();
            }
            std::vector<uint32_t> frame;
            pc.render(frame);
            const uint64_t version = pc.screen_version();
            const uint64_t version_one_by_one = one_by_one.screen_version();
            pc.store_video_rows(c.segment, c.offset, c.pitch, bytes.data(), c.count, c.rows);
            uint16_t offset = c.offset;
            for (uint16_t r = 0; r < c.rows; ++r) {
                one_by_one.store_video(c.segment, offset, &bytes[static_cast<size_t>(r) * c.count], c.count);
                // The offset wraps at 16 bits, as a row start does when it passes the end of the
                // segment.
                offset = static_cast<uint16_t>(offset + c.pitch);
            }
            EXPECT_EQ(pc.vram_dump(), one_by_one.vram_dump()) << c.what << ", round " << round;
            EXPECT_EQ(pc.text_snapshot(), one_by_one.text_snapshot()) << c.what << ", round " << round;
            // The counters may start apart and may advance by different amounts, so only whether
            // each one moved is compared.
            EXPECT_EQ(pc.screen_version() != version, one_by_one.screen_version() != version_one_by_one)
                << c.what << ", round " << round;
            for (int i = 0; i < pc.changed_areas().count(); ++i) {
                // The frame was taken before the store. A pixel changed outside the areas keeps
                // its old colour here and differs from the whole render.
                pc.render_area(frame, pc.changed_areas()[i]);
            }
            std::vector<uint32_t> whole;
            pc.render(whole);
            EXPECT_EQ(frame, whole) << c.what << ", round " << round << ": a change outside the areas";
        }
    }
}

}  // namespace
