// The position model: board, blocked squares of the grid patterns and the
// square weights from which every move value is made.
#include "reversi/board.h"

#include "reversi/game.h"

namespace reversi {

namespace {

constexpr int16_t edge_weight = 5;
constexpr int16_t next_to_edge_weight = -4;
constexpr int16_t diagonal_weight = -10;
constexpr int16_t second_diagonal_weight = 1;
constexpr int16_t beside_corner_weight = -3;

void clear_weights()
{
    for (int16_t i = 1; i < weight_entries; ++i) {
        game.weight[i] = 0;
    }
}

// Empties the columns and rings them top and bottom; the edge weights run
// along rows 1 and n and their neighbours.
void lay_columns(int16_t n)
{
    for (int16_t x = 1; x <= n; ++x) {
        game.board[square_index(x, 0)] = blocked;
        game.board[square_index(x, static_cast<int16_t>(n + 1))] = blocked;
        for (int16_t y = 1; y <= n; ++y) {
            game.board[square_index(x, y)] = empty;
        }
        set_weight(x, 1, edge_weight);
        set_weight(x, n, edge_weight);
        set_weight(x, 2, next_to_edge_weight);
        set_weight(x, static_cast<int16_t>(n - 1), next_to_edge_weight);
    }
}

// Rings the rows left and right; written after the columns, so these
// weights win where the two meet.
void lay_rows(int16_t n)
{
    for (int16_t y = 0; y <= n + 1; ++y) {
        game.board[square_index(0, y)] = blocked;
        game.board[square_index(static_cast<int16_t>(n + 1), y)] = blocked;
        set_weight(1, y, edge_weight);
        set_weight(n, y, edge_weight);
        set_weight(2, y, next_to_edge_weight);
        set_weight(static_cast<int16_t>(n - 1), y, next_to_edge_weight);
    }
}

void block_lattice(int16_t n)
{
    int16_t r = static_cast<int16_t>(game.grid_pattern % 5);
    if (r == 0) {
        return;
    }
    int16_t spacing = static_cast<int16_t>(6 - r);
    for (int16_t x = 2; x <= n; x = static_cast<int16_t>(x + spacing)) {
        for (int16_t y = 2; y <= n; y = static_cast<int16_t>(y + spacing)) {
            game.board[square_index(x, y)] = blocked;
        }
    }
}

void block_corners(int16_t n)
{
    if (game.grid_pattern <= 4) {
        return;
    }
    game.board[square_index(1, 1)] = blocked;
    game.board[square_index(n, 1)] = blocked;
    game.board[square_index(1, n)] = blocked;
    game.board[square_index(n, n)] = blocked;
}

void place_starting_pieces(int16_t n)
{
    int16_t cx = static_cast<int16_t>(n / 2);
    int16_t cy = static_cast<int16_t>(n / 2);
    game.board[square_index(cx, cy)] = white;
    game.board[square_index(static_cast<int16_t>(cx + 1), static_cast<int16_t>(cy + 1))] = white;
    game.board[square_index(cx, static_cast<int16_t>(cy + 1))] = black;
    game.board[square_index(static_cast<int16_t>(cx + 1), cy)] = black;
}

void weight_corners(int16_t n)
{
    int16_t s = game.stride;
    weight_corner(1, 1, 1, s);
    weight_corner(n, 1, -1, s);
    weight_corner(1, n, 1, static_cast<int16_t>(-s));
    weight_corner(n, n, -1, static_cast<int16_t>(-s));
}

int16_t count_playable(int16_t n)
{
    int16_t count = 0;
    for (int16_t y = 1; y <= n; ++y) {
        for (int16_t x = 1; x <= n; ++x) {
            if (game.board[square_index(x, y)] != blocked) {
                ++count;
            }
        }
    }
    return count;
}

// On the two smallest boards the weights are scaled down to 0..6.
void rescale_weights()
{
    for (int16_t i = 1; i < weight_entries; ++i) {
        game.weight[i] = static_cast<int16_t>(game.weight[i] / 6 + 1);
    }
}

// From the corner c, walks one step at a time while the squares are taken
// or blocked; the first empty square gets the corner weight, the one after
// it the penalty.
void weight_edge_from_corner(int16_t c, int16_t step, int16_t corner_weight)
{
    int16_t e = c;
    while (game.board[e] != empty) {
        e = static_cast<int16_t>(e + step);
    }
    game.weight[e] = corner_weight;
    game.weight[e + step] = beside_corner_weight;
}

}  // namespace

void set_weight(int16_t x, int16_t y, int16_t v)
{
    game.weight[square_index(x, y)] = v;
}

int16_t get_weight(int16_t x, int16_t y)
{
    return game.weight[square_index(x, y)];
}

// The order of these steps is part of the result: where two write the same
// entry, the later one wins.
void setup_board()
{
    int16_t n = game.board_size;
    game.pass_count = 0;
    game.auto_play = 0;
    clear_weights();
    lay_columns(n);
    lay_rows(n);
    block_lattice(n);
    block_corners(n);
    place_starting_pieces(n);
    weight_corners(n);
    game.playable_squares = count_playable(n);
    if (n < 6) {
        rescale_weights();
    }
}

void weight_corner(int16_t x, int16_t y, int16_t dx, int16_t dy)
{
    int16_t c = square_index(x, y);
    int16_t corner_weight = game.grid_pattern <= 4 ? 30 : 10;
    game.weight[c + dx + dy] = diagonal_weight;
    game.weight[c + 2 * dx + 2 * dy] = second_diagonal_weight;
    weight_edge_from_corner(c, dx, corner_weight);
    weight_edge_from_corner(c, dy, corner_weight);
}

}  // namespace reversi
