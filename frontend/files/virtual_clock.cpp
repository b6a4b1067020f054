/*
 * Writes a machine's tick count as exact decimal text, using whole-number arithmetic throughout so
 * that no rounding creeps in.
 */
#include "frontend/files/virtual_clock.h"

#include "frontend/core/program_clock.h"
#include "platform/emu/machine.h"

namespace pcfiles {

using frontcore::ProgramClock;

std::string format_tick_count(uint32_t start_ticks, uint64_t elapsed)
{
    constexpr uint64_t units_per_day = uint64_t{emu::ticks_per_day} * ProgramClock::units_per_tick;
    const uint64_t units = (uint64_t{start_ticks} * ProgramClock::units_per_tick + elapsed) % units_per_day;
    std::string text = std::to_string(units / ProgramClock::units_per_tick);
    uint64_t fraction = units % ProgramClock::units_per_tick;
    if (fraction == 0) {
        return text;
    }
    static_assert(ProgramClock::units_per_tick == 1024, "the decimal expansion below assumes 1024");
    // units_per_tick is 2 to the 10th, so ten decimal places hold any
    // fraction exactly: fraction / 1024 = fraction * 5^10 / 10^10.
    std::string digits = std::to_string(fraction * 9765625);
    // Leading zeros count: a fraction of 1 gives 9765625, padded to 0009765625. A fraction of 256
    // gives 2500000000, trimmed to 25. The largest, 1023, still has ten digits.
    digits.insert(0, 10 - digits.size(), '0');
    digits.erase(digits.find_last_not_of('0') + 1);
    return text + "." + digits;
}

}  // namespace pcfiles
