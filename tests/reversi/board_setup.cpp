/*
 * Sets up positions in the global reversi::game and lists the moves open in them, so a board has
 * to be set before find_legal_moves is called.
 */
#include "board_setup.h"

#include "reversi/board.h"
#include "reversi/game.h"
#include "reversi/moves.h"

namespace kelda_test {

using reversi::game;

void set_board(int16_t size, int16_t pattern)
{
    game.board_size = size;
    // Two more than the size leaves room for a border around the squares, which count from 1: size
    // 8 gives stride 10.
    game.stride = static_cast<int16_t>(size + 2);
    game.grid_pattern = pattern;
    reversi::setup_board();
}

void fresh_board(int16_t size, int16_t pattern)
{
    game = reversi::Game{};
    set_board(size, pattern);
}

std::vector<LegalMove> find_legal_moves()
{
    std::vector<LegalMove> moves;
    int16_t n = game.board_size;
    for (int16_t y = 1; y <= n; ++y) {
        for (int16_t x = 1; x <= n; ++x) {
            // Occupied squares are skipped here because test_move can find a capturing line from
            // them too.
            if (game.board[reversi::square_index(x, y)] != reversi::empty) {
                continue;
            }
            const reversi::MoveTest move =
                reversi::test_move(x, y, game.side_to_move, reversi::Captures::counted);
            if (move.legal) {
                moves.push_back({x, y, move.value});
            }
        }
    }
    return moves;
}

}  // namespace kelda_test
