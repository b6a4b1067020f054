// Key scripts of the headless runner: the text of a script turned into the
// list of events that the runner plays to the program, one line at a time.
//
//   type TEXT      the characters after "type ", spaces included, one code each
//   key NAME...    named keys (Enter, F1, Up, KP5, ...), extended keys as 0 + scan code
//   code N...      raw codes 0..255
//   wait N         hold the next key back until N ticks have passed
//   snap NAME      write NAME.txt, NAME.png and NAME.vram at the next keyboard read
//   end            stop the run at the next keyboard read
//
// Blank lines and lines whose first non-blank character is '#' are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace headless {

enum class EventKind {
    key,   // hand out `code` at one keyboard read
    wait,  // hold back what follows for `ticks` ticks
    snap,  // write the snapshot files called `name`
    end,   // stop the run
};

struct ScriptEvent {
    EventKind kind = EventKind::key;
    int line = 0;  // line of the script, from 1
    uint8_t code = 0;
    uint32_t ticks = 0;
    std::string name;
};

struct ParsedScript {
    std::vector<ScriptEvent> events;
    int error_line = 0;  // 0 when the script is good
    std::string error;   // what is wrong on error_line
    bool ok() const { return error_line == 0; }
};

// Parses a whole script; stops at the first bad line.
ParsedScript parse_script(const std::string& text);

// Reads a whole script file into text; false if it cannot be read (a folder
// included).
bool read_script_file(const std::string& path, std::string& text);

// The codes of a named key (one, or 0 and the scan code of an extended key);
// empty for an unknown name. Names are case-sensitive.
std::vector<uint8_t> key_codes(const std::string& name);

}  // namespace headless
