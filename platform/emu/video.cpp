// The emulated video adapter and the video BIOS: modes 3, 6, 0Eh and 10h,
// EGA write mode 0, teletype text and scrolling, and what a front end shows.

#include <algorithm>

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
constexpr uint8_t default_palette_registers[16] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
};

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

uint8_t rotate_right(uint8_t value, int count)
{
    return static_cast<uint8_t>((value >> count) | (value << ((8 - count) & 7)));
}

// The graphics controller's logical operation (Data Rotate bits 3-4).
uint8_t combine_with_latch(uint8_t value, uint8_t latch, int operation)
{
    switch (operation) {
    case 1: return value & latch;
    case 2: return value | latch;
    case 3: return value ^ latch;
    default: return value;
    }
}

}  // namespace

int Machine::char_height() const
{
    switch (mode_) {
    case 0x10: return 14;
    case 3: return 16;
    default: return 8;
    }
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
        return &planes_[plane][static_cast<size_t>(y * columns)];
    }
    return &cga_[static_cast<size_t>((y >> 1) * columns + (y & 1) * cga_bank_bytes)];
}

void Machine::set_mode(uint8_t mode)
{
    if (!known_mode(mode)) {
        return;
    }
    mode_ = mode;
    for (size_t i = 0; i < text_.size(); i += 2) {
        text_[i] = blank_char;
        text_[i + 1] = normal_attribute;
    }
    cga_.fill(0);
    for (auto& plane : planes_) {
        plane.fill(0);
    }
    shadow_text_.fill(0);
    latches_.fill(0);
    set_reset_ = 0;
    data_rotate_ = 0;
    leave_bios_register_state();
    cursor_col_ = 0;
    cursor_row_ = 0;
    ++screen_version_;
}

// What the BIOS leaves in the EGA registers after it has drawn.
void Machine::leave_bios_register_state()
{
    map_mask_ = 0x0F;
    enable_set_reset_ = 0;
    bit_mask_ = 0xFF;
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
    ++screen_version_;
    if (mode_ == 3) {
        text_[static_cast<size_t>(cell * 2)] = ch;
        return;
    }
    int height = char_height();
    const uint8_t* pixels = glyph(ch, height);
    bool xor_glyph = (colour & 0x80) != 0;
    uint8_t colour_bits = planar() ? colour : 1;
    for (int plane = 0; plane < plane_count(); ++plane) {
        bool lit = ((colour_bits >> plane) & 1) != 0;
        for (int r = 0; r < height; ++r) {
            uint8_t bits = lit ? pixels[r] : 0;
            uint8_t& target = pixel_row(plane, cursor_row_ * height + r)[cursor_col_];
            target = xor_glyph ? static_cast<uint8_t>(target ^ bits) : bits;
        }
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
    for (int row = top; row <= bottom; ++row) {
        if (row + lines <= bottom) {
            copy_text_row(row, row + lines, left, right);
        } else {
            blank_text_row(row, left, right, fill);
        }
    }
    if (planar()) {
        leave_bios_register_state();
    }
    ++screen_version_;
}

void Machine::copy_text_row(int to_row, int from_row, int left, int right)
{
    int width = right - left + 1;
    if (mode_ == 3) {
        std::copy_n(&text_[static_cast<size_t>((from_row * columns + left) * 2)], width * 2,
                    &text_[static_cast<size_t>((to_row * columns + left) * 2)]);
        return;
    }
    int height = char_height();
    for (int plane = 0; plane < plane_count(); ++plane) {
        for (int r = 0; r < height; ++r) {
            std::copy_n(pixel_row(plane, from_row * height + r) + left, width,
                        pixel_row(plane, to_row * height + r) + left);
        }
    }
    std::copy_n(&shadow_text_[static_cast<size_t>(from_row * columns + left)], width,
                &shadow_text_[static_cast<size_t>(to_row * columns + left)]);
}

void Machine::blank_text_row(int row, int left, int right, uint8_t fill)
{
    int width = right - left + 1;
    if (mode_ == 3) {
        for (int column = left; column <= right; ++column) {
            text_[static_cast<size_t>((row * columns + column) * 2)] = blank_char;
            text_[static_cast<size_t>((row * columns + column) * 2 + 1)] = fill;
        }
        return;
    }
    int height = char_height();
    uint8_t colour_bits = planar() ? fill : (fill & 1);
    for (int plane = 0; plane < plane_count(); ++plane) {
        uint8_t value = ((colour_bits >> plane) & 1) != 0 ? 0xFF : 0x00;
        for (int r = 0; r < height; ++r) {
            std::fill_n(pixel_row(plane, row * height + r) + left, width, value);
        }
    }
    std::fill_n(&shadow_text_[static_cast<size_t>(row * columns + left)], width, 0);
}

void Machine::store_video(uint16_t segment, uint16_t offset, const uint8_t* bytes, uint16_t count)
{
    uint32_t address = (uint32_t{segment} << 4) + offset;
    for (uint16_t i = 0; i < count; ++i, ++address) {
        if (planar()) {
            if (address - planar_segment_start < static_cast<uint32_t>(screen_height() * columns)) {
                store_planar(address - planar_segment_start, bytes[i]);
            }
        } else if (mode_ == 6) {
            if (address - text_segment_start < cga_bytes) {
                store_cga(address - text_segment_start, bytes[i]);
            }
        } else if (address - text_segment_start < text_bytes) {
            text_[address - text_segment_start] = bytes[i];
        }
    }
    if (count > 0) {
        ++screen_version_;
    }
}

// EGA write mode 0, per plane: Set/Reset where enabled, else the rotated CPU
// byte; the logical operation and the Bit Mask against the latches; written
// only where the Map Mask allows.
void Machine::store_planar(uint32_t offset, uint8_t value)
{
    uint8_t rotated = rotate_right(value, data_rotate_ & 7);
    int operation = (data_rotate_ >> 3) & 3;
    for (int plane = 0; plane < 4; ++plane) {
        if (((map_mask_ >> plane) & 1) == 0) {
            continue;
        }
        uint8_t data = rotated;
        if (((enable_set_reset_ >> plane) & 1) != 0) {
            data = ((set_reset_ >> plane) & 1) != 0 ? 0xFF : 0x00;
        }
        uint8_t latch = latches_[static_cast<size_t>(plane)];
        data = combine_with_latch(data, latch, operation);
        planes_[static_cast<size_t>(plane)][offset] =
            static_cast<uint8_t>((data & bit_mask_) | (latch & ~bit_mask_));
    }
    forget_shadow_char(static_cast<int>(offset / columns), static_cast<int>(offset % columns));
}

void Machine::store_cga(uint32_t offset, uint8_t value)
{
    cga_[offset] = value;
    uint32_t in_bank = offset % cga_bank_bytes;
    if (in_bank < static_cast<uint32_t>(100 * columns)) {  // past row 199 nothing shows
        int y = static_cast<int>(in_bank / columns) * 2 + static_cast<int>(offset / cga_bank_bytes);
        forget_shadow_char(y, static_cast<int>(in_bank % columns));
    }
}

// A picture stored over a cell hides the character the BIOS wrote there.
void Machine::forget_shadow_char(int pixel_y, int column)
{
    shadow_text_[static_cast<size_t>(pixel_y / char_height() * columns + column)] = 0;
}

void Machine::render(std::vector<uint32_t>& pixels) const
{
    int width = screen_width();
    int height = screen_height();
    pixels.assign(static_cast<size_t>(width * height), 0);
    uint32_t* out = pixels.data();
    if (mode_ == 3) {
        for (int y = 0; y < height; ++y) {
            int row = y / 16;
            for (int column = 0; column < columns; ++column) {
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
        return;
    }
    for (int y = 0; y < height; ++y) {
        for (int column = 0; column < columns; ++column) {
            if (!planar()) {
                uint8_t bits = pixel_row(0, y)[column];
                for (int bit = 7; bit >= 0; --bit) {
                    *out++ = mono_rgb[(bits >> bit) & 1];
                }
                continue;
            }
            uint8_t plane_bits[4];
            for (int plane = 0; plane < 4; ++plane) {
                plane_bits[plane] = pixel_row(plane, y)[column];
            }
            for (int bit = 7; bit >= 0; --bit) {
                int colour = 0;
                for (int plane = 0; plane < 4; ++plane) {
                    colour |= ((plane_bits[plane] >> bit) & 1) << plane;
                }
                *out++ = palette_rgb[colour];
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
    for (const auto& plane : planes_) {
        dump.insert(dump.end(), plane.begin(), plane.begin() + static_cast<long>(plane_size));
    }
    return dump;
}

}  // namespace emu
