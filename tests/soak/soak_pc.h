// The emulated PC for the soak runs: the games' own routines are called
// in-process, and a policy chosen by each soak decides at every keyboard read
// what is pressed, after checking the game's invariants. The clock moves as
// in the headless runner: 1/16 tick a tick read, 1/2 tick an idle poll.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/emu/machine.h"
#include "toolkit/state.h"

namespace soak {

class SoakHost : public emu::Host {
public:
    // Called at a keyboard read when no key of an earlier answer is still
    // waiting; returns the codes to hand out from this read on (an extended
    // key is two), or nothing for a poll that finds no key.
    std::function<std::vector<int>()> policy;

    double elapsed_ticks() override;
    int next_key() override;

    // Reports a broken invariant; the game ends at the keyboard read the
    // policy is called from. (The run leaves its frames by a long jump, so
    // it must not be stopped while the policy's own objects are alive.)
    void fail(const std::string& what);
    bool failed() const { return failed_; }

    uint64_t key_reads() const { return key_reads_; }
    double now() const { return now_; }

private:
    void ask_policy();
    void fail_stretch();

    double now_ = 0;
    double last_key_read_ = 0;
    uint64_t key_reads_ = 0;
    bool failed_ = false;
    std::deque<int> pending_;
};

// The longest a game may go without reading the keyboard, in ticks; the
// longest legitimate stretch of any of the programs is far shorter.
constexpr double stretch_limit_ticks = 2000;
// The stop code of a game that a failed check ended.
constexpr int stopped_by_check = 98;

// Power-on machine, register blocks and toolkit, with the program's settings
// and the adapter chosen; the host hears the machine.
void fresh_pc(SoakHost& host, const ProgramSettings& program, int16_t adapter);

// Runs body as the program on the machine as it stands.
emu::RunResult run_routine(const std::function<void()>& body);

// Board games: four solid pictures in the sprite buffer, so that a cell
// on the screen tells which picture it shows.
void fill_solid_board_pictures(uint8_t* sprite_buffer);
// The picture (0..4) that square (x, y) shows, -1 for none of them.
int board_picture_at(const std::vector<uint8_t>& vram, int x, int y);

// How many games each setting plays: `short_form`, or PCGAMES_SOAK_GAMES
// when that is set (the long form).
int games_per_setting(int short_form);

// One line of figures for the test log.
void print_figures(const std::string& what, uint64_t games, uint64_t moves, uint64_t key_reads);

// The name of a test of one board size: "size8".
inline std::string board_size_name(const ::testing::TestParamInfo<int>& size)
{
    return "size" + std::to_string(size.param);
}

}  // namespace soak
