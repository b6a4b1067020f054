// A fresh emulated PC for lorim's unit tests: the shared test host (keys
// queued by the test, a clock that moves a little at every tick read and
// idle keyboard poll, a record of the speaker, hooks at clock and keyboard
// reads), and a sprite set whose pictures are told apart by colour.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fiverow/board.h"
#include "fiverow/game.h"
#include "fiverow/program.h"
#include "platform/emu/machine.h"
#include "tests/support/pc_test.h"
#include "tests/support/solid_pictures.h"
#include "toolkit/screen.h"
#include "toolkit/sprites.h"
#include "toolkit/state.h"

namespace lorim_test {

using test_support::sounded_hz;

// Pictures 0..3 fill their cell with one colour each on EGA and VGA (0, 1, 2
// and 4) and with one byte each on CGA; the cursor, cell 4, is solid 15.
constexpr test_support::SolidPictures solid_pictures = {{0, 1, 2, 4, 15}, {0x00, 0x0F, 0xF0, 0x3C, 0xFF}};

class LorimPc : public test_support::PcTest {
protected:
    ProgramSettings settings = fiverow::program_settings;
    static inline uint8_t sprite_buffer[5000];

    void SetUp() override
    {
        test_support::fill_solid_pictures(solid_pictures, sprite_buffer);
        host = test_support::TestHost{};  // tables of cases start each case here
        settings.sprite_buffer = sprite_buffer;
        test_support::fresh_pc(host, &settings, 1);
        fiverow::game = fiverow::Game{};
    }

    // A new board with the sprite bank for it and the graphics mode entered.
    void new_board(int16_t size, int16_t pattern = 0, int16_t lose = 0)
    {
        fiverow::game.board_size = size;
        fiverow::game.grid_pattern = pattern;
        fiverow::game.lose_variant = lose;
        fiverow::derive_board_geometry();
        fiverow::init_board();
        prepare_sprite_bank(size);
        run([] { enter_graphics(); });
    }

    void set_point(int x, int y, int16_t value)
    {
        fiverow::game.board[fiverow::board_index(static_cast<int16_t>(x), static_cast<int16_t>(y))] =
            static_cast<uint8_t>(value);
    }
    int16_t value_at(int x, int y) const
    {
        return fiverow::point_value(fiverow::board_index(static_cast<int16_t>(x), static_cast<int16_t>(y)));
    }

    // The picture shown on board point (x, y): 0..4, or -1 for anything else.
    static int picture_at(int x, int y)
    {
        return test_support::solid_picture_at(solid_pictures, emu::machine().vram_dump(), x, y);
    }
};

}  // namespace lorim_test
