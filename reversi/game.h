// The whole state of kelda, the Reversi game, in one object: the options of
// the title screen, the position and the search. The default member values
// are the program-start values, so a test can begin with game = Game{}.
#pragma once

#include <stdint.h>

namespace reversi {

constexpr int16_t empty = 0;
constexpr int16_t white = 1;
constexpr int16_t black = 2;
constexpr int16_t blocked = -4;  // border ring and blocked squares

constexpr int16_t min_board_size = 4;
constexpr int16_t max_board_size = 19;
constexpr int16_t default_board_size = 8;
constexpr int16_t board_entries = (max_board_size + 2) * (max_board_size + 2);
constexpr int16_t weight_entries = 700;
constexpr int16_t max_iq_level = 4;
constexpr int16_t max_squares = max_board_size * max_board_size;
// Bounds that no line value comes near: a ply that still holds one has
// found no move.
constexpr int16_t no_move_for_white = -32000;
constexpr int16_t no_move_for_black = 32000;

struct Game {
    // Options of the title screen, kept for the whole run. The board is
    // always square, so board_size serves as column and row count.
    int16_t board_size = default_board_size;
    int16_t stride = default_board_size + 2;
    int16_t grid_pattern = 0;
    int16_t play_to_lose = 0;
    int16_t iq_level = 4;
    int16_t search_trace = 0;

    // Position: square (x, y) is entry y * stride + x, inside a ring of
    // blocked squares so that every walk along a line stops on a value.
    int16_t board[board_entries] = {};
    int16_t weight[weight_entries] = {};
    int16_t playable_squares = 0;

    int16_t side_to_move = black;
    int16_t cursor_x = 0;
    int16_t cursor_y = 0;
    int16_t pass_count = 0;
    int16_t auto_play = 0;
    uint32_t blink_phase = 0;  // bit 2 of the tick count at the last blink

    // Counted by every panel update.
    int16_t white_count = 0;
    int16_t black_count = 0;

    // Search. The per-ply arrays are indexed by ply 1..max_iq_level.
    // move_x, move_y: the square of the move the ply tries, which the trace
    // and the progress line name; after a scan of the whole board, one
    // beyond its last column and row.
    int16_t move_x = 0;
    int16_t move_y = 0;
    int16_t ply = 0;
    int16_t running_score = 0;
    int16_t search_result = 0;
    int16_t first_square = 0;
    int16_t last_square = 0;
    int16_t ply_side[max_iq_level + 1] = {};
    int16_t ply_passed[max_iq_level + 1] = {};
    int16_t ply_score[max_iq_level + 1] = {};
    int16_t ply_best_x[max_iq_level + 1] = {};
    int16_t ply_best_y[max_iq_level + 1] = {};
    int16_t ply_best_value[max_iq_level + 1] = {};
    int16_t ply_move_x[max_iq_level + 1] = {};
    int16_t ply_move_y[max_iq_level + 1] = {};

    // A trial move of the search is undone from the capture counts of its
    // eight lines, kept per ply.
    int16_t ply_line_captures[max_iq_level + 1][8] = {};
    // The empty squares in scan order, linked both ways through their
    // indices, so that a scan visits no other square; the left border
    // square of every row and of the ring's bottom row is a permanent
    // member, where a scan can start or stop. A trial move takes its square
    // out and its undo puts it back.
    int16_t empty_next[board_entries] = {};
    int16_t empty_prev[board_entries] = {};
    // The first and last rows holding pieces: only the squares in them and
    // in the rows next to them can be legal, so the search scans no
    // further. A trial move widens them; its undo puts back the ones kept
    // for the ply.
    int16_t pieces_top = 0;
    int16_t pieces_bottom = 0;
    int16_t ply_pieces_rows[max_iq_level + 1][2] = {};
    // The values that make a ply stop at once: White's line values from
    // ply_upper up and Black's from ply_lower down are no use to the plies
    // above. Set on entry to the ply.
    int16_t ply_lower[max_iq_level + 1] = {};
    int16_t ply_upper[max_iq_level + 1] = {};
    // The square whose move last made the deepest ply stop at once, 0 for
    // none.
    int16_t last_ply_cut_square = 0;
    // The legal moves of a ply between the first and the deepest, best
    // first: each its value for the ply's side times 65536 plus its square,
    // sorted upward, so that equal values keep scan order. Entry p - 2
    // serves ply p.
    int32_t ordered_moves[max_iq_level - 2][max_squares] = {};
};

extern Game game;

// Square (x, y) of the board array.
inline int16_t square_index(int16_t x, int16_t y)
{
    return static_cast<int16_t>(y * game.stride + x);
}

inline int16_t other_side(int16_t side)
{
    return static_cast<int16_t>(3 - side);
}

}  // namespace reversi
