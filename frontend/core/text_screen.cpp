/*
 * Works out which parts of the text screen must be drawn again and paints the cursor into a
 * finished picture. The state between two pictures is one CursorCell: take_screen_changes reads
 * the cell last drawn from it, then stores the one due now. draw_text_cursor keeps no state and
 * fits its cell to the picture's size, while the changed areas are counted in cells of 8 x 16.
 */
#include "frontend/core/text_screen.h"

#include <cstddef>

namespace frontcore {
namespace {

constexpr int text_columns = 80;
constexpr int text_rows = 25;
constexpr int cursor_lines = 2;
constexpr uint32_t normal_grey = 0xAAAAAA;

// The cell's background is its top-left pixel (the top line of a glyph is
// empty in the VGA fonts); its foreground, any pixel of another colour.
uint32_t cursor_colour(const std::vector<uint32_t>& pixels, int width, int left, int top, int cell_w,
                       int cell_h)
{
    const uint32_t background = pixels[static_cast<size_t>(top) * width + left];
    for (int y = top; y < top + cell_h; ++y) {
        for (int x = left; x < left + cell_w; ++x) {
            const uint32_t pixel = pixels[static_cast<size_t>(y) * width + x];
            if (pixel != background) {
                return pixel;
            }
        }
    }
    // Reached when the whole cell has one colour, as with a space: there is no glyph to take a
    // colour from.
    return background == normal_grey ? 0x000000 : normal_grey;
}

constexpr int text_cell_width = 8;
constexpr int text_cell_height = 16;

}  // namespace

bool has_text_cursor(const emu::Machine& machine)
{
    constexpr uint8_t text_mode = 3;
    return machine.video_mode() == text_mode;
}

emu::ChangedAreas take_screen_changes(emu::Machine& machine, CursorCell& shown, uint32_t now_ms)
{
    emu::ChangedAreas changed = machine.changed_areas();
    machine.clear_changed_area();
    // The old cell goes in before shown is overwritten: a cursor that moved must be erased there
    // as well as drawn at its new place.
    changed.add(shown.area());
    shown = CursorCell{cursor_showing(machine, now_ms), machine.cursor_column(), machine.cursor_row()};
    changed.add(shown.area());
    return changed;
}

emu::ScreenArea CursorCell::area() const
{
    if (!shown) {
        return emu::ScreenArea{};
    }
    return emu::ScreenArea{column * text_cell_width, row * text_cell_height, text_cell_width,
                           text_cell_height};
}

void draw_text_cursor(std::vector<uint32_t>& pixels, int width, int height, int column, int row)
{
    const int cell_w = width / text_columns;
    const int cell_h = height / text_rows;
    // A picture under 50 lines high has cells of less than two lines and gets no cursor.
    if (column < 0 || column >= text_columns || row < 0 || row >= text_rows || cell_h < cursor_lines ||
        pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
        return;
    }
    const int left = column * cell_w;
    const int top = row * cell_h;
    const uint32_t colour = cursor_colour(pixels, width, left, top, cell_w, cell_h);
    for (int y = top + cell_h - cursor_lines; y < top + cell_h; ++y) {
        for (int x = left; x < left + cell_w; ++x) {
            pixels[static_cast<size_t>(y) * width + x] = colour;
        }
    }
}

}  // namespace frontcore
