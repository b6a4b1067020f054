// Times one choose_move on an empty and on a crowded 19 board.
#include <benchmark/benchmark.h>

#include "tests/fiverow/crowded_board.h"
#include "fiverow/board.h"
#include "fiverow/computer.h"
#include "fiverow/game.h"
#include "fiverow/program.h"
#include "platform/emu/machine.h"
#include "toolkit/screen.h"
#include "toolkit/state.h"

namespace {

using namespace fiverow;

// The machine in the EGA graphics mode, so that the candidates written on
// the move line cost what they cost in play.
void set_up(bool crowded)
{
    emu::machine().reset();
    toolkit = ToolkitState{};
    toolkit.program = &program_settings;
    toolkit.adapter = 1;
    enter_graphics();
    game = Game{};
    derive_board_geometry();
    init_board();
    if (crowded) {
        lorim_test::crowd_board();
    }
}

void choose_move_on_19(benchmark::State& state, bool crowded)
{
    set_up(crowded);
    // Empty points cost two evaluations each, the strong ones also a text
    // write through the video BIOS.
    int empty = 0;
    int shown = 0;
    for (int16_t y = 1; y <= game.row_count; ++y) {
        for (int16_t x = 1; x <= game.board_size; ++x) {
            if (game.board[board_index(x, y)] == 0) {
                ++empty;
                shown += point_worth(x, y) > 10;
            }
        }
    }
    for (auto _ : state) {
        choose_move();
        benchmark::DoNotOptimize(game.best_value);
    }
    state.counters["empty_points"] = empty;
    state.counters["shown_candidates"] = shown;
}

void BM_ChooseMoveEmpty19(benchmark::State& state)
{
    choose_move_on_19(state, false);
}

void BM_ChooseMoveCrowded19(benchmark::State& state)
{
    choose_move_on_19(state, true);
}

}  // namespace

BENCHMARK(BM_ChooseMoveEmpty19)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChooseMoveCrowded19)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
