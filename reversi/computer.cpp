// The computer player: a fixed-depth look-ahead over the move values, White
// maximising and Black minimising the sum of the values along a line, with
// a cut-off against the ply directly above.
//
// The result is exactly that of a plain search that makes every move on
// the board and restores a copy of it afterwards, down to the order of the
// progress lines and trace entries; three things make it cheaper. At the
// deepest ply a line's value is just the running score plus the move's
// value, so each move there is only valued, never made. Above it a trial
// move is undone from the capture counts of its eight lines instead of from
// a copy of the board. And a scan visits only empty squares, through a list
// of them in scan order, and only in the rows next to the pieces.
//
// Without the trace three more things make the cut-offs come much sooner:
// the plies between the first and the deepest try their moves best first
// by the moves' own values, the deepest ply first tries the square that
// last made it stop, and every ply stops against the bounds of all the
// plies above, not only of the one directly above. None of them changes
// what the player sees: a ply still hands up the exact value of its best
// line whenever the plies above could keep it, and a value they cannot
// keep, whatever it is, is dropped; so the first ply, which keeps scan
// order, finds the same values, the same progress lines and the same move.
#include "reversi/computer.h"

#include "reversi/board.h"
#include "reversi/display.h"
#include "reversi/game.h"
#include "reversi/move_value.h"
#include "reversi/moves.h"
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

int16_t larger(int16_t a, int16_t b)
{
    return a > b ? a : b;
}

int16_t smaller(int16_t a, int16_t b)
{
    return a < b ? a : b;
}

// Without the trace only the first ply's results are shown, which leaves
// the search free to go its own ways below it.
bool only_results_shown()
{
    return game.search_trace == 0;
}

// The ply stops as soon as its best line is one the ply above will not
// take: a ply keeps only a line strictly better for its side than its best
// so far. With the trace that is the only bound, as the trace shows every
// move the plain search tries. Otherwise a ply also inherits the bounds of
// the plies above, since a line that one of them will not take is of no
// use on the way up either. A pass hands its bounds on unchanged, having no
// best of its own.
void set_bounds(int16_t p)
{
    int16_t lower = no_move_for_white;
    int16_t upper = no_move_for_black;
    if (p > 1) {
        int16_t above = static_cast<int16_t>(p - 1);
        if (only_results_shown()) {
            lower = game.ply_lower[above];
            upper = game.ply_upper[above];
        }
        if (game.ply_passed[above] == 0) {
            int16_t best = game.ply_best_value[above];
            if (game.side_to_move == white) {
                upper = smaller(upper, best);
            } else {
                lower = larger(lower, best);
            }
        }
    }
    game.ply_lower[p] = lower;
    game.ply_upper[p] = upper;
}

void enter_ply(int16_t p)
{
    set_bounds(p);
    game.ply_side[p] = game.side_to_move;
    game.ply_passed[p] = 0;
    game.ply_score[p] = game.running_score;
    game.ply_best_x[p] = 0;
    game.ply_best_y[p] = 0;
    game.ply_best_value[p] = no_move_bound(game.side_to_move);
}

// A move's value as the searching program counts it: negated when it plays
// to lose.
int16_t counted_value(int16_t value)
{
    return game.play_to_lose != 0 ? static_cast<int16_t>(-value) : value;
}

// Whether the line of value search_result that has come back beats the
// ply's best: strictly, so that the first of equal values stays.
bool beats_best(int16_t p)
{
    int16_t result = game.search_result;
    return game.side_to_move == white ? result > game.ply_best_value[p] : result < game.ply_best_value[p];
}

// Keeps the line just found better, for the move at move_x, move_y, and
// tells whether it makes this ply stop at once.
bool keep_result(int16_t p)
{
    int16_t result = game.search_result;
    game.ply_best_x[p] = game.move_x;
    game.ply_best_y[p] = game.move_y;
    game.ply_best_value[p] = result;
    if (game.side_to_move == white ? result >= game.ply_upper[p] : result <= game.ply_lower[p]) {
        return true;
    }
    if (p == 1 && game.search_trace == 0) {
        show_thinking();
    }
    return false;
}

// move_x, move_y for square index s.
void move_to_square(int16_t s)
{
    game.move_x = static_cast<int16_t>(s % game.stride);
    game.move_y = static_cast<int16_t>(s / game.stride);
}

// --- The list of empty squares.

void link_after(int16_t last, int16_t s)
{
    game.empty_next[last] = s;
    game.empty_prev[s] = last;
}

// Links the empty squares row by row, each row after its left border
// square, and ends the list on the left border square of the ring's
// bottom row.
void link_empty_squares()
{
    int16_t n = game.board_size;
    int16_t last = 0;
    for (int16_t y = 1; y <= n; ++y) {
        for (int16_t x = 0; x <= n; ++x) {
            int16_t s = square_index(x, y);
            if (x == 0 || game.board[s] == empty) {
                link_after(last, s);
                last = s;
            }
        }
    }
    link_after(last, square_index(0, static_cast<int16_t>(n + 1)));
}

void take_out(int16_t s)
{
    game.empty_next[game.empty_prev[s]] = game.empty_next[s];
    game.empty_prev[game.empty_next[s]] = game.empty_prev[s];
}

// The square's own links still name its neighbours in the list, as long as
// the squares taken out after it are back.
void put_back(int16_t s)
{
    game.empty_next[game.empty_prev[s]] = s;
    game.empty_prev[game.empty_next[s]] = s;
}

// --- The rows holding pieces.

void find_pieces_rows()
{
    int16_t n = game.board_size;
    game.pieces_top = static_cast<int16_t>(n + 1);
    game.pieces_bottom = 0;
    for (int16_t y = 1; y <= n; ++y) {
        for (int16_t x = 1; x <= n; ++x) {
            int16_t v = game.board[square_index(x, y)];
            if (v == white || v == black) {
                game.pieces_top = smaller(game.pieces_top, y);
                game.pieces_bottom = larger(game.pieces_bottom, y);
            }
        }
    }
}

void keep_pieces_rows(int16_t p)
{
    game.ply_pieces_rows[p][0] = game.pieces_top;
    game.ply_pieces_rows[p][1] = game.pieces_bottom;
}

void restore_pieces_rows(int16_t p)
{
    game.pieces_top = game.ply_pieces_rows[p][0];
    game.pieces_bottom = game.ply_pieces_rows[p][1];
}

void widen_pieces_rows(int16_t y)
{
    game.pieces_top = smaller(game.pieces_top, y);
    game.pieces_bottom = larger(game.pieces_bottom, y);
}

// The part of the list a scan walks, in scan order: from the left border
// square of the first row that can hold a legal move up to (not including)
// the one of the row after the last.
struct ScanRange {
    int16_t from, to;
};

ScanRange scan_range()
{
    int16_t top = larger(1, static_cast<int16_t>(game.pieces_top - 1));
    int16_t bottom = smaller(game.board_size, static_cast<int16_t>(game.pieces_bottom + 1));
    return {square_index(0, top), square_index(0, static_cast<int16_t>(bottom + 1))};
}

// Where a scan that ran to its end leaves the square: one beyond the last
// column and the last row, which a pass's trace entry names.
void finish_scan()
{
    game.move_x = game.move_y = static_cast<int16_t>(game.board_size + 1);
}

// What a move of the deepest ply did to the ply.
enum class LastPlyMove { illegal, tried, cut_off };

// The move at square s on the deepest ply ends its line, whose value is
// the running score with the move's value added.
template <int16_t own>
[[gnu::always_inline]] inline LastPlyMove try_last_ply_move(int16_t p, int16_t s, bool lose, bool trace)
{
    const MoveTest move = test_value_for<own>(s);
    if (!move.legal) {
        return LastPlyMove::illegal;
    }
    int16_t value = lose ? static_cast<int16_t>(-move.value) : move.value;
    int16_t result = static_cast<int16_t>(game.running_score + value);
    game.search_result = result;
    if (trace) {
        move_to_square(s);
        show_trace_entry();
    }
    int16_t best = game.ply_best_value[p];
    if (own == white ? result > best : result < best) {
        move_to_square(s);
        if (keep_result(p)) {
            return LastPlyMove::cut_off;
        }
    }
    return LastPlyMove::tried;
}

// The deepest ply's moves. Returns true on a cut-off. One loop for each
// side, with the move test written into it. Below the first ply and without
// the trace, the square that last made the ply stop is tried first: the
// replies to the moves of one ply above are much alike, and it is often
// the first legal square (trying it twice changes nothing, since only a
// strictly better line is kept).
template <int16_t own>
bool scan_last_ply_for(int16_t p)
{
    ScanRange range = scan_range();
    bool trace = game.search_trace != 0;
    bool lose = game.play_to_lose != 0;
    int16_t cut_square = game.last_ply_cut_square;
    if (p > 1 && only_results_shown() && cut_square != 0 && game.board[cut_square] == empty &&
        try_last_ply_move<own>(p, cut_square, lose, trace) == LastPlyMove::cut_off) {
        return true;
    }
    for (int16_t s = game.empty_next[range.from]; s < range.to; s = game.empty_next[s]) {
        if (game.board[s] != empty) {
            continue;  // a row's border square
        }
        if (try_last_ply_move<own>(p, s, lose, trace) == LastPlyMove::cut_off) {
            game.last_ply_cut_square = s;
            return true;
        }
    }
    finish_scan();
    return false;
}

bool scan_last_ply(int16_t p)
{
    return game.side_to_move == white ? scan_last_ply_for<white>(p) : scan_last_ply_for<black>(p);
}

// The move at square s, if legal, is made on the board, searched from the
// other side and undone. Returns true on a cut-off.
bool try_move(int16_t p, int16_t s)
{
    const MoveTest move = test_move_at(s, game.side_to_move, Captures::turned, game.ply_line_captures[p]);
    if (!move.legal) {
        return false;
    }
    move_to_square(s);
    game.board[s] = game.side_to_move;
    take_out(s);
    widen_pieces_rows(game.move_y);
    game.running_score = static_cast<int16_t>(game.running_score + counted_value(move.value));
    game.side_to_move = other_side(game.side_to_move);
    search_deeper();
    return beats_best(p) && keep_result(p);
}

bool moves_in_order_of_value(int16_t p)
{
    return p > 1 && only_results_shown();
}

// Lists ply p's legal moves best first and returns how many there are.
template <int16_t own>
int16_t order_moves_for(int16_t p, ScanRange range)
{
    int32_t* moves = game.ordered_moves[p - 2];
    int16_t count = 0;
    for (int16_t s = game.empty_next[range.from]; s < range.to; s = game.empty_next[s]) {
        if (game.board[s] != empty) {
            continue;
        }
        const MoveTest move = test_value_for<own>(s);
        if (!move.legal) {
            continue;
        }
        int16_t value = counted_value(move.value);
        int32_t key = static_cast<int32_t>(own == white ? -value : value) * 65536 + s;
        int16_t i = count++;
        for (; i > 0 && moves[i - 1] > key; --i) {
            moves[i] = moves[i - 1];
        }
        moves[i] = key;
    }
    return count;
}

int16_t order_moves(int16_t p, ScanRange range)
{
    return game.side_to_move == white ? order_moves_for<white>(p, range) : order_moves_for<black>(p, range);
}

// A ply above the deepest: each legal move is made on the board, searched
// from the other side and undone, in scan order or best first. Returns true
// on a cut-off.
bool scan_with_trial_moves(int16_t p)
{
    ScanRange range = scan_range();
    keep_pieces_rows(p);
    if (moves_in_order_of_value(p)) {
        int16_t count = order_moves(p, range);
        const int32_t* moves = game.ordered_moves[p - 2];
        for (int16_t i = 0; i < count; ++i) {
            if (try_move(p, static_cast<int16_t>(moves[i] & 0xFFFF))) {
                return true;
            }
        }
    } else {
        for (int16_t s = game.empty_next[range.from]; s < range.to; s = game.empty_next[s]) {
            if (game.board[s] != empty) {
                continue;  // a row's border square
            }
            if (try_move(p, s)) {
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
    put_back(s);
    for (int16_t d = 0; d < 8; ++d) {
        if (game.ply_line_captures[p][d] != 0) {
            turn_line(s, steps[d], game.ply_line_captures[p][d], opp, false);
        }
    }
    restore_pieces_rows(p);
}

}  // namespace

void start_search()
{
    int16_t n = game.board_size;
    game.ply = 1;
    game.running_score = 0;
    game.first_square = static_cast<int16_t>(game.stride + 1);
    game.last_square = static_cast<int16_t>(n * game.stride + n);
    find_pieces_rows();
    link_empty_squares();
    game.last_ply_cut_square = 0;  // none yet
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
        game.cursor_x = game.ply_best_x[1];
        game.cursor_y = game.ply_best_y[1];
        play_jingle();
        play_move(game.cursor_x, game.cursor_y, game.side_to_move);
    } else {
        put_panel_text("I pass           ", message_row);
        ++game.pass_count;
    }
}

}  // namespace reversi
