// The move test's walk along the lines from a square, written to be
// inlined: the deepest ply of the search values every move with it in its
// own loop.
#pragma once

#include <stddef.h>

#include "reversi/game.h"
#include "reversi/moves.h"

namespace reversi {

// The run of opp pieces that starts at square first, next to the square
// played, and goes on along step. When a piece of own closes it, the move
// is legal (legal is set), the weights of its squares are added to run and
// its length is returned; otherwise 0. The border ring ends every walk.
// Always inlined, so that the lines written out below test their first
// squares at fixed offsets from a few indices held in registers.
[[gnu::always_inline]] inline int16_t closed_run(ptrdiff_t first, ptrdiff_t step, int16_t own, int16_t opp,
                                                 int16_t& run, bool& legal)
{
    if (game.board[first] != opp) {
        return 0;
    }
    ptrdiff_t p = first;
    int16_t sum = 0;
    int16_t count = 0;
    do {
        sum = static_cast<int16_t>(sum + game.weight[p]);
        ++count;
        p += step;
    } while (game.board[p] == opp);
    if (game.board[p] != own) {
        return 0;
    }
    legal = true;
    run = static_cast<int16_t>(run + sum);
    return count;
}

// Each captured piece counts twice, as it leaves one side and joins the
// other; values are White's.
[[gnu::always_inline]] inline int16_t value_from_runs(int16_t s, int16_t own, int16_t run)
{
    int16_t value = static_cast<int16_t>(game.weight[s] + 2 * run);
    return own == black ? static_cast<int16_t>(-value) : value;
}

// The move test of own's move at square s, its captures only counted. The
// eight lines are written out, so that each first square is an index in a
// register plus a constant, and the colours are constants. Indices are
// pointer-wide, which needs no widening before use as an address.
template <int16_t own>
[[gnu::always_inline]] inline MoveTest test_value_for(int16_t s)
{
    constexpr int16_t opp = 3 - own;
    ptrdiff_t w = game.stride;
    ptrdiff_t at = s;
    ptrdiff_t above = at - w;
    ptrdiff_t below = at + w;
    int16_t run = 0;
    bool legal = false;
    closed_run(at + 1, 1, own, opp, run, legal);
    closed_run(at - 1, -1, own, opp, run, legal);
    closed_run(below - 1, w - 1, own, opp, run, legal);
    closed_run(below, w, own, opp, run, legal);
    closed_run(below + 1, w + 1, own, opp, run, legal);
    closed_run(above - 1, -w - 1, own, opp, run, legal);
    closed_run(above, -w, own, opp, run, legal);
    closed_run(above + 1, -w + 1, own, opp, run, legal);
    return {legal, value_from_runs(s, own, run)};
}

}  // namespace reversi
