// A fresh emulated PC for toolkit tests: keys queued by the test, a clock
// that advances a little at every tick read and keyboard poll, and a record
// of what the speaker sounded.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/emu/machine.h"
#include "toolkit/state.h"

struct FakeHost : emu::Host {
    std::deque<int> keys;
    double now = 0;
    double tick_read_cost = 1.0 / 16;
    double idle_poll_cost = 0.5;
    std::vector<std::pair<double, double>> tones;  // (time, Hz or 0)
    int polls = 0;
    int max_polls = 1000000;  // ends a test whose program never stops polling

    double elapsed_ticks() override
    {
        now += tick_read_cost;
        return now;
    }
    int next_key() override
    {
        if (++polls > max_polls) {
            emu::stop_program(99);
        }
        if (keys.empty()) {
            now += idle_poll_cost;
            return -1;
        }
        int k = keys.front();
        keys.pop_front();
        return k;
    }
    void speaker_changed(double hz) override { tones.emplace_back(now, hz); }

    void type(const std::string& text)
    {
        for (char c : text) {
            keys.push_back(static_cast<unsigned char>(c));
        }
    }
    void extended(int scan_code)
    {
        keys.push_back(0);
        keys.push_back(scan_code);
    }
};

// The settings of a board game, with short texts; tests change what they need.
struct FakeProgram {
    static inline uint8_t sprite_buffer[5000];
    static inline ProgramSettings settings{
        "kelda.spr", sprite_buffer, 4900, 0x10, 3, 10,
        "notice\n", "advert\n", "order\n", [] {}, [] {}, [] {}, nullptr};
};

// Runs body() as a program on a freshly reset machine and toolkit.
template <typename Body>
emu::RunResult run_on_fresh_pc(FakeHost& host, Body body, uint32_t start_ticks = 0)
{
    static Body* current;
    current = &body;
    emu::machine().reset(start_ticks);
    emu::machine().set_host(&host);
    toolkit = ToolkitState{};
    toolkit.program = &FakeProgram::settings;
    pc_in = PcRegisters{};
    return emu::run_program([] { (*current)(); });
}
