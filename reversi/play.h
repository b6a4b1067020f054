// One game between the player and the computer.
#pragma once

#include <stdint.h>

namespace reversi {

void play_game();
void show_verdict();
// Marks the squares where the side to move has a legal move, and waits for
// SPACE when there is one; returns how many there are.
int16_t show_hints();
void show_weight_dump();

}  // namespace reversi
