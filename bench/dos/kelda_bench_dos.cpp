// KBENCH.COM: one IQ-4 move of kelda on a crowded 19 x 19 board, timed with
// the BIOS tick count; the move and the ticks go to standard output.
#include "bench/dos/dos_output.h"
#include "bench/dos/kelda_bench_position.h"
#include "platform/pc.h"
#include "reversi/game.h"
#include "toolkit/timer.h"

namespace {

using dos_bench::write_char;
using dos_bench::write_number;
using dos_bench::write_text;
using reversi::game;

// The move's square name (as the panel shows it) and its line value.
void write_move()
{
    write_char(static_cast<char>(64 + game.ply_best_x[1]));
    write_number(game.board_size + 1 - game.ply_best_y[1]);
    write_text(" = ");
    write_number(game.ply_best_value[1]);
}

}  // namespace

void program_main()
{
    kelda_bench::make_position(kelda_bench::crowded_pieces);
    // Start on a fresh tick, so that the count is short by less than one.
    uint32_t start = read_ticks();
    while (read_ticks() == start) {
    }
    start = read_ticks();
    kelda_bench::search_move();
    uint32_t ticks = read_ticks() - start;
    write_text("IQ-4 move on a crowded 19 x 19 board: ");
    write_move();
    write_text("\r\nticks: ");
    write_number(static_cast<int32_t>(ticks));
    write_text("\r\n");
}
