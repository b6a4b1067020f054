// IQ-4 moves of the game's search and of the plain search, side by side, on
// positions from the opening, middle and end of auto-played games: 19 x 19
// with grid patterns 0 and 3, and 8 x 8.
//
//   reversi_bench                 the benchmarks
//   reversi_bench --every-move    also times every move of the games with
//                                 both searches and prints the slowest
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/reversi/board_setup.h"
#include "tests/reversi/plain_search.h"
#include "platform/emu/machine.h"
#include "reversi/computer.h"
#include "reversi/display.h"
#include "reversi/game.h"
#include "reversi/program.h"
#include "toolkit/screen.h"
#include "toolkit/sprites.h"
#include "toolkit/state.h"

namespace {

using reversi::game;

// A clock that moves on a little at every read, so that the blinks of the
// moves played take no real time.
struct QuickClock : emu::Host {
    double now = 0;
    double elapsed_ticks() override { return now += 0.25; }
    int next_key() override { return -1; }
};

QuickClock quick_clock;

void start_machine()
{
    emu::machine().reset();
    emu::machine().set_host(&quick_clock);
    toolkit = ToolkitState{};
    // kelda's own settings: its sprite buffer is never loaded, so the
    // pictures drawn are blank.
    toolkit.program = &reversi::program_settings;
    toolkit.adapter = 1;
}

// The positions of one auto-played game, each as the computer's search
// sees it: after the panel update that opens its move.
std::vector<reversi::Game> auto_play(int16_t size, int16_t pattern)
{
    kelda_test::fresh_board(size, pattern);
    prepare_sprite_bank(size);
    enter_graphics();
    game.side_to_move = reversi::black;
    std::vector<reversi::Game> positions;
    for (;;) {
        reversi::show_status();
        if (game.white_count + game.black_count >= game.playable_squares || game.pass_count >= 2) {
            break;
        }
        reversi::Game before = game;
        reversi::show_status();
        positions.push_back(game);
        game = before;
        reversi::computer_move();
        game.side_to_move = static_cast<int16_t>(3 - game.side_to_move);
    }
    return positions;
}

struct GameRecord {
    const char* name;
    int16_t size;
    int16_t pattern;
    std::vector<reversi::Game> positions;
};

std::vector<GameRecord>& games()
{
    static std::vector<GameRecord> records = [] {
        start_machine();
        std::vector<GameRecord> r = {
            {"19x19/pattern0", 19, 0, {}}, {"19x19/pattern3", 19, 3, {}}, {"8x8/pattern0", 8, 0, {}}};
        for (GameRecord& g : r) {
            g.positions = auto_play(g.size, g.pattern);
        }
        return r;
    }();
    return records;
}

enum class Phase { opening, middle, end };

const reversi::Game& position(const GameRecord& g, Phase phase)
{
    size_t count = g.positions.size();
    size_t i = phase == Phase::opening  ? count / 20
               : phase == Phase::middle ? count / 2
                                        : count - count / 12 - 1;
    return g.positions[i];
}

void fast_move(const reversi::Game& p)
{
    game = p;
    reversi::start_search();
}

void plain_move(const reversi::Game& p)
{
    game = p;
    plain::start_search();
}

void bench_move(benchmark::State& state, int record, Phase phase, bool plain_version)
{
    const reversi::Game& p = position(games()[static_cast<size_t>(record)], phase);
    for (auto _ : state) {
        if (plain_version) {
            plain_move(p);
        } else {
            fast_move(p);
        }
        benchmark::DoNotOptimize(game.search_result);
    }
    state.counters["empty"] = p.playable_squares - [&p] {
        int pieces = 0;
        for (int16_t v : p.board) {
            pieces += v == reversi::white || v == reversi::black;
        }
        return pieces;
    }();
}

void register_benchmarks()
{
    const char* phase_names[] = {"opening", "middle", "end"};
    for (int record = 0; record < 3; ++record) {
        for (int phase = 0; phase < 3; ++phase) {
            for (int plain_version = 0; plain_version <= 1; ++plain_version) {
                std::string name = std::string("IQ4/") + games()[static_cast<size_t>(record)].name + "/" +
                                   phase_names[phase] + (plain_version ? "/plain" : "/fast");
                benchmark::RegisterBenchmark(name.c_str(), bench_move, record, static_cast<Phase>(phase),
                                             plain_version != 0)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
}

// The fastest of three runs, which leaves out most of what other work on
// the machine adds.
double seconds_for(void (*move)(const reversi::Game&), const reversi::Game& p)
{
    double fastest = 0;
    for (int run = 0; run < 3; ++run) {
        auto start = std::chrono::steady_clock::now();
        move(p);
        double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        fastest = run == 0 || t < fastest ? t : fastest;
    }
    return fastest;
}

// Every move of the games with both searches: the slowest of each and the
// ratio of the slowest plain to the slowest fast move.
void time_every_move()
{
    for (GameRecord& g : games()) {
        double worst_fast = 0, worst_plain = 0, total_fast = 0, total_plain = 0;
        size_t worst_fast_at = 0, worst_plain_at = 0;
        for (size_t i = 0; i < g.positions.size(); ++i) {
            double f = seconds_for(fast_move, g.positions[i]);
            double p = seconds_for(plain_move, g.positions[i]);
            total_fast += f;
            total_plain += p;
            if (f > worst_fast) {
                worst_fast = f;
                worst_fast_at = i;
            }
            if (p > worst_plain) {
                worst_plain = p;
                worst_plain_at = i;
            }
        }
        std::printf(
            "%s, %zu moves: slowest fast move %.1f ms (move %zu), slowest plain move %.1f ms (move %zu), "
            "ratio %.1f; whole game fast %.2f s, plain %.2f s\n",
            g.name, g.positions.size(), worst_fast * 1e3, worst_fast_at + 1, worst_plain * 1e3,
            worst_plain_at + 1, worst_plain / worst_fast, total_fast, total_plain);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    bool every_move = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--every-move") == 0) {
            every_move = true;
        }
    }
    register_benchmarks();
    benchmark::Initialize(&argc, argv);
    if (every_move) {
        time_every_move();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
