// A fresh emulated PC for the skarn tests: keys queued by the test (with
// gaps for polls that find no key), a clock that moves a little at every
// tick read, and a reading of the tiles on the screen.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "mines/game.h"
#include "platform/emu/machine.h"

namespace mines_test {

constexpr int no_key = -1;      // a queued poll that finds no key
constexpr int out_of_keys = 90;  // stop code when the program asks for more keys

struct TestHost : emu::Host {
    std::deque<int> keys;
    double now = 0;
    double tick_read_step = 1.0 / 64;
    std::vector<double> tones;  // every pitch the speaker started sounding

    double elapsed_ticks() override;
    int next_key() override;
    void speaker_changed(double freq_hz) override;

    void type(const std::string& text);
    void extended(int scan_code);
    void gaps(int count);
};

// Resets the machine, the toolkit and the game for `adapter`, with the test
// sprites loaded; the screen stays in text mode.
void fresh_pc(TestHost& host, int16_t adapter);

// Runs body as the program on the machine as it stands.
emu::RunResult run_as_program(const std::function<void()>& body);

// Cell c of the test sprites: 20 bytes that no other cell has.
uint8_t test_sprite_byte(int cell, int index);
std::vector<uint8_t> test_sprite_file();

// What the screen shows at tile (x, y): the sprite cell drawn there (-1 if
// none matches) and, on EGA/VGA, the planes left clear under its set pixels.
struct ScreenTile {
    int cell;
    int colour;
};
ScreenTile tile_on_screen(int x, int y);
// The same read from a dump of video memory: CGA (16384 bytes) or the four
// planes of the 640 x 200 EGA/VGA mode.
ScreenTile tile_in_vram(const std::vector<uint8_t>& vram, int x, int y);

// Text row (1..25) of the screen, trailing spaces removed.
std::string text_row(int row);

// Sets every interior square to `code` through set_tile.
void fill_interior(int16_t code);
int count_tiles(int16_t code);

// The program's random generator, stepped outside the program.
struct Lcg {
    uint32_t state = 1;
    int next();
};

}  // namespace mines_test
