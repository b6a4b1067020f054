// KBENCH.COM: one IQ-4 move of kelda on a crowded 19 x 19 board, timed with
// the BIOS tick count; the move and the ticks go to standard output.
#include "platform/pc.h"
#include "reversi/game.h"
#include "bench/dos/kelda_bench_position.h"
#include "toolkit/timer.h"

namespace {

using reversi::game;

void write_char(char c)
{
    pc_in.ah = 0x02;
    pc_in.dl = static_cast<uint8_t>(c);
    pc_int21(nullptr);
}

void write_text(const char* text)
{
    while (*text != 0) {
        write_char(*text++);
    }
}

void write_number(int32_t n)
{
    if (n < 0) {
        write_char('-');
        n = -n;
    }
    char digits[12];
    int16_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (count > 0) {
        write_char(digits[--count]);
    }
}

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
