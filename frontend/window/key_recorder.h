// --record FILE: writes the keys typed in the window as a key script that
// the headless runner replays (type, key and code lines, with wait lines for
// the pauses between keys, in whole ticks).
#pragma once

#include <ostream>
#include <string>

#include "frontend/core/pc_key.h"

namespace pcwindow {

using frontcore::PcKey;

class KeyRecorder {
public:
    explicit KeyRecorder(std::ostream& out) : out_(out) {}

    // A key went into the type-ahead buffer at tick time ticks (with a
    // fraction, counted from the start of the run).
    void record(double ticks, PcKey key);
    // Writes what is still held back; call once at the end.
    void finish();

private:
    void flush_text();

    std::ostream& out_;
    std::string text_;  // printable characters typed without a pause between them
    long long last_tick_ = 0;
};

// The script line that types key, other than a printable character: a key
// name where the script knows one, else raw codes.
std::string script_line_for(PcKey key);

}  // namespace pcwindow
