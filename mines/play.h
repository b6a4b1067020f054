// One game: the poll with the blinking character and the timed falls, the
// moves with their pick-ups, the dynamite blast and the death animation.
#pragma once

namespace mines {

void play_game();
// The moves of a game already set up, until death or ESC.
void play_moves();
void drop_mines();
void wipe_mines();
void blast();
void play_death();

}  // namespace mines
