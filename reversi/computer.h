// The computer player: a fixed-depth look-ahead over the move values.
#pragma once

namespace reversi {

void computer_move();
void start_search();  // a search from ply 1 for side_to_move
void search();
void search_deeper();
void show_thinking();
void show_trace_entry();

}  // namespace reversi
