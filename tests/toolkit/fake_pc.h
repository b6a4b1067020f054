// A fresh emulated PC for toolkit tests: the shared test host (keys queued
// by the test, a clock that advances a little at every tick read and idle
// keyboard poll, a record of the speaker) and the settings of a board game.
#pragma once

#include <cstdint>
#include <functional>

#include <string>
#include <vector>

#include "platform/emu/machine.h"
#include "platform/pc.h"
#include "tests/support/screen_reading.h"
#include "tests/support/test_host.h"
#include "toolkit/state.h"

using test_support::TestHost;

// The settings of a board game, with short texts; tests change what they need.
struct FakeProgram {
    static inline uint8_t sprite_buffer[5000];
    static inline ProgramSettings settings{.sprite_file_name = "kelda.spr",
                                           .sprite_buffer = sprite_buffer,
                                           .sprite_length = 4900,
                                           .ega_mode = 0x10,
                                           .jingle_notes = 3,
                                           .wait_space_ticks = 10,
                                           .notice_text = "notice\n",
                                           .advertisement_text = "advert\n",
                                           .order_form_text = "order\n",
                                           .first_board_size = 0,
                                           .enter_play = [] {},
                                           .title_screen = [] {},
                                           .play_game = [] {},
                                           .after_game = nullptr};
};

// Runs body() as a program on a freshly reset machine and toolkit.
inline emu::RunResult run_on_fresh_pc(TestHost& host, const std::function<void()>& body,
                                      uint32_t start_ticks = 0)
{
    test_support::fresh_pc(host, &FakeProgram::settings, 0, start_ticks);
    return test_support::run_as_program(body);
}

// Colours the whole text screen in `attribute` (the BIOS scroll service),
// as another program may have left it.
inline void paint_text_screen(uint8_t attribute)
{
    pc_in.ah = 0x06;
    pc_in.al = 0;
    pc_in.bh = attribute;
    pc_in.ch = 0;
    pc_in.cl = 0;
    pc_in.dh = 24;
    pc_in.dl = 79;
    pc_int10();
}

// The attributes of the 25 rows of the text screen (attribute_runs).
inline std::vector<std::string> screen_attributes()
{
    const std::vector<uint8_t> page = emu::machine().vram_dump();
    std::vector<std::string> rows;
    for (int r = 1; r <= 25; ++r) {
        rows.push_back(test_support::attribute_runs(page, r));
    }
    return rows;
}
