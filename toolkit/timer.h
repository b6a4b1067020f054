// Tick count, delays and speaker tones. Every delay busy-waits on the BIOS
// tick count; every sound is a square wave of timer channel 2.
#pragma once

#include <stdint.h>

// The tick count, also kept in toolkit.last_tick.
uint32_t read_ticks();
// Ticks from an earlier reading of the count to a later one, across the
// midnight restart.
uint32_t ticks_between(uint32_t earlier, uint32_t later);

// Waits the host may sleep through (pc_hint_idle). A loop that polls for
// keys tells the host, before its poll, the ticks from the tick count last
// read until the next thing it does without a key: a blink, a new border,
// a timed step. A hint is never later than that, or the host would show
// it late; earlier only costs a wake-up.
//
// A wait with nothing timed in it: a key or a click ends it.
constexpr uint32_t idle_until_input = 0xFFFF;
// The ticks from `from` (a tick count read) until the count next reaches
// a multiple of period: where bit `period` (a power of two up to 16) of
// the count changes. The count restarts at midnight on a multiple of 16.
uint32_t ticks_to_multiple(uint32_t from, uint32_t period);
// The ticks from the tick count last read until `ticks` ticks after
// `from`, a reading no later than it: 0 when that tick has come.
uint32_t ticks_left(uint32_t from, uint32_t ticks);
// Tells the host that nothing is due for `ticks` ticks after the tick
// count last read (at most idle_until_input), unless input comes.
void hint_idle(uint32_t ticks);
// Waits until n ticks have passed since the call (n <= 0 returns at once).
void wait_ticks(int16_t n);
void speaker_on();
void speaker_off();
// Programs timer channel 2 for the nominal pitch f (21..32767).
void set_tone(int16_t f);
void beep(int16_t f, int16_t n);
void play_sweep();
void play_jingle();
