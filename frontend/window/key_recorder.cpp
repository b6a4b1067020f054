#include "frontend/window/key_recorder.h"

#include <vector>

#include "frontend/headless/script.h"
#include "platform/emu/machine.h"

namespace pcwindow {
namespace {

// A space is typed by name: a line ending in a blank would not survive an
// editor.
bool is_typeable(PcKey key)
{
    return key.ascii > 32 && key.ascii < 127;
}

std::vector<uint8_t> codes_of(PcKey key)
{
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
    for (const std::string& name : names) {
        if (headless::key_codes(name) == codes) {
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

bool Recording::start(const std::string& path, const std::string& program, bool replace, uint32_t start_ticks)
{
    failed_ = false;
    const std::string header = "# keys typed in " + program + ", for " + program + " --script\n" +
                               "start-ticks " + std::to_string(start_ticks) + "\nclock live\n";
    if (file_.create(path) && file_.write(header) &&
        file_.place_locked(replace ? files::Placing::replace : files::Placing::keep_existing)) {
        return true;
    }
    file_.close();
    return false;
}

bool Recording::write_line(uint64_t at, const std::string& what)
{
    if (!recording()) {
        return true;
    }
    if (file_.write("at " + std::to_string(at) + " " + what + "\n")) {
        return true;
    }
    failed_ = true;
    return false;
}

bool Recording::record(uint64_t at, PcKey key)
{
    return write_line(at, script_line_for(key));
}

bool Recording::record_pointer(uint64_t at, const frontcore::PointerEvent& event)
{
    return write_line(at, script_line_for(event));
}

bool Recording::record_clock(uint64_t from, uint64_t to)
{
    return write_line(from, "clock " + std::to_string(to));
}

bool Recording::record_closed(uint64_t at)
{
    return write_line(at, "closed");
}

}  // namespace pcwindow
