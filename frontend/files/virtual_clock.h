// The program's clock as the script runner writes it in the sound log.
// The clock itself, which moves only at the program's calls by their
// costs, is frontcore::ProgramClock.
#pragma once

#include <cstdint>
#include <string>

namespace pcfiles {

// The BIOS tick count, fraction included, that the machine shows after
// `elapsed` clock units when it started at start_ticks: it restarts from 0
// at midnight. Written exactly in decimal, without trailing zeros
// ("37.25", "40.5", "12").
std::string format_tick_count(uint32_t start_ticks, uint64_t elapsed);

}  // namespace pcfiles
