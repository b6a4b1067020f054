/*
 * Gives the game tests a machine they fully control. fresh_pc puts the global machine, toolkit and
 * game into a known state and installs the host; run_as_program then runs a body that draws its
 * keys and its time from that host. Afterwards tile_in_vram reads the picture back by matching
 * video memory against the generated sprites, whose bytes fresh_pc placed in the game.
 */
#include "tests/mines/support.h"

#include <algorithm>

#include "toolkit/state.h"

namespace mines_test {

double TestHost::elapsed_ticks()
{
    // The clock moves on with each read, so a loop that waits for a tick ends without real time
    // passing: at the default step, 64 reads make one tick.
    now += tick_read_step;
    return now;
}

int TestHost::next_key()
{
    // front() needs a key in the queue, so a program that polls once too often is stopped here
    // instead of looping for ever.
    if (keys.empty()) {
        emu::stop_program(out_of_keys);
    }
    int k = keys.front();
    keys.pop_front();
    return k;
}

void TestHost::speaker_changed(double freq_hz)
{
    if (freq_hz > 0) {
        tones.push_back(freq_hz);
    }
}

void TestHost::type(const std::string& text)
{
    for (char c : text) {
        // Without the cast, a character 0xFF could turn into -1, which is no_key.
        keys.push_back(static_cast<unsigned char>(c));
    }
}

void TestHost::extended(int scan_code)
{
    keys.push_back(0);
    keys.push_back(scan_code);
}

void TestHost::gaps(int count)
{
    keys.insert(keys.end(), static_cast<size_t>(count), no_key);
}

uint8_t test_sprite_byte(int cell, int index)
{
    // The cast wraps, but cells stay distinct: cell 12 starts at 241, cell 13 at 261, stored as 5.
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

void fresh_pc(TestHost& host, int16_t adapter)
{
    emu::machine().reset();
    emu::machine().set_host(&host);
    // Assigning a fresh state wipes the settings and the adapter, so both are set after it; the
    // sprites likewise go in after the new Game.
    toolkit = ToolkitState{};
    toolkit.program = &mines::program_settings;
    toolkit.adapter = adapter;
    pc_in = PcRegisters{};
    mines::game = mines::Game{};
    std::vector<uint8_t> sprites = test_sprite_file();
    std::copy(sprites.begin(), sprites.end(), mines::game.sprite_buffer);
}

emu::RunResult run_as_program(const std::function<void()>& body)
{
    // The lambda captures nothing and finds the body through this pointer, which is set again on
    // each call because the previous body may be gone.
    static const std::function<void()>* current;
    current = &body;
    return emu::run_program([] { (*current)(); });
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
    // Tile row 1 covers pixel rows 8 to 17; y = 0 would start at row -2, so y counts from 1.
    for (int r = 10 * y - 2; r < 10 * y + 8; ++r) {
        for (int c = 2 * x; c < 2 * x + 2; ++c) {
            // CGA keeps odd rows 8192 bytes after the even ones: row 9 starts at 4 * 80 + 8192 =
            // 8512.
            size_t at = cga ? static_cast<size_t>((r / 2) * bytes_per_row + (r % 2) * 8192 + c)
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
    std::vector<uint8_t> all(mines::sprite_cell_bytes, 0);
    int clear_planes = 0;
    for (int plane = 0; plane < 4; ++plane) {
        std::vector<uint8_t> bytes = tile_bytes(vram, x, y, plane);
        bool empty = true;
        for (size_t i = 0; i < bytes.size(); ++i) {
            // A pixel is lit if any plane has it, so the planes ORed together give the shape in
            // whatever colour. Colour 6 lights planes 1 and 2 and leaves 0 and 3 clear, which
            // gives 9.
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

std::string text_row(int row)
{
    std::string text = emu::machine().text_snapshot();
    size_t start = 0;
    for (int r = 1; r < row; ++r) {
        start = text.find('\n', start) + 1;
    }
    return text.substr(start, text.find('\n', start) - start);
}

void fill_interior(int16_t code)
{
    for (int16_t y = 2; y <= 18; ++y) {
        for (int16_t x = 1; x <= 38; ++x) {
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
    // Unsigned arithmetic wraps at 32 bits, as the generator needs; from state 1 the first result
    // is 346.
    state = state * 22695477u + 1u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

}  // namespace mines_test
