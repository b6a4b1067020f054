#include "frontend/window/key_recorder.h"

#include <cmath>
#include <vector>

#include "frontend/headless/script.h"

namespace pcwindow {
namespace {

bool is_typeable(PcKey key)
{
    return key.ascii >= 32 && key.ascii < 127;
}

std::vector<uint8_t> codes_of(PcKey key)
{
    if (key.is_extended()) {
        return {0, key.scan};
    }
    return {key.ascii};
}

// The names that a script's key line may use, other than the digits and
// Space, which a type line says more plainly.
std::vector<std::string> script_key_names()
{
    std::vector<std::string> names = {"Enter", "Esc",   "Backspace", "Tab", "Ctrl-C", "Up",  "Down",
                                      "Left",  "Right", "Home",      "End", "PgUp",   "PgDn"};
    for (int n = 1; n <= 10; ++n) {
        names.push_back("F" + std::to_string(n));
        names.push_back("Shift-F" + std::to_string(n));
    }
    return names;
}

}  // namespace

std::string script_line_for(PcKey key)
{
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

void KeyRecorder::record(double ticks, PcKey key)
{
    const auto tick = static_cast<long long>(std::floor(ticks));
    if (tick > last_tick_) {
        flush_text();
        out_ << "wait " << (tick - last_tick_) << '\n';
        last_tick_ = tick;
    }
    if (is_typeable(key)) {
        text_ += static_cast<char>(key.ascii);
        return;
    }
    flush_text();
    out_ << script_line_for(key) << '\n';
}

void KeyRecorder::flush_text()
{
    if (!text_.empty()) {
        out_ << "type " << text_ << '\n';
        text_.clear();
    }
}

void KeyRecorder::finish()
{
    flush_text();
    out_.flush();
}

}  // namespace pcwindow
