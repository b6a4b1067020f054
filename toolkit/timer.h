// Tick count, delays and speaker tones. Every delay busy-waits on the BIOS
// tick count; every sound is a square wave of timer channel 2.
#pragma once

#include <stdint.h>

uint32_t read_ticks();
// Ticks from an earlier reading of the count to a later one, across the
// midnight restart.
uint32_t ticks_between(uint32_t earlier, uint32_t later);
// Waits until n ticks have passed since the call (n <= 0 returns at once).
void wait_ticks(int16_t n);
void speaker_on();
void speaker_off();
// Programs timer channel 2 for the nominal pitch f (21..32767).
void set_tone(int16_t f);
void beep(int16_t f, int16_t n);
void play_sweep();
void play_jingle();
