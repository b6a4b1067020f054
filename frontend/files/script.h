// Key scripts of the script runner: the text of a script turned into the
// list of events that the runner plays to the program, one line at a time.
//
//   type TEXT      the characters after "type ", spaces included, one code each
//   key NAME...    named keys (Enter, F1, Up, KP5, ...), extended keys as 0 + scan code
//   code N...      raw codes 0..255
//   wait N         hold the next key back until N ticks have passed
//   snap NAME      write NAME.txt, NAME.png and NAME.vram at the next keyboard read
//   end            stop the run at the next keyboard read
//   start-ticks N  the tick count at the start (before every other command)
//   click [right] X Y    a press and release of the pointer's button at pixel X, Y
//   press [right] X Y    the button pressed there
//   release [right] X Y  the button released there
//   move X Y             the pointer moved there
//   clock live     the clock runs as in a window (idle jumps), for `at` lines
//   at U WHAT      WHAT at the program's call at time U (clock units): a
//                  type, key or code line's first code, a pointer line
//                  (several in a row may share a time: one keyboard read
//                  gives them all), `clock V` (the clock jumps to V there)
//                  or `closed` (the window closed)
//
// Blank lines and lines whose first non-blank character is '#' are ignored.
// A script holds at most max_script_bytes; a snapshot name at most
// max_snapshot_name characters, so that NAME.vram fits any file system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pcfiles {

constexpr size_t max_script_bytes = 4 * 1024 * 1024;
constexpr size_t max_snapshot_name = 200;
// Pointer positions are pixels of the largest screen, 640 x 400 (text mode).
constexpr int max_pointer_x = 639;
constexpr int max_pointer_y = 399;

enum class EventKind : uint8_t {
    key,   // hand out `code` at one keyboard read
    keys,  // hand out codes[first] .. codes[first + count - 1], one a read
    wait,  // hold back what follows for `ticks` ticks
    snap,  // write the snapshot files called `name`
    end,   // stop the run
    clock,   // at `at`, the clock jumps to `to`
    closed,  // at `at`, the window that recorded the script closed
    // The pointer at one keyboard read, which hands out no key: it moves
    // to (x, y), then the button `code` (0 left, 1 right) is pressed,
    // released, or both.
    move,
    press,
    release,
    click,
};

struct ScriptEvent {
    EventKind kind = EventKind::key;
    uint8_t code = 0;
    int line = 0;  // line of the script, from 1
    uint32_t ticks = 0;
    uint32_t name = 0;   // a snap's name: its index in snap_names
    uint32_t first = 0;  // keys: where its codes start in codes
    uint32_t count = 0;  // keys: how many
    bool timed = false;  // given at the call at `at` (an `at` line)
    uint64_t at = 0;     // clock units from the start
    uint64_t to = 0;     // clock: where it jumps
    uint16_t x = 0;      // pointer events: the pixel
    uint16_t y = 0;
};

// A parsed script keeps the codes of each type, key and code line as one
// keys event over its bytes in codes: a typed character costs one byte.
struct ParsedScript {
    std::vector<ScriptEvent> events;
    std::vector<uint8_t> codes;
    std::vector<std::string> snap_names;
    bool has_start_ticks = false;  // a start-ticks line gave start_ticks
    uint32_t start_ticks = 0;
    bool live_clock = false;  // a `clock live` line
    uint64_t timed_from = 0;  // the earliest time the next `at` line may name
    bool after_timed_pointer = false;  // the last `at` line, at timed_from - 1, was a pointer line
    int error_line = 0;  // 0 when the script is good
    std::string error;   // what is wrong on error_line
    bool ok() const { return error_line == 0; }
};

// Parses a whole script; stops at the first bad line, or at the line where
// the text passes max_script_bytes.
ParsedScript parse_script(const std::string& text);

// The events with every keys event spelt out as one key event per code,
// for tools that walk the codes themselves; a timed line's first code
// keeps its time.
std::vector<ScriptEvent> one_event_per_code(const ParsedScript& script);

// Reads a script file into text, up to one byte more than a script may
// hold (so that parse_script can tell it is too long), without waiting for
// the end of an endless file; false if it cannot be read (a folder
// included), with the reason in why when given ("No such file or
// directory", "Permission denied", "Is a directory").
bool read_script_file(const std::string& path, std::string& text, std::string* why = nullptr);

// The codes of a named key (one, or 0 and the scan code of an extended key);
// empty for an unknown name. Names are case-sensitive.
std::vector<uint8_t> key_codes(const std::string& name);

// The command line that runs a key script for the program called name, and
// where the commands are described: the end of every host front end's usage.
std::string script_usage(const std::string& name);

}  // namespace pcfiles
