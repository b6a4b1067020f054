// kelda_bench_native [RUNS]: the IQ-4 move of KBENCH.COM on the same crowded
// 19 x 19 board, timed natively on the emulated PC; prints the move as
// KBENCH.COM does and the fastest and the median of RUNS searches.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/dos/kelda_bench_position.h"
#include "platform/emu/machine.h"
#include "reversi/game.h"

namespace {

using reversi::game;

// The search reads no clock; text output needs a machine with a host.
struct StillClock : emu::Host {
    double elapsed_ticks() override { return 0; }
    int next_key() override { return -1; }
};

double search_milliseconds(const reversi::Game& position)
{
    game = position;
    auto start = std::chrono::steady_clock::now();
    kelda_bench::search_move();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::atoi(argv[1]) : 20;
    if (runs < 1) {
        std::fprintf(stderr, "usage: kelda_bench_native [RUNS], RUNS at least 1\n");
        return 2;
    }
    StillClock clock;
    emu::machine().reset();
    emu::machine().set_host(&clock);
    kelda_bench::make_position(kelda_bench::crowded_pieces);
    const reversi::Game position = game;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        times.push_back(search_milliseconds(position));
    }
    std::sort(times.begin(), times.end());
    std::printf("IQ-4 move on a crowded 19 x 19 board: %c%d = %d\n", 64 + game.ply_best_x[1],
                game.board_size + 1 - game.ply_best_y[1], game.ply_best_value[1]);
    std::printf("milliseconds: fastest %.2f, median %.2f of %d\n", times.front(), times[times.size() / 2],
                runs);
    emu::machine().set_host(nullptr);
    return 0;
}
