/*
 * Depth-first minimax with pruning over the global game board, in which White seeks the highest
 * score and Black the lowest. start_search sets the bounds and enters search at ply 1; search and
 * search_deeper then call each other until the ply passes game.iq_level. All depths share one
 * state and one game, so whatever a ply needs after recursion is kept in arrays indexed by ply.
 * The outcome is left in search_result and in the ply 1 best-move entries, which stay 0 if the
 * side must pass.
 */
#include "plain_search.h"

#include "reversi/computer.h"
#include "reversi/display.h"
#include "reversi/game.h"
#include "reversi/moves.h"
#include "toolkit/screen.h"

namespace plain {

Search state;

namespace {

using reversi::game;

void search();

// Plies count from 1, so ply 1 starts at offset 0 and ply 2 at board_entries.
int16_t* board_copy(int16_t p)
{
    return state.ply_board_copy + (p - 1) * reversi::board_entries;
}

void show_thinking()
{
    reversi::put_panel_text("Hmm... ", 5);
    reversi::put_square_name(game.move_x, game.move_y);
    put_text_number("=  ", state.search_result);
    put_text("   ");
}

void search_deeper()
{
    // The deeper search reuses game.move_x and game.move_y as its own loop counters, so the
    // caller's loops can only resume if these are put back.
    state.ply_move_x[state.ply] = game.move_x;
    state.ply_move_y[state.ply] = game.move_y;
    ++state.ply;
    search();
    --state.ply;
    int16_t* copy = board_copy(state.ply);
    for (int16_t i = state.first_square; i <= state.last_square; ++i) {
        game.board[i] = copy[i - state.first_square];
    }
    state.running_score = state.ply_score[state.ply];
    game.move_x = state.ply_move_x[state.ply];
    game.move_y = state.ply_move_y[state.ply];
    // This undoes the caller's switch of side, for a pass as well as for a move.
    game.side_to_move = state.ply_side[state.ply];
    if (game.search_trace != 0) {
        put_number(state.ply);
        put_char(':');
        reversi::put_square_name(game.move_x, game.move_y);
        put_text_number("=  ", state.search_result);
        put_text("   ");
    }
}

void search()
{
    int16_t p = state.ply;
    if (p > game.iq_level) {
        state.search_result = state.running_score;
        return;
    }
    state.ply_side[p] = game.side_to_move;
    state.ply_passed[p] = 0;
    state.ply_score[p] = state.running_score;
    state.ply_best_x[p] = 0;
    state.ply_best_y[p] = 0;
    state.ply_best_value[p] = game.side_to_move == reversi::white ? -32000 : 32000;
    int16_t* copy = board_copy(p);
    for (int16_t i = state.first_square; i <= state.last_square; ++i) {
        copy[i - state.first_square] = game.board[i];
    }
    int16_t n = game.board_size;
    for (game.move_y = 1; game.move_y <= n; ++game.move_y) {
        for (game.move_x = 1; game.move_x <= n; ++game.move_x) {
            int16_t s = static_cast<int16_t>(game.move_y * game.stride + game.move_x);
            if (game.board[s] != reversi::empty) {
                continue;
            }
            // An illegal move leaves the board as it was, so skipping it needs no restore.
            const reversi::MoveTest move =
                reversi::test_move(game.move_x, game.move_y, game.side_to_move, reversi::Captures::turned);
            if (!move.legal) {
                continue;
            }
            game.board[s] = game.side_to_move;
            int16_t v = move.value;
            if (game.play_to_lose != 0) {
                v = static_cast<int16_t>(-v);
            }
            state.running_score = static_cast<int16_t>(state.running_score + v);
            game.side_to_move = static_cast<int16_t>(3 - game.side_to_move);
            search_deeper();
            bool white_here = game.side_to_move == reversi::white;
            if (white_here ? state.search_result > state.ply_best_value[p]
                           : state.search_result < state.ply_best_value[p]) {
                state.ply_best_x[p] = game.move_x;
                state.ply_best_y[p] = game.move_y;
                state.ply_best_value[p] = state.search_result;
                // The opponent one ply up already has a result at least as good. If Black there
                // holds -3 and White here finds 1, Black will refuse this line, so the remaining
                // moves cannot matter.
                if (p > 1 && state.ply_passed[p - 1] == 0 &&
                    (white_here ? state.ply_best_value[p - 1] <= state.search_result
                                : state.ply_best_value[p - 1] >= state.search_result)) {
                    return;
                }
                if (p == 1 && game.search_trace == 0) {
                    show_thinking();
                }
            }
        }
    }
    state.search_result = state.ply_best_value[p];
    // An untouched starting value means no move was found.
    if (state.search_result != -32000 && state.search_result != 32000) {
        return;
    }
    // Two passes in a row end the line at the current score.
    if (p > 1 && state.ply_passed[p - 1] == 1) {
        state.search_result = state.running_score;
        return;
    }
    // A pass uses up a ply, and its result stands as this ply's own.
    state.ply_passed[p] = 1;
    game.side_to_move = static_cast<int16_t>(3 - game.side_to_move);
    search_deeper();
}

}  // namespace

void start_search()
{
    int16_t n = game.board_size;
    state.ply = 1;
    state.running_score = 0;
    state.first_square = static_cast<int16_t>(game.stride + 1);
    state.last_square = static_cast<int16_t>(n * game.stride + n);
    search();
}

}  // namespace plain
