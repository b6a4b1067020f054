/*
 * Writes the recording line by line, each record method formatting its line and handing it to
 * write_line. start must succeed first, and the first failed write ends the recording until start
 * is called again.
 */
#include "frontend/window/key_recorder.h"

namespace pcwindow {

bool Recording::start(const std::string& path, const std::string& program, bool replace, uint32_t start_ticks)
{
    failed_ = false;
    // The header goes in before the file is placed; a failure at any step closes it.
    if (file_.create(path) && file_.write(pcfiles::recording_header(program, start_ticks)) &&
        file_.place_locked(replace ? pcfiles::Placing::replace : pcfiles::Placing::keep_existing)) {
        return true;
    }
    file_.close();
    return false;
}

bool Recording::write_line(const std::string& line)
{
    if (!recording()) {
        // With no recording going on, the line is dropped and counts as success, so a failed write
        // is reported once.
        return true;
    }
    if (file_.write(line)) {
        return true;
    }
    failed_ = true;
    return false;
}

bool Recording::record(uint64_t at, frontcore::PcKey key)
{
    return write_line(pcfiles::key_taken_line(at, key));
}

bool Recording::record_pointer(uint64_t at, const frontcore::PointerEvent& event)
{
    return write_line(pcfiles::pointer_taken_line(at, event));
}

bool Recording::record_clock(uint64_t from, uint64_t to)
{
    return write_line(pcfiles::clock_jumped_line(from, to));
}

bool Recording::record_closed(uint64_t at)
{
    return write_line(pcfiles::closed_line(at));
}

}  // namespace pcwindow
