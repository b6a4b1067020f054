// --record FILE: writes the keys the program took in the window as a key
// script that the headless runner replays: the tick count it started from,
// then type, key and code lines with wait lines for the ticks between keys.
//
// Every key is written the moment the program takes it, its lines in one
// write, so that however the program ends (a kill, a lost display) the file
// holds every key taken up to then as a script that replays, never half a
// line.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/core/pc_key.h"
#include "frontend/headless/output_file.h"

namespace pcwindow {

using frontcore::PcKey;

// The script lines of each key as it is typed.
class KeyRecorder {
public:
    // The lines for a key that the program took at tick time ticks (with a
    // fraction, counted from the start of the run): a wait line first when
    // the tick count has moved on since the key before.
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
    // Creates the file at path with its header: a comment, and the tick
    // count the program starts from, which its timed screens depend on.
    // Refuses a file that exists unless replace. False with the reason in
    // error().
    bool start(const std::string& path, const std::string& program, bool replace, uint32_t start_ticks);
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
