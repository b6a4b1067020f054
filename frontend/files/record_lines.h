// The lines of a recording, as `--record` writes them in the window and
// the page keeps them as a game goes on: the script runner replays them
// exactly (frontend/files/script.h has their grammar).
#pragma once

#include <cstdint>
#include <string>

#include "frontend/core/pc_key.h"
#include "frontend/core/pointer_input.h"

namespace pcfiles {

using frontcore::PcKey;

// The line that types key: a type line for a printable character, a key
// name where the script knows one, else raw codes.
std::string script_line_for(PcKey key);
// The line of a pointer event: press, release ("right" for the second
// button) or move, at the machine's pixel.
std::string script_line_for(const frontcore::PointerEvent& event);

// The lines of a recording, each ending in a newline, as the file has them
// and the page keeps them: the header (a comment naming the program, the
// tick count it starts from, the clock's line), then a line for each key
// taken, each event of the pointer handed to the mouse driver, each jump
// of the clock and the close, at program time `at`.
std::string recording_header(const std::string& program, uint32_t start_ticks);
std::string key_taken_line(uint64_t at, PcKey key);
std::string pointer_taken_line(uint64_t at, const frontcore::PointerEvent& event);
std::string clock_jumped_line(uint64_t from, uint64_t to);
std::string closed_line(uint64_t at);

}  // namespace pcfiles
