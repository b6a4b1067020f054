// --record FILE: writes what the program took in the window as a key
// script that the headless runner replays exactly: the tick count it
// started from, `clock live`, then an `at` line for every key taken and
// every event of the pointer handed to the mouse driver, at the time of
// the keyboard read that took it, and for every jump of the program's
// clock, and `at U closed` where the window closed the program.
//
// Every line is written the moment it happens, in one write, so that
// however the program ends (a kill, a lost display) the file holds every
// key taken up to then as a script that replays, never half a line.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/core/pc_key.h"
#include "frontend/core/pointer_input.h"
#include "frontend/files/output_file.h"
#include "frontend/files/record_lines.h"

namespace pcwindow {

// The recording file.
class Recording {
public:
    // Creates the file at path with its header: a comment, the tick count
    // the program starts from, which its timed screens depend on, and the
    // clock's line. Refuses a file that exists unless replace, and one that
    // another program is recording into in any case: the file stays locked
    // while this recording lasts. False with the reason in error().
    bool start(const std::string& path, const std::string& program, bool replace, uint32_t start_ticks);
    // Writes the line of a key taken at program time `at`. False when it
    // could not be written: the recording ends there, whole lines only,
    // and error() says why.
    bool record(uint64_t at, frontcore::PcKey key);
    // Writes the line of what the pointer did, handed to the mouse driver
    // at the keyboard read at program time `at`.
    bool record_pointer(uint64_t at, const frontcore::PointerEvent& event);
    // Writes that the program's clock jumped from `from` to `to`.
    bool record_clock(uint64_t from, uint64_t to);
    // Writes that the window closed the program at its call at `at`.
    bool record_closed(uint64_t at);
    bool recording() const { return file_.is_open() && !failed_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return file_.error(); }

private:
    bool write_line(const std::string& line);

    pcfiles::OutputFile file_;
    bool failed_ = false;
};

}  // namespace pcwindow
