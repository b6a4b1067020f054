// The whole state of lorim, the five-in-a-row game, in one object: the
// options chosen on the title screen, the padded board, the evaluator's
// results, the computer's choice and the play loop's cursor. The default
// member values are the program-start values, so `game = Game{}` starts over.
#pragma once

#include <stdint.h>

namespace fiverow {

constexpr int16_t min_board_size = 7;
constexpr int16_t max_board_size = 19;
constexpr int16_t default_board_size = 19;
constexpr int16_t max_board_stride = max_board_size + 2;

// A frame point or a grid-pattern point: no stone can go there. Stored as a
// byte, read as the signed value -4.
constexpr uint8_t BLOCKED = 0xFC;
constexpr int16_t blocked_value = -4;

constexpr int16_t colour_white = 1;
constexpr int16_t colour_black = 2;

// best_value before the first point is scored; every empty point beats it.
constexpr int16_t no_move_value = -32000;

struct Game {
    // Options set on the title screen; they survive from game to game.
    int16_t board_size = default_board_size;        // points per side, 7..19
    int16_t row_count = default_board_size;         // always made equal to board_size
    int16_t board_stride = default_board_size + 2;  // length of one padded row
    int16_t grid_pattern = 0;                       // 0..3
    int16_t lose_variant = 0;                       // 1: four in a line loses
    int16_t auto_play = 0;                          // 1 while the computer plays both sides

    int16_t side_to_move = colour_white;

    // Results of evaluate_point.
    int16_t point_score = 0;
    int16_t line_made = 0;

    // Result of choose_move.
    int16_t best_x = 0;
    int16_t best_y = 0;
    int16_t best_value = no_move_value;

    int16_t cursor_x = 0;
    int16_t cursor_y = 0;
    // Last seen bit 2 of the tick count (0 or 4); kept from game to game.
    uint32_t blink_phase = 0;

    // One byte per point, the point (x, y) at y * board_stride + x, with a
    // frame of BLOCKED around the playing area.
    uint8_t board[max_board_stride * max_board_stride] = {};
};

extern Game game;

// Stones in a line that end the game: 5, or 4 in the lose variant.
inline int16_t line_target()
{
    return static_cast<int16_t>(5 - game.lose_variant);
}

inline int16_t opponent(int16_t colour)
{
    return static_cast<int16_t>(3 - colour);
}

inline int16_t board_index(int16_t x, int16_t y)
{
    return static_cast<int16_t>(y * game.board_stride + x);
}

// The point's byte read as a signed value: 0, 1, 2 or -4 (BLOCKED).
inline int16_t point_value(int16_t index)
{
    return static_cast<int8_t>(game.board[index]);
}

}  // namespace fiverow
