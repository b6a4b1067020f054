// Fresh kelda boards and the scan for the legal moves on them, for the
// tests and the benchmark.
#pragma once

#include <cstdint>
#include <vector>

namespace kelda_test {

// Sets board_size, stride and grid_pattern and sets the board up: the four
// pieces, the blocked squares and the weights. The rest of the game stays.
void set_board(int16_t size, int16_t pattern);
// A fresh game on such a board.
void fresh_board(int16_t size, int16_t pattern);

struct LegalMove {
    int16_t x, y, value;
};

// The empty squares where side_to_move has a legal move, in scan order,
// each with its move value (tested without capturing).
std::vector<LegalMove> find_legal_moves();

}  // namespace kelda_test
