#include "position_maker.h"

#include <vector>

#include "board_setup.h"
#include "reversi/display.h"
#include "reversi/game.h"
#include "reversi/moves.h"

namespace kelda_test {

namespace {

using reversi::game;

// The playable squares without a piece, from the panel's piece counts.
int empty_squares()
{
    reversi::count_pieces();
    return game.playable_squares - game.white_count - game.black_count;
}

// About 45 in a hundred squares stay empty, but never many more than 40 on
// a large board, which keeps the deepest searches of such crowded
// positions within reach of the plain search.
void scatter_pieces(std::mt19937& random)
{
    int squares = game.board_size * game.board_size;
    // An 8 x 8 board gives 28, so 450 stands; 10 x 10 gives 45, so the share drops to 40 * 1000 /
    // 100 = 400.
    int empty_in_1000 = squares * 45 / 100 <= 40 ? 450 : 40 * 1000 / squares;
    for (int16_t y = 1; y <= game.board_size; ++y) {
        for (int16_t x = 1; x <= game.board_size; ++x) {
            int16_t& square = game.board[reversi::square_index(x, y)];
            if (square == reversi::blocked) {
                continue;
            }
            auto r = static_cast<int>(random() % 1000);
            square = r < empty_in_1000 ? reversi::empty : r % 2 == 0 ? reversi::white : reversi::black;
        }
    }
}

}  // namespace

bool play_random_move(std::mt19937& random)
{
    std::vector<LegalMove> moves = find_legal_moves();
    int16_t mover = game.side_to_move;
    game.side_to_move = static_cast<int16_t>(3 - mover);
    if (moves.empty()) {
        return !find_legal_moves().empty();
    }
    const LegalMove& chosen = moves[random() % moves.size()];
    reversi::make_move(chosen.x, chosen.y, mover, false);
    return true;
}

void make_random_position(std::mt19937& random, int16_t size, int16_t pattern, PositionKind kind)
{
    fresh_board(size, pattern);
    game.side_to_move = reversi::black;
    if (kind == PositionKind::scattered) {
        scatter_pieces(random);
    } else {
        // A pass uses up one of these moves too. 1 << 30 is no real limit: the empty squares or a
        // finished game end the loop first.
        int moves =
            kind == PositionKind::played ? static_cast<int>(random() % (game.playable_squares + 1)) : 1 << 30;
        int keep_empty = kind == PositionKind::late ? 1 + static_cast<int>(random() % 8) : 0;
        for (int i = 0; i < moves && empty_squares() > keep_empty; ++i) {
            if (!play_random_move(random)) {
                break;
            }
        }
    }
    // Two positions in three stay unflattened; the rest get 0 to 5 rounds.
    for (auto flattenings = random() % 3 == 0 ? random() % 6 : 0; flattenings > 0; --flattenings) {
        reversi::flatten_weights();
    }
}

}  // namespace kelda_test
