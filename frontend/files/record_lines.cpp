/*
 * Turns keys, pointer events, clock jumps and the closing of the window into text in the grammar
 * that parse_script reads. script_line_for chooses the command, and at_line puts it behind its
 * time and ends the line. Nothing here remembers what was written before, so the caller must put
 * the header first and the lines in order of time: parse_at refuses a line without clock live
 * before it, or one that goes back in time.
 */
#include "frontend/files/record_lines.h"

#include <vector>

#include "frontend/files/script.h"
#include "platform/emu/machine.h"

namespace pcfiles {
namespace {

// A space is typed by name: a line ending in a blank would not survive an
// editor.
bool is_typeable(PcKey key)
{
    return key.ascii > 32 && key.ascii < 127;
}

std::vector<uint8_t> codes_of(PcKey key)
{
    // The same shape as key_codes returns, so that script_line_for can compare the two whole: Up,
    // with scan code 72, is {0, 72}.
    if (key.is_extended()) {
        return {0, key.scan};
    }
    return {key.ascii};
}

// The names that a script's key line may use, other than the digits, which
// a type line says more plainly.
std::vector<std::string> script_key_names()
{
    std::vector<std::string> names = {"Enter", "Esc",  "Space", "Backspace", "Tab", "Ctrl-C", "Up",
                                      "Down",  "Left", "Right", "Home",      "End", "PgUp",   "PgDn"};
    for (int n = 1; n <= 10; ++n) {
        names.push_back("F" + std::to_string(n));
        names.push_back("Shift-F" + std::to_string(n));
    }
    return names;
}

}  // namespace

std::string script_line_for(PcKey key)
{
    if (is_typeable(key)) {
        return std::string("type ") + static_cast<char>(key.ascii);
    }
    static const std::vector<std::string> names = script_key_names();
    const std::vector<uint8_t> codes = codes_of(key);
    // An extended key with scan code 82 matches no name here and comes out as "code 0 82".
    for (const std::string& name : names) {
        if (key_codes(name) == codes) {
            return "key " + name;
        }
    }
    std::string line = "code";
    for (const uint8_t code : codes) {
        line += " " + std::to_string(code);
    }
    return line;
}

std::string script_line_for(const frontcore::PointerEvent& event)
{
    using frontcore::PointerAction;
    const std::string at = std::to_string(event.x) + " " + std::to_string(event.y);
    if (event.action == PointerAction::move) {
        return "move " + at;
    }
    return std::string(event.action == PointerAction::press ? "press " : "release ") +
           (event.button == emu::pointer_right ? "right " : "") + at;
}

std::string recording_header(const std::string& program, uint32_t start_ticks)
{
    // start-ticks has to stand before clock live, since parse_start_ticks refuses it once the
    // clock is live.
    return "# keys typed in " + program + ", for " + program + " --script\n" + "start-ticks " +
           std::to_string(start_ticks) + "\nclock live\n";
}

namespace {

std::string at_line(uint64_t at, const std::string& what)
{
    return "at " + std::to_string(at) + " " + what + "\n";
}

}  // namespace

std::string key_taken_line(uint64_t at, PcKey key)
{
    return at_line(at, script_line_for(key));
}

std::string clock_jumped_line(uint64_t from, uint64_t to)
{
    return at_line(from, "clock " + std::to_string(to));
}

std::string pointer_taken_line(uint64_t at, const frontcore::PointerEvent& event)
{
    return at_line(at, script_line_for(event));
}

std::string closed_line(uint64_t at)
{
    return at_line(at, "closed");
}

}  // namespace pcfiles
