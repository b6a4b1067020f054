// A fresh emulated PC for lorim's unit tests: keys queued by the test, a
// clock that moves a little at every tick read and keyboard poll, a record
// of the speaker, and a sprite set whose pictures are told apart by colour.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "fiverow/board.h"
#include "fiverow/game.h"
#include "fiverow/program.h"
#include "platform/emu/machine.h"
#include "toolkit/screen.h"
#include "toolkit/sprites.h"
#include "toolkit/state.h"

namespace lorim_test {

struct ScriptedHost : emu::Host {
    std::deque<int> keys;
    double now = 0;
    double tick_read_cost = 1.0 / 16;
    double idle_poll_cost = 0.5;
    std::vector<double> tones;  // every change of the speaker: Hz, or 0 when silenced
    int key_reads = 0;
    int max_key_reads = 200000;  // ends a test whose program never stops polling
    // Called at every clock read, for tests that watch the screen change
    // while the program waits.
    std::function<void()> on_clock;
    // Called at every keyboard read, before the key is handed out.
    std::function<void()> before_key;
    // A queued read that finds no key.
    static constexpr int no_key = -1;

    double elapsed_ticks() override
    {
        now += tick_read_cost;
        if (on_clock) {
            on_clock();
        }
        return now;
    }
    int next_key() override
    {
        if (++key_reads > max_key_reads) {
            emu::stop_program(99);
        }
        if (before_key) {
            before_key();
        }
        if (keys.empty() || keys.front() == no_key) {
            if (!keys.empty()) {
                keys.pop_front();
            }
            now += idle_poll_cost;
            return -1;
        }
        int k = keys.front();
        keys.pop_front();
        return k;
    }
    void speaker_changed(double hz) override { tones.push_back(hz); }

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
    void idle(int reads)
    {
        keys.insert(keys.end(), static_cast<size_t>(reads), no_key);
    }
    // The tones that sounded, in order, without the silences between them.
    std::vector<double> notes() const
    {
        std::vector<double> heard;
        for (double hz : tones) {
            if (hz > 0) {
                heard.push_back(hz);
            }
        }
        return heard;
    }
};

// The speaker's pitch for a nominal tone f: 1193182 / (1331000 / f).
inline double sounded_hz(int f)
{
    return emu::pit_clock_hz / static_cast<double>(1331000 / f);
}

// Pictures 0..3 fill their cell with one colour each on EGA and VGA (0, 1, 2
// and 4) and with one byte each on CGA; the cursor, cell 4, is solid 15.
class LorimPc : public ::testing::Test {
protected:
    ScriptedHost host;
    ProgramSettings settings = fiverow::program_settings;
    static inline uint8_t sprite_buffer[5000];

    void SetUp() override
    {
        build_sprites();
        host = ScriptedHost{};
        emu::machine().reset();
        emu::machine().set_host(&host);
        toolkit = ToolkitState{};
        settings.sprite_buffer = sprite_buffer;
        toolkit.program = &settings;
        toolkit.adapter = 1;
        pc_in = PcRegisters{};
        fiverow::game = fiverow::Game{};
    }

    // Runs body() as the program on the machine until it returns.
    template <typename Body>
    emu::RunResult run(Body body)
    {
        static Body* current;
        current = &body;
        return emu::run_program([] { (*current)(); });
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
    int picture_at(int x, int y) const
    {
        std::vector<uint8_t> vram = emu::machine().vram_dump();
        int column = (x - 1) * toolkit.cell_width + toolkit.cell_origin_x;
        int row = (y - 1) * toolkit.cell_height + toolkit.cell_origin_y;
        if (toolkit.adapter == 0) {
            uint8_t byte = vram[static_cast<size_t>((row / 2) * 80 + (row % 2) * 8192 + column)];
            for (int n = 0; n < 5; ++n) {
                if (byte == cga_byte(n)) {
                    return n;
                }
            }
            return -1;
        }
        size_t plane_size = vram.size() / 4;
        int colour = 0;
        for (int p = 0; p < 4; ++p) {
            if (vram[p * plane_size + static_cast<size_t>(row * 80 + column)] == 0xFF) {
                colour |= 1 << p;
            }
        }
        for (int n = 0; n < 5; ++n) {
            if (colour == ega_colour(n)) {
                return n;
            }
        }
        return -1;
    }

    // Row r (1..25) of the text screen, trailing spaces removed.
    std::string text_row(int r) const
    {
        std::string all = emu::machine().text_snapshot();
        size_t start = 0;
        for (int i = 1; i < r; ++i) {
            start = all.find('\n', start) + 1;
        }
        return all.substr(start, all.find('\n', start) - start);
    }
    // The text from column c (1..80) of row r to the end of the row.
    std::string text_from(int c, int r) const
    {
        std::string row = text_row(r);
        return row.size() < static_cast<size_t>(c) ? "" : row.substr(static_cast<size_t>(c - 1));
    }

    static int ega_colour(int n) { return n == 4 ? 15 : n == 3 ? 4 : n; }
    static uint8_t cga_byte(int n)
    {
        const uint8_t bytes[5] = {0x00, 0x0F, 0xF0, 0x3C, 0xFF};
        return bytes[n];
    }

private:
    static void build_sprites()
    {
        for (int n = 0; n < 4; ++n) {
            for (int p = 0; p < 4; ++p) {
                uint8_t fill = (ega_colour(n) >> p & 1) ? 0xFF : 0x00;
                for (int i = 0; i < 228; ++i) {
                    sprite_buffer[n * 912 + p * 228 + i] = fill;
                }
            }
            for (int i = 0; i < 132; ++i) {
                sprite_buffer[3648 + n * 132 + i] = cga_byte(n);
            }
            for (int i = 0; i < 30; ++i) {
                sprite_buffer[4176 + n * 30 + i] = cga_byte(n);
            }
        }
    }
};

}  // namespace lorim_test
