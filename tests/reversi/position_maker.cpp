#include "position_maker.h"

#include <vector>

#include "reversi/game.h"

namespace kelda_test {

namespace {

using reversi::game;

std::vector<int16_t> legal_squares()
{
    std::vector<int16_t> squares;
    int16_t n = game.board_size;
    for (int16_t y = 1; y <= n; ++y) {
        for (int16_t x = 1; x <= n; ++x) {
            if (game.board[reversi::square_index(x, y)] != reversi::empty) {
                continue;
            }
            game.move_x = x;
            game.move_y = y;
            game.capture_mode = 0;
            reversi::test_move();
            if (game.move_legal != 0) {
                squares.push_back(reversi::square_index(x, y));
            }
        }
    }
    return squares;
}

int empty_squares()
{
    int count = 0;
    for (int16_t y = 1; y <= game.board_size; ++y) {
        for (int16_t x = 1; x <= game.board_size; ++x) {
            count += game.board[reversi::square_index(x, y)] == reversi::empty;
        }
    }
    return count;
}

// About 45 in a hundred squares stay empty, but never many more than 40 on
// a large board, which keeps the deepest searches of such crowded
// positions within reach of the plain search.
void scatter_pieces(std::mt19937& random)
{
    int squares = game.board_size * game.board_size;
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
    std::vector<int16_t> squares = legal_squares();
    int16_t mover = game.side_to_move;
    game.side_to_move = static_cast<int16_t>(3 - mover);
    if (squares.empty()) {
        return !legal_squares().empty();
    }
    int16_t s = squares[random() % squares.size()];
    game.side_to_move = mover;
    game.move_x = static_cast<int16_t>(s % game.stride);
    game.move_y = static_cast<int16_t>(s / game.stride);
    game.capture_mode = 1;
    reversi::test_move();
    reversi::settle_move(game.move_x, game.move_y, mover);
    game.side_to_move = static_cast<int16_t>(3 - mover);
    return true;
}

void make_random_position(std::mt19937& random, int16_t size, int16_t pattern, PositionKind kind)
{
    game = reversi::Game{};
    game.board_size = size;
    game.stride = static_cast<int16_t>(size + 2);
    game.grid_pattern = pattern;
    reversi::setup_board();
    game.side_to_move = reversi::black;
    if (kind == PositionKind::scattered) {
        scatter_pieces(random);
    } else {
        int moves =
            kind == PositionKind::played ? static_cast<int>(random() % (game.playable_squares + 1)) : 1 << 30;
        int keep_empty = kind == PositionKind::late ? 1 + static_cast<int>(random() % 8) : 0;
        for (int i = 0; i < moves && empty_squares() > keep_empty; ++i) {
            if (!play_random_move(random)) {
                break;
            }
        }
    }
    for (auto flattenings = random() % 3 == 0 ? random() % 6 : 0; flattenings > 0; --flattenings) {
        reversi::flatten_weights();
    }
}

}  // namespace kelda_test
