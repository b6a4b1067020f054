// The emulated video adapter and the video BIOS: modes 3, 6, 0Eh and 10h,
// EGA write mode 0, teletype text and scrolling, and what a front end shows.

#include <algorithm>
#include <iterator>
#include <type_traits>

#include "platform/emu/cp437.h"
#include "platform/emu/fonts.h"
#include "platform/emu/internal.h"
#include "platform/emu/machine.h"

namespace emu {

namespace {

constexpr int columns = 80;
constexpr int rows = 25;
constexpr uint32_t text_segment_start = 0xB8000;
constexpr uint32_t planar_segment_start = 0xA0000;
constexpr uint8_t blank_char = ' ';
constexpr uint8_t normal_attribute = 0x07;  // grey on black

// The 16 colours of the default palette, as 0xRRGGBB.
constexpr uint32_t palette_rgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
constexpr uint32_t mono_rgb[2] = {0x000000, 0xFFFFFF};

// The attribute controller's palette registers after a mode set: colour
// numbers into the 64-colour EGA palette (6 is brown, 8 to 15 the bright set).
// clang-format off
constexpr uint8_t default_palette_registers[16] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
    0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
};
// clang-format on

bool known_mode(uint8_t mode)
{
    return mode == 3 || mode == 6 || mode == 0x0E || mode == 0x10;
}

const uint8_t* glyph(uint8_t ch, int height)
{
    switch (height) {
    case 8: return font_8x8[ch];
    case 14: return font_8x14[ch];
    default: return font_8x16[ch];
    }
}

// For each byte of one plane, its eight bits spread to the low bit of the
// eight nibbles of a word, the leftmost pixel in the lowest nibble: the
// four planes' words shifted by their plane number and ORed give the
// eight pixels' colours.
struct PlaneSpread {
    uint32_t nibbles[256];

    constexpr PlaneSpread() : nibbles()
    {
        for (int byte = 0; byte < 256; ++byte) {
            for (int pixel = 0; pixel < 8; ++pixel) {
                if (((byte >> (7 - pixel)) & 1) != 0) {
                    nibbles[byte] |= 1u << (4 * pixel);
                }
            }
        }
    }
};

constexpr PlaneSpread plane_spread;

ScreenArea clipped(ScreenArea area, int width, int height)
{
    const int left = std::max(area.x, 0);
    const int top = std::max(area.y, 0);
    const int right = std::min(area.x + area.w, width);
    const int bottom = std::min(area.y + area.h, height);
    if (right <= left || bottom <= top) {
        return ScreenArea{};
    }
    return ScreenArea{left, top, right - left, bottom - top};
}

// Pixel rows of a BIOS character cell.
int cell_height_of(uint8_t mode)
{
    switch (mode) {
    case 0x10: return 14;
    case 3: return 16;
    default: return 8;
    }
}

}  // namespace

namespace {

long long pixels_in(ScreenArea area)
{
    return static_cast<long long>(area.w) * area.h;
}

// Pixels that the union of the two covers beyond what they cover: what
// drawing them as one would draw for nothing (overlaps counted twice,
// which errs on the side of joining).
long long waste_of_joining(ScreenArea a, ScreenArea b)
{
    return pixels_in(united(a, b)) - pixels_in(a) - pixels_in(b);
}

// Joined when that costs less than a character cell drawn for nothing.
bool worth_joining(ScreenArea a, ScreenArea b)
{
    return waste_of_joining(a, b) <= 8 * 16;
}

}  // namespace

void ChangedAreas::add_elsewhere(ScreenArea area)
{
    if (area.empty()) {
        return;
    }
    // Most changes extend the area of the one before (a picture stored row
    // by row), so that one is tried first.
    if (count_ > 0 && worth_joining(areas_[last_], area)) {
        areas_[last_] = united(areas_[last_], area);
        return;
    }
    for (int i = 0; i < count_; ++i) {
        if (worth_joining(areas_[i], area)) {
            areas_[i] = united(areas_[i], area);
            last_ = i;
            return;
        }
    }
    if (count_ == max_areas) {
        join_closest_pair();
    }
    areas_[count_] = area;
    last_ = count_++;
}

// Makes room: the two areas that waste least when joined become one (parts
// of one strip, say, left apart by pictures that did not change).
void ChangedAreas::join_closest_pair()
{
    int first = 0;
    int second = 1;
    long long least = -1;
    for (int i = 0; i < count_; ++i) {
        for (int j = i + 1; j < count_; ++j) {
            const long long waste = waste_of_joining(areas_[i], areas_[j]);
            if (least < 0 || waste < least) {
                least = waste;
                first = i;
                second = j;
            }
        }
    }
    areas_[first] = united(areas_[first], areas_[second]);
    areas_[second] = areas_[--count_];
}

ScreenArea ChangedAreas::bounds() const
{
    ScreenArea all;
    for (int i = 0; i < count_; ++i) {
        all = united(all, areas_[i]);
    }
    return all;
}

int Machine::screen_width() const
{
    return columns * 8;
}

int Machine::screen_height() const
{
    return rows * char_height();
}

uint8_t* Machine::pixel_row(int plane, int y)
{
    return const_cast<uint8_t*>(static_cast<const Machine*>(this)->pixel_row(plane, y));
}

// Mode 6 keeps even rows in the first 8 KB bank and odd rows in the second.
const uint8_t* Machine::pixel_row(int plane, int y) const
{
    if (planar()) {
        return &planes_[static_cast<size_t>(plane * plane_bytes + y * columns)];
    }
    return &cga_[static_cast<size_t>((y >> 1) * columns + (y & 1) * cga_bank_bytes)];
}

void Machine::set_mode(uint8_t mode)
{
    if (!known_mode(mode)) {
        return;
    }
    mode_ = mode;
    cell_height_ = cell_height_of(mode);
    planar_bytes_ = planar() ? video_memory_size() : 0;
    for (size_t y = 0; y < text_row_at_.size(); ++y) {
        text_row_at_[y] =
            static_cast<uint8_t>(std::min<size_t>(y / static_cast<size_t>(cell_height_), rows - 1));
    }
    for (size_t i = 0; i < text_.size(); i += 2) {
        text_[i] = blank_char;
        text_[i + 1] = normal_attribute;
    }
    cga_.fill(0);
    planes_.fill(0);
    shadow_text_.fill(0);
    std::fill(std::begin(ega_.latches), std::end(ega_.latches), 0);
    ega_.set_reset = 0;
    ega_.data_rotate = 0;
    leave_bios_register_state();
    cursor_col_ = 0;
    cursor_row_ = 0;
    fit_mouse_to_mode();
    // The new mode may have another size: nothing of the old area stays.
    changed_areas_.clear();
    changed_areas_.add(ScreenArea{0, 0, screen_width(), screen_height()});
    ++screen_version_;
}

// What the BIOS leaves in the EGA registers after it has drawn.
void Machine::leave_bios_register_state()
{
    ega_.map_mask = 0x0F;
    ega_.enable_set_reset = 0;
    ega_.bit_mask = 0xFF;
}

void Machine::set_cursor(int row, int column)
{
    cursor_row_ = std::min(row, rows - 1);
    cursor_col_ = std::min(column, columns - 1);
}

void Machine::int10(const PcRegisters& in, PcAnswer& out)
{
    out = unchanged_registers(in);
    switch (in.ah) {
    case 0x00: set_mode(in.al); break;
    case 0x02:
        if (in.bh == 0) {
            set_cursor(in.dh, in.dl);
        }
        break;
    case 0x03:
        out.dh = static_cast<uint8_t>(cursor_row_);
        out.dl = static_cast<uint8_t>(cursor_col_);
        break;
    case 0x06: scroll_up(in.al, in.bh, in.ch, in.cl, in.dh, in.dl); break;
    case 0x0E: teletype(in.al, in.bl); break;
    case 0x10:
        if (in.al == 0x07) {
            out.bh = in.bl < 16 ? default_palette_registers[in.bl] : 0;
        }
        break;
    default: break;
    }
}

void Machine::teletype(uint8_t ch, uint8_t colour)
{
    switch (ch) {
    case 7: beep(); return;
    case 8:
        if (cursor_col_ > 0) {
            --cursor_col_;
        }
        return;
    case 10: line_feed(); return;
    case 13: cursor_col_ = 0; return;
    default: break;
    }
    draw_char(ch, colour);
    if (++cursor_col_ == columns) {
        cursor_col_ = 0;
        line_feed();
    }
}

// Below the last row the whole screen moves up one row; in text mode the new
// row takes the attribute under the cursor, in graphics modes it is black.
void Machine::line_feed()
{
    if (cursor_row_ < rows - 1) {
        ++cursor_row_;
        return;
    }
    uint8_t fill = 0;
    if (mode_ == 3) {
        fill = text_[static_cast<size_t>((cursor_row_ * columns + cursor_col_) * 2 + 1)];
    }
    scroll_up(1, fill, 0, 0, rows - 1, columns - 1);
}

// Text mode writes the character and keeps the cell's attribute; graphics
// modes replace the whole cell: glyph pixels in the colour (always 1 in
// mode 6), the rest 0, or with colour bit 7 the glyph XORed on.
void Machine::draw_char(uint8_t ch, uint8_t colour)
{
    int cell = cursor_row_ * columns + cursor_col_;
    int height = char_height();
    const ScreenArea cell_area{cursor_col_ * 8, cursor_row_ * height, 8, height};
    if (mode_ == 3) {
        if (copy_changed(&text_[static_cast<size_t>(cell * 2)], &ch, 1)) {
            mark_changed(cell_area);
        }
        return;
    }
    const uint8_t* pixels = glyph(ch, height);
    bool xor_glyph = (colour & 0x80) != 0;
    uint8_t colour_bits = planar() ? colour : 1;
    bool changed = false;
    for (int plane = 0; plane < plane_count(); ++plane) {
        bool lit = ((colour_bits >> plane) & 1) != 0;
        for (int r = 0; r < height; ++r) {
            uint8_t bits = lit ? pixels[r] : 0;
            uint8_t* target = pixel_row(plane, cursor_row_ * height + r) + cursor_col_;
            uint8_t value = xor_glyph ? static_cast<uint8_t>(*target ^ bits) : bits;
            changed |= copy_changed(target, &value, 1);
        }
    }
    if (changed) {
        mark_changed(cell_area);
    }
    shadow_text_[static_cast<size_t>(cell)] = ch;
    if (planar()) {
        leave_bios_register_state();
    }
}

// Moves the window's rows up by lines (0 or more than the window: all of
// them) and fills the rows that open at the bottom with fill: the attribute
// in text mode, the colour in graphics modes.
void Machine::scroll_up(int lines, uint8_t fill, int top, int left, int bottom, int right)
{
    bottom = std::min(bottom, rows - 1);
    right = std::min(right, columns - 1);
    if (top > bottom || left > right) {
        return;
    }
    int height = bottom - top + 1;
    if (lines == 0 || lines > height) {
        lines = height;
    }
    bool changed = false;
    for (int row = top; row <= bottom; ++row) {
        if (row + lines <= bottom) {
            changed |= copy_text_row(row, row + lines, left, right);
        } else {
            changed |= blank_text_row(row, left, right, fill);
        }
    }
    if (planar()) {
        leave_bios_register_state();
    }
    if (changed) {
        const int cell_height = char_height();
        mark_changed(ScreenArea{left * 8, top * cell_height, (right - left + 1) * 8, height * cell_height});
    }
}

bool Machine::copy_text_row(int to_row, int from_row, int left, int right)
{
    int width = right - left + 1;
    if (mode_ == 3) {
        return copy_changed(&text_[static_cast<size_t>((to_row * columns + left) * 2)],
                            &text_[static_cast<size_t>((from_row * columns + left) * 2)], width * 2);
    }
    int height = char_height();
    bool changed = false;
    for (int plane = 0; plane < plane_count(); ++plane) {
        for (int r = 0; r < height; ++r) {
            changed |= copy_changed(pixel_row(plane, to_row * height + r) + left,
                                    pixel_row(plane, from_row * height + r) + left, width);
        }
    }
    std::copy_n(&shadow_text_[static_cast<size_t>(from_row * columns + left)], width,
                &shadow_text_[static_cast<size_t>(to_row * columns + left)]);
    return changed;
}

bool Machine::blank_text_row(int row, int left, int right, uint8_t fill)
{
    int width = right - left + 1;
    bool changed = false;
    if (mode_ == 3) {
        const uint8_t blank_cell[2] = {blank_char, fill};
        for (int column = left; column <= right; ++column) {
            changed |= copy_changed(&text_[static_cast<size_t>((row * columns + column) * 2)], blank_cell, 2);
        }
        return changed;
    }
    int height = char_height();
    uint8_t colour_bits = planar() ? fill : (fill & 1);
    for (int plane = 0; plane < plane_count(); ++plane) {
        uint8_t value = ((colour_bits >> plane) & 1) != 0 ? 0xFF : 0x00;
        for (int r = 0; r < height; ++r) {
            changed |= fill_changed(pixel_row(plane, row * height + r) + left, value, width);
        }
    }
    std::fill_n(&shadow_text_[static_cast<size_t>(row * columns + left)], width, 0);
    return changed;
}

void Machine::store_video(uint16_t segment, uint16_t offset, const uint8_t* bytes, uint16_t count)
{
    const uint32_t address = (uint32_t{segment} << 4) + offset;
    // The common case first, with nothing else to set up: a run within one
    // pixel row of the planes.
    const uint32_t at = address - planar_segment_start;
    if (at < planar_bytes_ && count <= columns - at % columns) {
        store_planar(at, bytes, count);
        return;
    }
    store_video_pieces(address, bytes, count);
}

void Machine::store_video_rows(uint16_t segment, uint16_t offset, uint16_t pitch, const uint8_t* bytes,
                               uint16_t count, uint16_t row_count)
{
    if (row_count == 0) {
        return;
    }
    // The common case: a picture in the planes, its rows one under the
    // other, each within its pixel row, the last within the screen and the
    // segment.
    const uint32_t at = (uint32_t{segment} << 4) + offset - planar_segment_start;
    const uint32_t last_row = uint32_t{row_count} - 1;
    if (pitch == columns && at < planar_bytes_ && count <= columns - at % columns &&
        at + last_row * columns < planar_bytes_ && offset + last_row * columns <= 0xFFFF) {
        store_planar_rows(at, bytes, count, row_count);
        return;
    }
    store_rows_one_by_one(segment, offset, pitch, bytes, count, row_count);
}

void Machine::store_rows_one_by_one(uint16_t segment, uint16_t offset, uint16_t pitch, const uint8_t* bytes,
                                    uint16_t count, uint16_t row_count)
{
    for (uint16_t r = 0; r < row_count; ++r) {
        store_video(segment, offset, bytes, count);
        offset = static_cast<uint16_t>(offset + pitch);
        bytes += count;
    }
}

void Machine::store_video_pieces(uint32_t address, const uint8_t* bytes, uint32_t count)
{
    const uint32_t start = video_memory_start();
    const uint32_t first = std::max(address, start);
    const uint32_t end = std::min(address + count, start + video_memory_size());
    // Piece by piece, each within one row of video memory.
    for (uint32_t at = first; at < end;) {
        const uint32_t piece_end = std::min(end, start + memory_row_end(at - start));
        store_row_piece(at - start, bytes + (at - address), static_cast<int>(piece_end - at));
        at = piece_end;
    }
}

uint32_t Machine::video_memory_start() const
{
    return planar() ? planar_segment_start : text_segment_start;
}

uint32_t Machine::video_memory_size() const
{
    if (planar()) {
        return static_cast<uint32_t>(screen_height() * columns);
    }
    return mode_ == 6 ? cga_bytes : text_bytes;
}

// Where the row of video memory holding offset ends: 80 bytes a pixel row,
// 160 a text row; a CGA bank ends before its rows fill it.
uint32_t Machine::memory_row_end(uint32_t offset) const
{
    if (mode_ == 3) {
        return (offset / (columns * 2) + 1) * (columns * 2);
    }
    if (planar()) {
        return (offset / columns + 1) * columns;
    }
    const uint32_t bank_start = offset / cga_bank_bytes * cga_bank_bytes;
    return bank_start +
           std::min<uint32_t>((offset - bank_start) / columns * columns + columns, cga_bank_bytes);
}

void Machine::store_row_piece(uint32_t offset, const uint8_t* bytes, int count)
{
    if (planar()) {
        store_planar(offset, bytes, count);
    } else if (mode_ == 6) {
        store_cga(offset, bytes, count);
    } else {
        store_text(offset, bytes, count);
    }
}

void Machine::store_text(uint32_t offset, const uint8_t* bytes, int count)
{
    if (!copy_changed(&text_[offset], bytes, count)) {
        return;
    }
    const int row = static_cast<int>(offset / (columns * 2));
    const int first = static_cast<int>(offset % (columns * 2)) / 2;
    const int last = static_cast<int>(offset % (columns * 2) + count - 1) / 2;
    mark_changed(ScreenArea{first * 8, row * 16, (last - first + 1) * 8, 16});
}

void Machine::store_cga(uint32_t offset, const uint8_t* bytes, int count)
{
    const bool changed = copy_changed(&cga_[offset], bytes, count);
    const uint32_t in_bank = offset % cga_bank_bytes;
    if (in_bank >= static_cast<uint32_t>(100 * columns)) {  // past row 199 nothing shows
        return;
    }
    const int y = static_cast<int>(in_bank / columns) * 2 + static_cast<int>(offset / cga_bank_bytes);
    const int column = static_cast<int>(in_bank % columns);
    note_row_store(y, column, count, changed);
}

inline void Machine::store_planar(uint32_t offset, const uint8_t* bytes, int count)
{
    const bool changed = ega_store(ega_, PlanesAt{&planes_[offset], plane_bytes}, bytes, count);
    const int y = static_cast<int>(offset / columns);
    const int column = static_cast<int>(offset % columns);
    note_row_store(y, column, count, changed);
}

namespace {

// The first and the last of the rows stored that changed; none when last
// is below first.
struct ChangedRows {
    int first;
    int last;

    void add(int row)
    {
        first = std::min(first, row);
        last = row;
    }
};

// Rows of width bytes into one plane, 80 bytes apart. The width is a
// constant for the widths of the programs' pictures, so that each row is a
// few word stores. The first and the last row that change are found from
// each end; the rows between them are copied without a look, so that a tall
// picture that changes costs a plain copy, four rows a pass (a run of the
// title border's squares down the screen is 306 rows of 3 bytes).
template <typename Width>
ChangedRows copy_rows(uint8_t* target, const uint8_t* bytes, Width width, int count)
{
    const auto row = [&](int r) { return target + r * columns; };
    const auto source = [&](int r) { return bytes + r * int{width}; };
    int first = 0;
    while (first < count && !copy_changed(row(first), source(first), int{width})) {
        ++first;
    }
    if (first == count) {
        return ChangedRows{count, -1};
    }
    int last = count - 1;
    while (last > first && !copy_changed(row(last), source(last), int{width})) {
        --last;
    }
#pragma GCC unroll 4
    for (int r = first + 1; r < last; ++r) {
        std::memcpy(row(r), source(r), int{width});
    }
    return ChangedRows{first, last};
}

template <int width>
using Width = std::integral_constant<int, width>;

// The rarer cases out of line, so that the common ones set up nothing for
// them: another width, and stores through the registers (several planes,
// Set/Reset).
[[gnu::noinline]] ChangedRows copy_rows_of_width(uint8_t* target, const uint8_t* bytes, int width, int count)
{
    return copy_rows(target, bytes, width, count);
}

[[gnu::noinline]] ChangedRows store_rows_through_registers(const EgaWriteState& ega, PlanesAt at,
                                                           const uint8_t* bytes, int width, int count)
{
    ChangedRows changed{count, -1};
    for (int r = 0; r < count; ++r) {
        if (ega_store(ega, PlanesAt{at.first + r * columns, at.plane_bytes}, bytes + r * width, width)) {
            changed.add(r);
        }
    }
    return changed;
}

}  // namespace

// Row by row as store_planar, but with one area for the rows that changed
// and the text cells stored over forgotten once per text row.
void Machine::store_planar_rows(uint32_t offset, const uint8_t* bytes, int count, int row_count)
{
    const PlanesAt at{&planes_[offset], plane_bytes};
    uint8_t* target = single_plane_target(ega_, at);
    // The cells of the board games: 3 and 6 bytes wide.
    const ChangedRows changed = target == nullptr ? store_rows_through_registers(ega_, at, bytes, count, row_count)
                                : count == 3      ? copy_rows(target, bytes, Width<3>{}, row_count)
                                : count == 6      ? copy_rows(target, bytes, Width<6>{}, row_count)
                                                  : copy_rows_of_width(target, bytes, count, row_count);
    const int y = static_cast<int>(offset / columns);
    const int column = static_cast<int>(offset % columns);
    forget_text_cells(y, y + row_count - 1, column, count);
    if (changed.last >= 0) {
        mark_changed(ScreenArea{column * 8, y + changed.first, count * 8, changed.last - changed.first + 1});
    }
}

// A picture stored over cells hides the characters the BIOS wrote there.
// (A word-wise fill: no call for the few cells a picture covers.)
inline void Machine::forget_text_cells(int first_y, int last_y, int column, int count)
{
    const int last_row = text_row_at_[static_cast<size_t>(last_y)];
    for (int row = text_row_at_[static_cast<size_t>(first_y)]; row <= last_row; ++row) {
        fill_changed(&shadow_text_[static_cast<size_t>(row * columns + column)], 0, count);
    }
}

// The row's bytes are on screen from then on, and changed it if changed.
inline void Machine::note_row_store(int pixel_y, int column, int count, bool changed)
{
    forget_text_cells(pixel_y, pixel_y, column, count);
    if (changed) {
        mark_changed(ScreenArea{column * 8, pixel_y, count * 8, 1});
    }
}

void Machine::mark_changed(ScreenArea area)
{
    changed_areas_.add(area);
    ++screen_version_;
}

void Machine::render(std::vector<uint32_t>& pixels) const
{
    pixels.assign(static_cast<size_t>(screen_width() * screen_height()), 0);
    render_area(pixels, ScreenArea{0, 0, screen_width(), screen_height()});
}

// Whole byte columns (text cells) are drawn, which may reach a few pixels
// beyond the area; they show the screen as it is all the same.
void Machine::render_area(std::vector<uint32_t>& pixels, ScreenArea area) const
{
    const int width = screen_width();
    const int height = screen_height();
    if (pixels.size() != static_cast<size_t>(width * height)) {
        render(pixels);
        return;
    }
    area = clipped(area, width, height);
    if (area.empty()) {
        return;
    }
    if (mode_ == 3) {
        render_text_rows(pixels.data(), area);
    } else {
        render_graphics_rows(pixels.data(), area);
    }
}

void Machine::render_text_rows(uint32_t* pixels, ScreenArea area) const
{
    const int first_column = area.x / 8;
    const int last_column = (area.x + area.w - 1) / 8;
    for (int y = area.y; y < area.y + area.h; ++y) {
        uint32_t* out = pixels + y * screen_width() + first_column * 8;
        const int row = y / 16;
        for (int column = first_column; column <= last_column; ++column) {
            size_t cell = static_cast<size_t>((row * columns + column) * 2);
            uint8_t bits = font_8x16[text_[cell]][y % 16];
            uint8_t attribute = text_[cell + 1];
            uint32_t fg = palette_rgb[attribute & 0x0F];
            uint32_t bg = palette_rgb[(attribute >> 4) & 0x07];
            for (int bit = 7; bit >= 0; --bit) {
                *out++ = ((bits >> bit) & 1) != 0 ? fg : bg;
            }
        }
    }
}

void Machine::render_graphics_rows(uint32_t* pixels, ScreenArea area) const
{
    const int first_column = area.x / 8;
    const int last_column = (area.x + area.w - 1) / 8;
    for (int y = area.y; y < area.y + area.h; ++y) {
        uint32_t* out = pixels + y * screen_width() + first_column * 8;
        if (!planar()) {
            const uint8_t* row = pixel_row(0, y);
            for (int column = first_column; column <= last_column; ++column) {
                for (int bit = 7; bit >= 0; --bit) {
                    *out++ = mono_rgb[(row[column] >> bit) & 1];
                }
            }
            continue;
        }
        const uint8_t* plane_rows[4] = {pixel_row(0, y), pixel_row(1, y), pixel_row(2, y), pixel_row(3, y)};
        for (int column = first_column; column <= last_column; ++column) {
            uint32_t colours = 0;
            for (int plane = 0; plane < 4; ++plane) {
                colours |= plane_spread.nibbles[plane_rows[plane][column]] << plane;
            }
            for (int pixel = 0; pixel < 8; ++pixel) {
                *out++ = palette_rgb[(colours >> (4 * pixel)) & 0x0F];
            }
        }
    }
}

std::string Machine::text_snapshot() const
{
    std::string text;
    for (int row = 0; row < rows; ++row) {
        std::string line;
        for (int column = 0; column < columns; ++column) {
            size_t cell = static_cast<size_t>(row * columns + column);
            uint8_t ch = mode_ == 3 ? text_[cell * 2] : shadow_text_[cell];
            if (ch == 0) {
                ch = blank_char;
            }
            append_cp437_utf8(line, ch);
        }
        line.erase(line.find_last_not_of(' ') + 1);
        text += line;
        text += '\n';
    }
    return text;
}

std::vector<uint8_t> Machine::vram_dump() const
{
    if (mode_ == 3) {
        return std::vector<uint8_t>(text_.begin(), text_.end());
    }
    if (mode_ == 6) {
        return std::vector<uint8_t>(cga_.begin(), cga_.end());
    }
    size_t plane_size = static_cast<size_t>(screen_height() * columns);
    std::vector<uint8_t> dump;
    dump.reserve(plane_size * 4);
    for (int plane = 0; plane < 4; ++plane) {
        const uint8_t* start = pixel_row(plane, 0);
        dump.insert(dump.end(), start, start + plane_size);
    }
    return dump;
}

}  // namespace emu
