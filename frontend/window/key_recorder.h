// --record FILE: writes the keys typed in the window as a key script that
// the headless runner replays (type, key and code lines, with wait lines for
// the pauses between keys, in whole ticks).
//
// Every key is written the moment it is typed, its lines in one write, so
// that however the program ends (a kill, a lost display) the file holds
// every key up to then as a script that replays, never half a line.
#pragma once

#include <string>

#include "frontend/core/pc_key.h"
#include "frontend/headless/output_file.h"

namespace pcwindow {

using frontcore::PcKey;

// The script lines of each key as it is typed.
class KeyRecorder {
public:
    // The lines for a key that went into the type-ahead buffer at tick
    // time ticks (with a fraction, counted from the start of the run): a
    // wait line first when a tick has passed since the key before.
    std::string lines_for(double ticks, PcKey key);

private:
    long long last_tick_ = 0;
};

// The line that types key: a type line for a printable character, a key
// name where the script knows one, else raw codes.
std::string script_line_for(PcKey key);

// The recording file.
class Recording {
public:
    // Creates the file at path with its header line, refusing a file that
    // exists unless replace. False with the reason in error().
    bool start(const std::string& path, const std::string& program, bool replace);
    // Writes the key's lines. False when they could not be written: the
    // recording ends there, whole lines only, and error() says why.
    bool record(double ticks, PcKey key);
    bool recording() const { return file_.is_open() && !failed_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return file_.error(); }

private:
    KeyRecorder recorder_;
    files::OutputFile file_;
    bool failed_ = false;
};

}  // namespace pcwindow
