#include "toolkit/timer.h"

#include "platform/pc.h"
#include "toolkit/state.h"

namespace {

constexpr uint16_t timer_control_port = 0x43;
constexpr uint16_t timer2_data_port = 0x42;
constexpr uint16_t speaker_port = 0x61;
// The pitch rule divides this constant, not the timer's 1193182 Hz input
// clock, so every tone sounds about a tenth below its nominal value.
constexpr int32_t tone_constant = 1331000;

}  // namespace

uint32_t read_ticks()
{
    toolkit.last_tick = pc_read_tick_count();
    return toolkit.last_tick;
}

uint32_t ticks_between(uint32_t earlier, uint32_t later)
{
    return later >= earlier ? later - earlier : later + (pc_ticks_per_day - earlier);
}

uint32_t ticks_to_multiple(uint32_t from, uint32_t period)
{
    return period - from % period;
}

uint32_t ticks_left(uint32_t from, uint32_t ticks)
{
    const uint32_t passed = ticks_between(from, toolkit.last_tick);
    return ticks > passed ? ticks - passed : 0;
}

void hint_idle(uint32_t ticks)
{
    pc_hint_idle(static_cast<uint16_t>(ticks < idle_until_input ? ticks : idle_until_input));
}

// Counts the ticks that pass rather than comparing with a target, so that a
// delay running when the count restarts at midnight still ends on time.
// Nothing but the count is read until the end, which the host is told.
void wait_ticks(int16_t n)
{
    uint32_t last = read_ticks();
    if (n > 0) {
        hint_idle(static_cast<uint32_t>(n));
    }
    uint32_t passed = 0;
    while (static_cast<int32_t>(passed) < n) {
        uint32_t now = read_ticks();
        passed += ticks_between(last, now);
        last = now;
    }
}

void speaker_on()
{
    uint8_t value = pc_in8(speaker_port);
    toolkit.saved_speaker_port = value;
    pc_out8(speaker_port, static_cast<uint8_t>(value | 3));  // gate channel 2, connect speaker
}

void speaker_off()
{
    pc_out8(speaker_port, toolkit.saved_speaker_port);
}

void set_tone(int16_t f)
{
    int32_t divisor = tone_constant / f;
    pc_out8(timer_control_port, 0xB6);  // channel 2, low then high byte, square wave
    pc_out8(timer2_data_port, static_cast<uint8_t>(divisor & 0xFF));
    pc_out8(timer2_data_port, static_cast<uint8_t>((divisor >> 8) & 0xFF));
}

void beep(int16_t f, int16_t n)
{
    set_tone(f);
    speaker_on();
    wait_ticks(n);
    speaker_off();
}

void play_sweep()
{
    speaker_on();
    for (int16_t f = 500; f < 2000; f = static_cast<int16_t>(f + 300)) {
        set_tone(f);
        wait_ticks(1);
    }
    speaker_off();
}

void play_jingle()
{
    beep(500, 1);
    beep(1000, 1);
    if (toolkit.program->jingle_notes > 3) {
        beep(500, 1);
    }
    beep(750, 1);
}
