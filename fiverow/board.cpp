#include "fiverow/board.h"

#include "fiverow/game.h"

namespace fiverow {

namespace {

constexpr int16_t max_reach = 4;  // points looked at on each side of a line
constexpr int16_t line_count = 4;
constexpr int16_t table_columns = 8;

// Score of one line by closed ends (row) and run length (column); columns 0,
// 6 and 7 are never read, since a scored run is always 1..line_target().
// clang-format off
const int16_t line_scores_win[3 * table_columns] = {
    0, 1, 15, 60, 400, 1000, 0, 0,
    0, 0, 3, 6, 30, 1000, 0, 0,
    0, -1, 0, 0, 0, 1000, 0, 0,
};
const int16_t line_scores_lose[3 * table_columns] = {
    0, 10, 60, 400, 1000, 1000, 0, 0,
    0, 0, 6, 30, 1000, 1000, 0, 0,
    0, -1, 0, 0, 1000, 1000, 0, 0,
};
// clang-format on

struct Line {
    int16_t run_length = 1;  // the point itself
    int16_t closed_ends = 0;
};

// Counts the unbroken stones of colour next to p in one direction. A scan
// that stops on anything but an empty point (the other colour, a grid point,
// the frame) closes that end; four stones in a row end the scan unclosed.
// The frame stops every scan, so no index ever leaves the board.
void scan_side(int16_t p, int16_t step, int16_t colour, Line& line)
{
    int16_t q = p;
    for (int16_t k = 1; k <= max_reach; ++k) {
        q = static_cast<int16_t>(q + step);
        int16_t value = point_value(q);
        if (value != colour) {
            if (value != 0) {
                ++line.closed_ends;
            }
            return;
        }
        ++line.run_length;
    }
}

// Sets every point of the grid pattern's lattice to BLOCKED: columns and
// rows 2, 2 + s, 2 + 2s, ... with s = 6 - pattern.
void block_grid_pattern()
{
    if (game.grid_pattern == 0) {
        return;
    }
    int16_t spacing = static_cast<int16_t>(6 - game.grid_pattern);
    for (int16_t x = 2; x <= game.board_size; x = static_cast<int16_t>(x + spacing)) {
        for (int16_t y = 2; y <= game.row_count; y = static_cast<int16_t>(y + spacing)) {
            game.board[board_index(x, y)] = BLOCKED;
        }
    }
}

}  // namespace

void derive_board_geometry()
{
    game.row_count = game.board_size;
    game.board_stride = static_cast<int16_t>(game.board_size + 2);
}

void init_board()
{
    game.auto_play = 0;
    int16_t frame_row = static_cast<int16_t>(game.row_count + 1);
    int16_t frame_column = static_cast<int16_t>(game.board_size + 1);
    for (int16_t x = 1; x <= game.board_size; ++x) {
        game.board[board_index(x, 0)] = BLOCKED;
        game.board[board_index(x, frame_row)] = BLOCKED;
        for (int16_t y = 1; y <= game.row_count; ++y) {
            game.board[board_index(x, y)] = 0;
        }
    }
    for (int16_t y = 0; y <= frame_row; ++y) {
        game.board[board_index(0, y)] = BLOCKED;
        game.board[board_index(frame_column, y)] = BLOCKED;
    }
    block_grid_pattern();
}

int16_t line_step(int16_t line)
{
    switch (line) {
    case 0: return 1;
    case 1: return static_cast<int16_t>(game.board_stride - 1);
    case 2: return game.board_stride;
    default: return static_cast<int16_t>(game.board_stride + 1);
    }
}

void evaluate_point(int16_t x, int16_t y)
{
    const int16_t* scores = game.lose_variant == 1 ? line_scores_lose : line_scores_win;
    int16_t target = line_target();
    int16_t colour = game.side_to_move;
    int16_t p = board_index(x, y);
    int16_t score = 0;
    game.line_made = 0;
    for (int16_t line = 0; line < line_count; ++line) {
        int16_t step = line_step(line);
        Line counted;
        scan_side(p, step, colour, counted);
        scan_side(p, static_cast<int16_t>(-step), colour, counted);
        if (counted.run_length >= target) {
            // A longer run (up to nine) scores as the target.
            game.line_made = target;
            counted.run_length = target;
        }
        score =
            static_cast<int16_t>(score + scores[counted.closed_ends * table_columns + counted.run_length]);
    }
    // In the lose variant building lines is bad for the colour evaluated.
    game.point_score = game.lose_variant == 1 ? static_cast<int16_t>(-score) : score;
}

}  // namespace fiverow
