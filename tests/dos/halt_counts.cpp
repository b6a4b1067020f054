// HALTS.COM: how many times, in each tick, a tick wait of the toolkit reads
// the tick count and a waiting screen polls the keyboard under DOS, with
// keys from an empty file. The backend halts the processor until the next
// interrupt once a wait has read the same tick a few times, and at every
// second poll of a tick that finds no key; spinning instead, the counts run
// into the thousands. The tick reads are counted in a wrapper of the seam's
// pc_read_tick_count (--wrap), which calls the backend's own.
//
// Standard output, one line each, a count per whole tick:
//   reads per tick of a wait: 9 9 ...
//   polls per tick of a waiting screen: 2 2 ...
#include <stdint.h>

#include "bench/dos/dos_output.h"
#include "platform/pc.h"
#include "toolkit/keyboard.h"
#include "toolkit/timer.h"

extern "C" {
uint32_t __real__Z18pc_read_tick_countv();
uint32_t __wrap__Z18pc_read_tick_countv();
}

namespace {

using dos_bench::write_number;
using dos_bench::write_text;

constexpr int16_t measured_ticks = 10;
// The tick the measurement starts in is cut short, and so is the tick in
// which the wait ends (its one read): both are left out.
constexpr int16_t counted_ticks = measured_ticks + 2;

bool counting = false;
uint32_t first_tick = 0;
uint16_t reads[counted_ticks];

// Ticks since the measurement started, across midnight.
uint32_t ticks_since_start(uint32_t tick)
{
    return (tick + pc_ticks_per_day - first_tick) % pc_ticks_per_day;
}

// The seam's tick read, counted by tick while a measurement runs.
uint32_t counted_read(uint32_t tick)
{
    if (counting && ticks_since_start(tick) < static_cast<uint32_t>(counted_ticks)) {
        ++reads[ticks_since_start(tick)];
    }
    return tick;
}

// Starts a measurement at the start of a tick.
void start_measuring()
{
    wait_ticks(1);
    for (uint16_t& count : reads) {
        count = 0;
    }
    first_tick = read_ticks();
}

void write_counts(const char* what, const uint16_t* counts)
{
    write_text(what);
    for (int16_t tick = 1; tick <= measured_ticks; ++tick) {
        write_text(" ");
        write_number(counts[tick]);
    }
    write_text("\r\n");
}

}  // namespace

uint32_t __wrap__Z18pc_read_tick_countv()
{
    return counted_read(__real__Z18pc_read_tick_countv());
}

void program_main()
{
    start_measuring();
    counting = true;
    wait_ticks(measured_ticks + 1);
    counting = false;
    write_counts("reads per tick of a wait:", reads);

    // A waiting screen reads the tick count for its blink and polls the
    // keyboard; each poll counts once in the tick its read found.
    static uint16_t polls[counted_ticks];
    start_measuring();
    for (;;) {
        const uint32_t tick = ticks_since_start(read_ticks());
        if (tick >= static_cast<uint32_t>(counted_ticks)) {
            break;
        }
        ++polls[tick];
        read_key();
    }
    write_counts("polls per tick of a waiting screen:", polls);
}
