// The board on the left of the graphics screen and the text panel at
// column 60 beside it.
#include "reversi/display.h"

#include "reversi/board.h"
#include "reversi/game.h"
#include "toolkit/board_play.h"
#include "toolkit/screen.h"
#include "toolkit/sprites.h"

namespace reversi {

namespace {

constexpr int16_t panel_column = 60;
constexpr int16_t blocked_cell = 3;
constexpr int16_t panel_colour = 10;
constexpr int16_t side_colour = 15;
constexpr int16_t message_colour = 14;

// The board's row count, from the stride the options line set.
int16_t board_rows()
{
    return static_cast<int16_t>(game.stride - 2);
}

void put_count(const char* label, int16_t count, int16_t row)
{
    goto_text(panel_column, row);
    put_text_number(label, count);
    put_char(' ');  // wipes the last digit of a longer earlier count
}

}  // namespace

void draw_square(int16_t x, int16_t y, int16_t cell)
{
    if (cell == -1) {
        cell = game.board[square_index(x, y)];
        if (cell == blocked) {
            cell = blocked_cell;
        }
    }
    draw_cell(x, y, cell);
}

void draw_board()
{
    for (int16_t x = 1; x <= game.board_size; ++x) {
        for (int16_t y = 1; y <= game.board_size; ++y) {
            draw_square(x, y, -1);
        }
    }
}

void put_panel_text(const char* text, int16_t row)
{
    goto_text(panel_column, row);
    put_text(text);
}

// Rows are counted from the bottom: the top row is row n.
void put_square_name(int16_t x, int16_t y)
{
    ::put_square_name(x, y, board_rows());
    put_char(' ');
}

void show_cursor_square()
{
    ::show_cursor_square(20, game.cursor_x, game.cursor_y, board_rows());
}

void count_pieces()
{
    game.white_count = 0;
    game.black_count = 0;
    for (int16_t y = 1; y <= game.board_size; ++y) {
        for (int16_t x = 1; x <= game.board_size; ++x) {
            int16_t v = game.board[square_index(x, y)];
            if (v == white) {
                ++game.white_count;
            } else if (v == black) {
                ++game.black_count;
            }
        }
    }
}

// Moves every weight one step toward 1, so that near the end a move is
// worth what it changes in the piece counts.
void flatten_weights()
{
    for (int16_t y = 1; y <= game.board_size; ++y) {
        for (int16_t x = 1; x <= game.board_size; ++x) {
            int16_t w = static_cast<int16_t>(get_weight(x, y) - 1);
            set_weight(x, y, static_cast<int16_t>((2 * w) / 3 + 1));
        }
    }
}

void show_status()
{
    set_text_colour(panel_colour);
    count_pieces();
    goto_text(panel_column, 12);
    put_text_number("IQ:", game.iq_level);
    put_text("  (F4 key)");
    put_count("# White:", game.white_count, 14);
    put_count("# Black:", game.black_count, 16);
    put_panel_text("F1  for SHOW/PASS.", 22);
    put_panel_text("F10 for HELP.", 23);
    set_text_colour(side_colour);
    put_panel_text(game.side_to_move == white ? "WHITE move." : "BLACK move.", 18);
    int16_t pieces = static_cast<int16_t>(game.white_count + game.black_count);
    if ((game.playable_squares * 9) / 10 < pieces + 5) {
        flatten_weights();
    }
    set_text_colour(message_colour);
}

}  // namespace reversi
