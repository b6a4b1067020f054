// A fresh emulated PC for the skarn tests: the shared test host with keys
// queued by the test (and gaps for polls that find no key), a clock that
// moves a little at every tick read, and a reading of the tiles on the
// screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mines/game.h"
#include "platform/emu/machine.h"
#include "tests/support/screen_reading.h"
#include "tests/support/test_host.h"

namespace skarn_test {

using test_support::no_key;
using test_support::run_as_program;
using test_support::text_row;

constexpr int out_of_keys = 90;  // stop code when the program asks for more keys

// The clock moves 1/64 tick at every tick read and not at all at a poll that
// finds no key: the tests move it with the gaps they queue. The program
// stops when it asks for more keys than were queued.
struct SkarnHost : test_support::TestHost {
    SkarnHost();
};

// Resets the machine, the toolkit and the game for `adapter`, with the test
// sprites loaded; the screen stays in text mode.
void fresh_pc(emu::Host& host, int16_t adapter);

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

// Sets every interior square to `code` through set_tile.
void fill_interior(int16_t code);
int count_tiles(int16_t code);

// The program's random generator, stepped outside the program.
struct Lcg {
    uint32_t state = 1;
    int next();
};

}  // namespace skarn_test
