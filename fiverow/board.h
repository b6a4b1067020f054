// The padded board and the line evaluator on which the computer's play rests.
// Pure logic: no screen, keyboard or timer.
#pragma once

#include <stdint.h>

namespace fiverow {

// Makes the row count and the padded row length follow board_size.
void derive_board_geometry();

// An empty board for the current size, stride and grid pattern, framed by
// BLOCKED; also switches auto-play off, so every game starts without it.
void init_board();

// The array step of line 0..3 (horizontal, rising diagonal, vertical,
// falling diagonal) from a point towards its first side.
int16_t line_step(int16_t line);

// Scores the empty point (x, y) for side_to_move as if its stone stood there:
// sets point_score and line_made (line_target() when a line through the point
// would reach it, else 0). The point's own byte is never read.
void evaluate_point(int16_t x, int16_t y);

}  // namespace fiverow
