// A fixed mid-game position on a 19 board: about half the points hold
// stones of both colours in short broken lines, so that many empty points
// have strong values on both sides.
#pragma once

#include "fiverow/game.h"

namespace lorim_test {

inline void crowd_board()
{
    using namespace fiverow;
    for (int16_t y = 1; y <= game.row_count; ++y) {
        for (int16_t x = 1; x <= game.board_size; ++x) {
            if ((x * 7 + y * 13) % 10 < 5) {
                game.board[board_index(x, y)] = static_cast<uint8_t>(1 + (x + 2 * y) % 2);
            }
        }
    }
}

}  // namespace lorim_test
