// The program's pseudo-random generator: a 32-bit state, 1 at start, never
// reseeded, so every run deals the same sequence.
#pragma once

#include <stdint.h>

// 0..32767: bits 16 to 30 of state = state * 22695477 + 1.
int16_t random_next();
