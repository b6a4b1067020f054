#include "toolkit/sprites.h"

#include "platform/pc.h"
#include "toolkit/pointer.h"
#include "toolkit/random.h"
#include "toolkit/screen.h"
#include "toolkit/state.h"

namespace {

constexpr uint16_t sequencer_port = 0x3C4;
constexpr uint16_t graphics_port = 0x3CE;
constexpr uint8_t map_mask_index = 2;
constexpr uint8_t set_reset_index = 0;
constexpr uint8_t enable_set_reset_index = 1;
constexpr int16_t bytes_per_row = 80;
constexpr uint16_t cga_odd_bank = 8192;

// Offsets of the three picture sets in a board game's sprite file.
constexpr int16_t ega_set_offset = 0;
constexpr int16_t large_cga_set_offset = 3648;
constexpr int16_t small_cga_set_offset = 4176;
constexpr int16_t ega_plane_rows = 38;
constexpr int16_t ega_planes_in_bank = 16;  // four cells of four planes

// The random border: 26 by 19 squares, 86 of them on the frame, in
// pictures 0 to 2.
constexpr int16_t border_columns = 26;
constexpr int16_t border_rows = 19;
constexpr int16_t border_picture_count = 3;
constexpr int16_t last_plane = 3;
constexpr int16_t small_cell_width = 3;

void dos_request(uint8_t ah, void* ds_dx)
{
    pc_in.ah = ah;
    pc_int21(ds_dx);
}

void set_geometry(int16_t width, int16_t height, int16_t stride)
{
    toolkit.cell_width = width;
    toolkit.cell_height = height;
    toolkit.cell_stride = stride;
}

void fill_bytes(uint8_t* p, int16_t count, uint8_t value)
{
    for (int16_t i = 0; i < count; ++i) {
        p[i] = value;
    }
}

// Halves the four EGA cells in place: of every plane only the even rows
// 0..34 are kept, each reduced to every second pixel. The write position
// never overtakes the read position.
void shrink_ega_cells()
{
    uint8_t* bank = toolkit.sprite_bank;
    int16_t w = 0;
    for (int16_t plane = 0; plane < ega_planes_in_bank; ++plane) {
        const uint8_t* plane_start = bank + plane * ega_plane_rows * 6;
        for (int16_t row = 0; row < 36; row = static_cast<int16_t>(row + 2)) {
            const uint8_t* b = plane_start + row * 6;
            for (int16_t i = 0; i < 6; i = static_cast<int16_t>(i + 2)) {
                bank[w++] = static_cast<uint8_t>(compact_bits(b[i]) * 16 + compact_bits(b[i + 1]));
            }
        }
    }
}

// Start of pixel row r in video memory: CGA keeps odd rows in a second bank.
uint16_t row_start(int16_t r)
{
    if (toolkit.adapter == 0) {
        return static_cast<uint16_t>((r / 2) * bytes_per_row + (r % 2) * cga_odd_bank);
    }
    return static_cast<uint16_t>(r * bytes_per_row);
}

// Stores h rows of w source bytes at byte column x, pixel row y; returns
// the source position after the last byte taken. EGA rows follow each
// other 80 bytes apart: one request stores them all.
[[gnu::always_inline]] inline const uint8_t* store_rows(int16_t x, int16_t y, int16_t w, int16_t h, const uint8_t* source)
{
    if (toolkit.adapter != 0) {
        pc_store_video_rows(toolkit.screen_base, static_cast<uint16_t>(row_start(y) + x), bytes_per_row, source,
                            static_cast<uint16_t>(w), static_cast<uint16_t>(h));
        return source + w * h;
    }
    for (int16_t r = y; r < y + h; ++r) {
        pc_store_video(toolkit.screen_base, static_cast<uint16_t>(row_start(r) + x), source,
                       static_cast<uint16_t>(w));
        source += w;
    }
    return source;
}

void select_plane(int16_t plane)
{
    pc_out16(sequencer_port, static_cast<uint16_t>(map_mask_index | ((1 << plane) << 8)));
}

int16_t plane_count()
{
    return toolkit.adapter == 0 ? 1 : 4;
}

int16_t cell_column(int16_t x)
{
    return static_cast<int16_t>((x - 1) * toolkit.cell_width + toolkit.cell_origin_x);
}

int16_t cell_row(int16_t y)
{
    return static_cast<int16_t>((y - 1) * toolkit.cell_height + toolkit.cell_origin_y);
}

// The square's place among the 86 of the border: the top row, the bottom
// row, then the left and the right column between them.
int16_t border_square(int16_t x, int16_t y)
{
    if (y == 1) {
        return static_cast<int16_t>(x - 1);
    }
    if (y == border_rows) {
        return static_cast<int16_t>(border_columns + x - 1);
    }
    const int16_t side = x == 1 ? 0 : border_rows - 2;
    return static_cast<int16_t>(2 * border_columns + side + y - 2);
}

// The compiler's own copy: a few word moves for a constant count.
[[gnu::always_inline]] inline void copy_bytes(uint8_t* target, const uint8_t* source, int16_t count)
{
    __builtin_memcpy(target, source, static_cast<uint16_t>(count));
}

// h rows of w bytes, one after another in source, to rows pitch bytes
// apart from target, copying `copied` bytes of each (w, or more where the
// bytes past the row may be overwritten). Inline, so that the counts become
// constants in the loop; two rows a pass, as the squares are 18 or 10 rows
// high and a row is a single word move.
[[gnu::always_inline]] inline void copy_rows_apart(uint8_t* target, int16_t pitch, const uint8_t* source, int16_t w,
                                                   int16_t h, int16_t copied)
{
#pragma GCC unroll 2
    for (int16_t r = 0; r < h; ++r) {
        copy_bytes(target, source, copied);
        target += pitch;
        source += w;
    }
}

// One plane of a run of border squares, from square `first` of the 86 on,
// put together in the scratch room after the bank's cells and stored in
// one request: along a row of the screen (across) one picture row of each
// square after the other, down a column each square's rows in turn. Across,
// the rows of 3 bytes of every square but the last go as 4 bytes, one word
// move: the byte past each lands where the next square's rows go after it
// (and the one read past a picture's row is still in the bank).
void store_border_run(int16_t first, int16_t count, int16_t x, int16_t y, bool across, int16_t plane)
{
    constexpr int16_t w = small_cell_width;
    const int16_t h = toolkit.cell_height;
    uint8_t* scratch = toolkit.sprite_bank + 5 * toolkit.cell_stride;
    const int16_t pitch = static_cast<int16_t>(count * w);
    for (int16_t i = 0; i < count; ++i) {
        const uint8_t* picture =
            toolkit.sprite_bank + toolkit.border_pictures[first + i] * toolkit.cell_stride + plane * w * h;
        if (!across) {
            copy_bytes(scratch + i * w * h, picture, static_cast<int16_t>(w * h));
        } else if (i + 1 < count) {
            copy_rows_apart(scratch + i * w, pitch, picture, w, h, w + 1);
        } else {
            copy_rows_apart(scratch + i * w, pitch, picture, w, h, w);
        }
    }
    const int16_t columns = across ? count : 1;
    store_rows(cell_column(x), cell_row(y), static_cast<int16_t>(columns * w),
               static_cast<int16_t>(count / columns * h), scratch);
}

// Whether the squares are the small ones, 3 bytes wide (larger ones do not
// fit 26 to a row of the screen), and the largest run of the border, one of
// its rows, fits in the bank after its five cells.
bool border_runs_fit()
{
    return toolkit.cell_width == small_cell_width &&
           border_columns * toolkit.cell_width * toolkit.cell_height <=
               static_cast<int16_t>(sizeof toolkit.sprite_bank) - 5 * toolkit.cell_stride;
}

// The next random picture for a square; stored at once when the border
// goes square by square.
void pick_border_picture(int16_t x, int16_t y, bool store_now)
{
    const auto n = static_cast<uint8_t>(random_next() % border_picture_count);
    toolkit.border_pictures[border_square(x, y)] = n;
    if (store_now) {
        draw_cell(x, y, n);
    }
}

}  // namespace

void load_sprite_file(const char* name, uint8_t* destination, int16_t count)
{
    toolkit.load_failed = 0;
    pc_in.al = 0;  // open for reading
    dos_request(0x3D, const_cast<char*>(name));
    if (pc_out.carry != 0) {
        put_text("Unable to load graphics!\n");
        toolkit.load_failed = 1;
        return;
    }
    // The handle goes to BX, so until a text colour is set BL holds it.
    pc_in.bl = pc_out.al;
    pc_in.bh = pc_out.ah;
    pc_in.cl = static_cast<uint8_t>(count & 0xFF);
    pc_in.ch = static_cast<uint8_t>((count >> 8) & 0xFF);
    dos_request(0x3F, destination);  // a short file leaves the rest as it was
    dos_request(0x3E, nullptr);
}

void prepare_sprite_bank(int16_t board_size)
{
    int16_t source_offset = ega_set_offset;
    if (toolkit.adapter != 0) {
        set_geometry(6, 38, 912);
    } else if (board_size <= 9) {
        set_geometry(6, 22, 132);
        source_offset = large_cga_set_offset;
    } else {
        set_geometry(3, 10, 30);
        source_offset = small_cga_set_offset;
    }
    const uint8_t* source = toolkit.program->sprite_buffer + source_offset;
    for (int16_t i = 0; i < 4 * toolkit.cell_stride; ++i) {
        toolkit.sprite_bank[i] = source[i];
    }
    if (board_size >= 10 && toolkit.adapter != 0) {
        shrink_ega_cells();
        set_geometry(3, 38 / 2 - 1, 3 * 18 * 4);
    }
    fill_bytes(toolkit.sprite_bank + 4 * toolkit.cell_stride, toolkit.cell_stride, 0xFF);
}

uint8_t compact_bits(uint8_t v)
{
    return static_cast<uint8_t>((v & 1) | ((v >> 1) & 2) | ((v >> 2) & 4) | ((v >> 3) & 8));
}

void draw_block(int16_t x, int16_t y, int16_t w, int16_t h, const uint8_t* source)
{
    hide_pointer();
    if (toolkit.adapter == 0) {
        store_rows(x, y, w, h, source);
        return;
    }
    for (int16_t plane = 0; plane <= last_plane; ++plane) {
        select_plane(plane);
        source = store_rows(x, y, w, h, source);
    }
}

void draw_block_in_colour(int16_t x, int16_t y, int16_t w, int16_t h, const uint8_t* source, uint16_t colour)
{
    hide_pointer();
    if (toolkit.adapter != 0) {
        pc_out16(graphics_port, static_cast<uint16_t>(set_reset_index | (colour & 0xFF00)));
        pc_out16(graphics_port, static_cast<uint16_t>(enable_set_reset_index | ((colour & 0xFF) << 8)));
    }
    store_rows(x, y, w, h, source);
}

void draw_cell(int16_t x, int16_t y, int16_t n)
{
    draw_block(cell_column(x), cell_row(y), toolkit.cell_width, toolkit.cell_height,
               toolkit.sprite_bank + n * toolkit.cell_stride);
}

// The call order fixes which random number lands where; the corners are
// drawn twice and show the second picture. Where the runs fit, the pictures
// are picked first; then each plane of the top row, the bottom row and the
// two columns between them is stored in one request, which leaves the Map
// Mask on the last plane as drawing square by square does.
void draw_random_border()
{
    hide_pointer();
    const bool runs = border_runs_fit();
    for (int16_t x = 1; x <= border_columns; ++x) {
        pick_border_picture(x, 1, !runs);
        pick_border_picture(x, border_rows, !runs);
    }
    for (int16_t y = 1; y <= border_rows; ++y) {
        pick_border_picture(1, y, !runs);
        pick_border_picture(border_columns, y, !runs);
    }
    if (!runs) {
        return;
    }
    constexpr int16_t side_rows = border_rows - 2;
    for (int16_t plane = 0; plane < plane_count(); ++plane) {
        if (toolkit.adapter != 0) {
            select_plane(plane);
        }
        store_border_run(border_square(1, 1), border_columns, 1, 1, true, plane);
        store_border_run(border_square(1, border_rows), border_columns, 1, border_rows, true, plane);
        store_border_run(border_square(1, 2), side_rows, 1, 2, false, plane);
        store_border_run(border_square(border_columns, 2), side_rows, border_columns, 2, false, plane);
    }
}
