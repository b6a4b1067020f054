// The blinking BIOS cursor of the text screen, which the adapter draws and
// the machine's picture leaves out.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/emu/machine.h"

namespace frontcore {

// The VGA cursor shows for 8 frames at 70 Hz, then hides for 8.
constexpr uint32_t cursor_blink_ms = 114;

constexpr bool cursor_shown(uint32_t now_ms)
{
    return (now_ms / cursor_blink_ms) % 2 == 0;
}

// Only the text mode has the BIOS cursor.
bool has_text_cursor(const emu::Machine& machine);

// Whether the cursor shows at now_ms: in text mode, in the on half of its blink.
inline bool cursor_showing(const emu::Machine& machine, uint32_t now_ms)
{
    return has_text_cursor(machine) && cursor_shown(now_ms);
}

// Draws the text-mode cursor, two lines at the bottom of the 80 x 25 cell at
// column, row (from 0) in the picture. Its colour is that of the character
// in the cell; a blank cell shows the normal grey (black on a grey cell).
void draw_text_cursor(std::vector<uint32_t>& pixels, int width, int height, int column, int row);

// The text cursor as last drawn, and the area it covers on the text screen
// (8 x 16 cells): what must be drawn again when it blinks or moves.
struct CursorCell {
    bool shown = false;
    int column = 0;
    int row = 0;

    emu::ScreenArea area() const;
};

// What must be drawn again since the last picture: the machine's changed
// areas (which it then forgets) and the cursor's cells before and after;
// shown becomes the cursor as it is to be drawn now.
emu::ChangedAreas take_screen_changes(emu::Machine& machine, CursorCell& shown, uint32_t now_ms);

}  // namespace frontcore
