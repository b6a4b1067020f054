// The text screen's extras around the emulated picture: the blinking BIOS
// cursor, which the adapter draws and the machine's picture leaves out, and
// the lines left on the console when a program ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pcwindow {

// The VGA cursor shows for 8 frames at 70 Hz, then hides for 8.
constexpr uint32_t cursor_blink_ms = 114;

constexpr bool cursor_shown(uint32_t now_ms) { return (now_ms / cursor_blink_ms) % 2 == 0; }

// Draws the text-mode cursor, two lines at the bottom of the 80 x 25 cell at
// column, row (from 0) in the picture. Its colour is that of the character
// in the cell; a blank cell shows the normal grey (black on a grey cell).
void draw_text_cursor(std::vector<uint32_t>& pixels, int width, int height, int column, int row);

// What the console keeps of a text screen (25 lines of a snapshot) when the
// program ends: its lines up to the last one that is not blank; nothing for a
// cleared screen.
std::string console_lines(const std::string& snapshot);

}  // namespace pcwindow
