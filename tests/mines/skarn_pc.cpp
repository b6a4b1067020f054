/*
 * Sets up an emulated PC whose sprites are a known byte pattern, and reads tiles back by looking
 * for that pattern in video memory. fresh_pc loads the pattern into the game's sprite buffer, the
 * game draws from it, and tile_on_screen matches the bytes it finds against the same formula.
 * Tests must therefore call fresh_pc before drawing anything they want recognised. Map helpers and
 * a separate copy of the random generator let tests check the game's state as well as its picture.
 */
#include "tests/mines/skarn_pc.h"

#include <algorithm>
#include <limits>

#include "mines/field.h"
#include "mines/program.h"
#include "toolkit/state.h"

namespace skarn_test {

SkarnHost::SkarnHost()
{
    tick_read_cost = 1.0 / 64;
    idle_poll_cost = 0;
    // The read limit is effectively off, so that a run that wants too many keys stops with
    // out_of_keys.
    max_key_reads = std::numeric_limits<int>::max();
    out_of_keys_stop = out_of_keys;
}

uint8_t test_sprite_byte(int cell, int index)
{
    // The + 1 keeps cell 0 from starting with zero like blank memory: cell 0 holds 1..20, cell 1
    // holds 21..40.
    return static_cast<uint8_t>(cell * 20 + index + 1);
}

std::vector<uint8_t> test_sprite_file()
{
    std::vector<uint8_t> bytes;
    for (int cell = 0; cell < mines::sprite_cells; ++cell) {
        for (int i = 0; i < mines::sprite_cell_bytes; ++i) {
            bytes.push_back(test_sprite_byte(cell, i));
        }
    }
    return bytes;
}

void fresh_pc(emu::Host& host, int16_t adapter)
{
    test_support::fresh_pc(host, &mines::program_settings, adapter);
    // Must come before the copy below, since assigning a new Game overwrites the sprite buffer
    // too.
    mines::game = mines::Game{};
    std::vector<uint8_t> sprites = test_sprite_file();
    std::copy(sprites.begin(), sprites.end(), mines::game.sprite_buffer);
}

namespace {

constexpr int bytes_per_row = 80;
constexpr int ega_plane_bytes = bytes_per_row * 200;

constexpr size_t cga_bytes = 16384;

// The 20 bytes of tile (x, y) in one plane (EGA/VGA) or in CGA memory.
std::vector<uint8_t> tile_bytes(const std::vector<uint8_t>& vram, int x, int y, int plane)
{
    std::vector<uint8_t> bytes;
    bool cga = vram.size() == cga_bytes;
    for (int r = 10 * y - 2; r < 10 * y + 8; ++r) {
        for (int c = 2 * x; c < 2 * x + 2; ++c) {
            size_t at = cga ? test_support::cga_offset(r, c)
                            : static_cast<size_t>(plane * ega_plane_bytes + r * bytes_per_row + c);
            bytes.push_back(vram.at(at));
        }
    }
    return bytes;
}

int matching_cell(const std::vector<uint8_t>& bytes)
{
    for (int cell = 0; cell < mines::sprite_cells; ++cell) {
        bool same = true;
        for (int i = 0; i < mines::sprite_cell_bytes; ++i) {
            same = same && bytes[static_cast<size_t>(i)] == test_sprite_byte(cell, i);
        }
        if (same) {
            return cell;
        }
    }
    return -1;
}

}  // namespace

ScreenTile tile_in_vram(const std::vector<uint8_t>& vram, int x, int y)
{
    if (vram.size() == cga_bytes) {
        return {matching_cell(tile_bytes(vram, x, y, 0)), 0};
    }
    // Colour decides which planes hold the sprite, so they are ORed together to recover its shape.
    // An undrawn tile gives cell -1 with all four planes clear, colour 15.
    std::vector<uint8_t> all(mines::sprite_cell_bytes, 0);
    int clear_planes = 0;
    for (int plane = 0; plane < 4; ++plane) {
        std::vector<uint8_t> bytes = tile_bytes(vram, x, y, plane);
        bool empty = true;
        for (size_t i = 0; i < bytes.size(); ++i) {
            all[i] = static_cast<uint8_t>(all[i] | bytes[i]);
            empty = empty && bytes[i] == 0;
        }
        if (empty) {
            clear_planes |= 1 << plane;
        }
    }
    return {matching_cell(all), clear_planes};
}

ScreenTile tile_on_screen(int x, int y)
{
    return tile_in_vram(emu::machine().vram_dump(), x, y);
}

void fill_interior(int16_t code)
{
    for (int16_t y = 2; y <= 18; ++y) {
        for (int16_t x = 1; x <= 38; ++x) {
            // Going through set_tile keeps map and screen in step; the walls are left alone.
            mines::set_tile(x, y, code);
        }
    }
}

int count_tiles(int16_t code)
{
    int n = 0;
    for (uint8_t t : mines::game.tile_map) {
        n += t == code ? 1 : 0;
    }
    return n;
}

int Lcg::next()
{
    // Unsigned overflow supplies the modulus 2^32. State 1 becomes 22695478, whose upper half
    // gives 346; results stay within 0..32767.
    state = state * 22695477u + 1u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

}  // namespace skarn_test
