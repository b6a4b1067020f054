// One game between the player and the computer.
#pragma once

namespace reversi {

void play_game();
void show_verdict();
void show_hints();
void show_weight_dump();

}  // namespace reversi
