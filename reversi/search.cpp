// The computer player: a fixed-depth look-ahead over the move values, White
// maximising and Black minimising the sum of the values along a line, with
// a cut-off against the ply directly above.
//
// The result is exactly that of a plain search that makes every move on
// the board and restores a copy of it afterwards, down to the order of the
// progress lines and trace entries; three things make it cheaper. At the
// deepest ply a line's value is just the running score plus the move's
// value, so each move there is only tested, never made. Above it a trial
// move is undone from the capture counts of its eight lines instead of from
// a copy of the board. And the scan skips the squares that cannot be legal:
// those beyond the ring around the pieces, and those with no opponent's
// piece next to them.
#include "reversi/game.h"
#include "toolkit/screen.h"
#include "toolkit/shell.h"
#include "toolkit/timer.h"

namespace reversi {

namespace {

constexpr int16_t message_row = 5;

int16_t no_move_bound(int16_t side)
{
    return side == white ? no_move_for_white : no_move_for_black;
}

int16_t other_side(int16_t side)
{
    return static_cast<int16_t>(3 - side);
}

void enter_ply(int16_t p)
{
    game.ply_side[p] = game.side_to_move;
    game.ply_passed[p] = 0;
    game.ply_score[p] = game.running_score;
    game.ply_best_x[p] = 0;
    game.ply_best_y[p] = 0;
    game.ply_best_value[p] = no_move_bound(game.side_to_move);
}

// The move value counted for the searching program: negated when it plays
// to lose.
int16_t counted_value()
{
    return game.play_to_lose != 0 ? static_cast<int16_t>(-game.move_value) : game.move_value;
}

// A line of value search_result has come back for the move at move_x,
// move_y. Keeps it if it beats the ply's best (the first of equal values
// stays) and tells whether the ply above, which already holds a value at
// least as good for its own side, makes this ply stop at once.
bool keep_result(int16_t p)
{
    int16_t result = game.search_result;
    bool for_white = game.side_to_move == white;
    if (for_white ? result <= game.ply_best_value[p] : result >= game.ply_best_value[p]) {
        return false;
    }
    game.ply_best_x[p] = game.move_x;
    game.ply_best_y[p] = game.move_y;
    game.ply_best_value[p] = result;
    if (p > 1 && game.ply_passed[p - 1] == 0) {
        int16_t bound = game.ply_best_value[p - 1];
        if (for_white ? bound <= result : bound >= result) {
            return true;
        }
    }
    if (p == 1 && game.search_trace == 0) {
        show_thinking();
    }
    return false;
}

int16_t larger(int16_t a, int16_t b)
{
    return a > b ? a : b;
}

int16_t smaller(int16_t a, int16_t b)
{
    return a < b ? a : b;
}

void find_pieces_box()
{
    int16_t n = game.board_size;
    game.pieces_left = game.pieces_top = static_cast<int16_t>(n + 1);
    game.pieces_right = game.pieces_bottom = 0;
    for (int16_t y = 1; y <= n; ++y) {
        for (int16_t x = 1; x <= n; ++x) {
            int16_t v = game.board[square_index(x, y)];
            if (v == white || v == black) {
                game.pieces_left = smaller(game.pieces_left, x);
                game.pieces_right = larger(game.pieces_right, x);
                game.pieces_top = smaller(game.pieces_top, y);
                game.pieces_bottom = larger(game.pieces_bottom, y);
            }
        }
    }
}

void keep_pieces_box(int16_t p)
{
    game.ply_pieces_box[p][0] = game.pieces_left;
    game.ply_pieces_box[p][1] = game.pieces_right;
    game.ply_pieces_box[p][2] = game.pieces_top;
    game.ply_pieces_box[p][3] = game.pieces_bottom;
}

void restore_pieces_box(int16_t p)
{
    game.pieces_left = game.ply_pieces_box[p][0];
    game.pieces_right = game.ply_pieces_box[p][1];
    game.pieces_top = game.ply_pieces_box[p][2];
    game.pieces_bottom = game.ply_pieces_box[p][3];
}

void widen_pieces_box(int16_t x, int16_t y)
{
    game.pieces_left = smaller(game.pieces_left, x);
    game.pieces_right = larger(game.pieces_right, x);
    game.pieces_top = smaller(game.pieces_top, y);
    game.pieces_bottom = larger(game.pieces_bottom, y);
}

// The squares a scan visits, in scan order: the pieces' box and the ring
// around it, within the board.
struct ScanArea {
    int16_t left, right, top, bottom;
};

ScanArea scan_area()
{
    int16_t n = game.board_size;
    return {larger(1, static_cast<int16_t>(game.pieces_left - 1)),
            smaller(n, static_cast<int16_t>(game.pieces_right + 1)),
            larger(1, static_cast<int16_t>(game.pieces_top - 1)),
            smaller(n, static_cast<int16_t>(game.pieces_bottom + 1))};
}

// A move can only capture if a piece of the opponent lies next to it.
bool next_to(int16_t s, int16_t colour)
{
    const int16_t* b = game.board;
    int16_t w = game.stride;
    return b[s - 1] == colour || b[s + 1] == colour || b[s - w - 1] == colour || b[s - w] == colour ||
           b[s - w + 1] == colour || b[s + w - 1] == colour || b[s + w] == colour || b[s + w + 1] == colour;
}

// Where a scan that ran to its end leaves the square: one beyond the last
// column and the last row, which a pass's trace entry names.
void finish_scan()
{
    game.move_x = game.move_y = static_cast<int16_t>(game.board_size + 1);
}

// The deepest ply: each legal move ends its line, whose value is the
// running score with the move's value added. Returns true on a cut-off.
bool scan_last_ply(int16_t p)
{
    ScanArea area = scan_area();
    int16_t opp = other_side(game.side_to_move);
    game.capture_mode = 0;
    for (game.move_y = area.top; game.move_y <= area.bottom; ++game.move_y) {
        for (game.move_x = area.left; game.move_x <= area.right; ++game.move_x) {
            int16_t s = square_index(game.move_x, game.move_y);
            if (game.board[s] != empty || !next_to(s, opp)) {
                continue;
            }
            test_move();
            if (game.move_legal == 0) {
                continue;
            }
            game.search_result = static_cast<int16_t>(game.running_score + counted_value());
            if (game.search_trace != 0) {
                show_trace_entry();
            }
            if (keep_result(p)) {
                return true;
            }
        }
    }
    finish_scan();
    return false;
}

// A ply above the deepest: each legal move is made on the board, searched
// from the other side and undone. Returns true on a cut-off.
bool scan_with_trial_moves(int16_t p)
{
    ScanArea area = scan_area();
    int16_t opp = other_side(game.side_to_move);
    keep_pieces_box(p);
    for (game.move_y = area.top; game.move_y <= area.bottom; ++game.move_y) {
        for (game.move_x = area.left; game.move_x <= area.right; ++game.move_x) {
            int16_t s = square_index(game.move_x, game.move_y);
            if (game.board[s] != empty || !next_to(s, opp)) {
                continue;
            }
            game.capture_mode = 1;
            test_move();
            if (game.move_legal == 0) {
                continue;
            }
            for (int16_t d = 0; d < 8; ++d) {
                game.ply_line_captures[p][d] = game.line_captures[d];
            }
            game.board[s] = game.side_to_move;
            widen_pieces_box(game.move_x, game.move_y);
            game.running_score = static_cast<int16_t>(game.running_score + counted_value());
            game.side_to_move = other_side(game.side_to_move);
            search_deeper();
            if (keep_result(p)) {
                return true;
            }
        }
    }
    finish_scan();
    return false;
}

// Takes back the move this ply tried: the square empties and every piece
// it captured returns to the opponent.
void undo_trial_move(int16_t p)
{
    int16_t steps[8];
    line_steps(steps);
    int16_t s = square_index(game.ply_move_x[p], game.ply_move_y[p]);
    int16_t opp = other_side(game.ply_side[p]);
    game.board[s] = empty;
    for (int16_t d = 0; d < 8; ++d) {
        turn_line(s, steps[d], game.ply_line_captures[p][d], opp, false);
    }
    restore_pieces_box(p);
}

}  // namespace

void start_search()
{
    int16_t n = game.board_size;
    game.ply = 1;
    game.running_score = 0;
    game.first_square = static_cast<int16_t>(game.stride + 1);
    game.last_square = static_cast<int16_t>(n * game.stride + n);
    find_pieces_box();
    search();
}

void search()
{
    int16_t p = game.ply;
    if (p > game.iq_level) {
        game.search_result = game.running_score;
        return;
    }
    enter_ply(p);
    bool cut = p == game.iq_level ? scan_last_ply(p) : scan_with_trial_moves(p);
    if (cut) {
        return;
    }
    game.search_result = game.ply_best_value[p];
    if (game.search_result != no_move_for_white && game.search_result != no_move_for_black) {
        return;
    }
    // No legal move for this side. If the side before had none either the
    // line ends here; otherwise the other side moves on the same board,
    // which costs a ply like a move.
    if (p > 1 && game.ply_passed[p - 1] == 1) {
        game.search_result = game.running_score;
        return;
    }
    game.ply_passed[p] = 1;
    game.side_to_move = other_side(game.side_to_move);
    search_deeper();
}

void search_deeper()
{
    int16_t p = game.ply;
    game.ply_move_x[p] = game.move_x;
    game.ply_move_y[p] = game.move_y;
    game.ply = static_cast<int16_t>(p + 1);
    search();
    game.ply = p;
    if (game.ply_passed[p] == 0) {
        undo_trial_move(p);
    }
    game.running_score = game.ply_score[p];
    game.move_x = game.ply_move_x[p];
    game.move_y = game.ply_move_y[p];
    game.side_to_move = game.ply_side[p];
    if (game.search_trace != 0) {
        show_trace_entry();
    }
}

void show_trace_entry()
{
    put_number(game.ply);
    put_char(':');
    put_square_name(game.move_x, game.move_y);
    put_text_number("=  ", game.search_result);
    put_text("   ");
}

void show_thinking()
{
    put_panel_text("Hmm... ", message_row);
    put_square_name(game.move_x, game.move_y);
    put_text_number("=  ", game.search_result);
    put_text("   ");
}

void computer_move()
{
    show_status();
    start_search();
    if (game.search_trace != 0) {
        play_jingle();
        wait_space();
        draw_board();
    }
    if (game.ply_best_x[1] > 0) {
        put_panel_text("I move", message_row);
        game.move_x = game.cursor_x = game.ply_best_x[1];
        game.move_y = game.cursor_y = game.ply_best_y[1];
        play_jingle();
        play_move(game.move_x, game.move_y, game.side_to_move);
    } else {
        put_panel_text("I pass           ", message_row);
        ++game.pass_count;
    }
}

}  // namespace reversi
