/*
 * Drives a game without real time or a real keyboard: the clock moves only when the game reads it
 * or polls for a key in vain, so a run does not depend on the speed of the computer. Each keyboard
 * read goes through next_key, which asks the policy, hands out its codes one by one and ends the
 * run after a failure. The remaining functions set up the machine, run a routine on it, and write
 * and recognise solid test pictures.
 */
#include "tests/soak/soak_pc.h"

#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/program_run.h"

namespace soak {

namespace {

// At this cost the limit of 2000 ticks allows 32000 clock reads between two keyboard reads.
constexpr double tick_read_cost = 1.0 / 16;
constexpr double idle_poll_cost = 0.5;

// The board games' sprite file: four pictures of 912 bytes for EGA/VGA
// (four planes of 228), four of 132 for large CGA cells, four of 30 for
// small ones. Picture n is solid in colour ega_colour[n] or in the CGA byte
// cga_byte[n]; cell 4, the solid block, shows 15 or FFh.
constexpr int ega_colour[5] = {8, 1, 2, 4, 15};
constexpr uint8_t cga_byte[5] = {0x00, 0x0F, 0xF0, 0x3C, 0xFF};
constexpr int ega_picture_bytes = 912;
constexpr int ega_plane_bytes = 228;
// Follows the four EGA pictures: 4 * 912 = 3648. The small cells follow in turn at 3648 + 4 * 132
// = 4176.
constexpr int large_cga_offset = 3648;
constexpr int large_cga_bytes = 132;
constexpr int small_cga_offset = 4176;
constexpr int small_cga_bytes = 30;
// The size of a CGA dump, by which board_picture_at tells it from an EGA one.
constexpr size_t cga_vram_bytes = 16384;

}  // namespace

// Catches a game that loops on the clock without reading the keyboard, which next_key could not
// stop.
double SoakHost::elapsed_ticks()
{
    now_ += tick_read_cost;
    if (now_ - last_key_read_ > stretch_limit_ticks) {
        fail_stretch();
        emu::stop_program(stopped_by_check);
    }
    return now_;
}

int SoakHost::next_key()
{
    ++key_reads_;
    last_key_read_ = now_;
    if (pending_.empty() && policy) {
        ask_policy();
    }
    // Tested only after ask_policy has returned, when the policy's answer is already destroyed;
    // the stop jumps out without running destructors.
    if (failed_) {
        emu::stop_program(stopped_by_check);
    }
    if (pending_.empty()) {
        now_ += idle_poll_cost;
        return -1;
    }
    const int code = pending_.front();
    pending_.pop_front();
    return code;
}

void SoakHost::ask_policy()
{
    for (int code : policy()) {
        pending_.push_back(code);
    }
}

void SoakHost::fail_stretch()
{
    fail("no keyboard read for " + std::to_string(static_cast<int>(stretch_limit_ticks)) + " ticks");
}

// Only the first failure is reported. The mark is not cleared again, so the soaks' loops start no
// further game on this host.
void SoakHost::fail(const std::string& what)
{
    if (!failed_) {
        ADD_FAILURE() << what;
    }
    failed_ = true;
}

void fresh_pc(SoakHost& host, const ProgramSettings& program, int16_t adapter)
{
    fuzz::reset_machine_and_toolkit();
    emu::machine().set_host(&host);
    // Only the address is kept, so the settings must outlive the runs.
    toolkit.program = &program;
    toolkit.adapter = adapter;
}

emu::RunResult run_routine(const std::function<void()>& body)
{
    // The lambda handed to run_program captures nothing, so it finds the body through this static
    // pointer. One run at a time can use it.
    static const std::function<void()>* current;
    current = &body;
    return emu::run_program([] { (*current)(); });
}

void fill_solid_board_pictures(uint8_t* sprite_buffer)
{
    for (int n = 0; n < 4; ++n) {
        for (int plane = 0; plane < 4; ++plane) {
            // Colour 4 of picture 3, for example, fills plane 2 with FFh and the other planes with
            // 0.
            const uint8_t fill = (ega_colour[n] >> plane & 1) != 0 ? 0xFF : 0x00;
            for (int i = 0; i < ega_plane_bytes; ++i) {
                sprite_buffer[n * ega_picture_bytes + plane * ega_plane_bytes + i] = fill;
            }
        }
        for (int i = 0; i < large_cga_bytes; ++i) {
            sprite_buffer[large_cga_offset + n * large_cga_bytes + i] = cga_byte[n];
        }
        for (int i = 0; i < small_cga_bytes; ++i) {
            sprite_buffer[small_cga_offset + n * small_cga_bytes + i] = cga_byte[n];
        }
    }
}

int board_picture_at(const std::vector<uint8_t>& vram, int x, int y)
{
    // One byte at the cell's origin is enough to tell the picture, because each picture is solid.
    const int column = (x - 1) * toolkit.cell_width + toolkit.cell_origin_x;
    const int row = (y - 1) * toolkit.cell_height + toolkit.cell_origin_y;
    if (vram.size() == cga_vram_bytes) {
        // CGA keeps odd rows 8192 bytes after the even ones: row 5 starts at 2 * 80 + 8192 = 8352.
        const uint8_t byte = vram[static_cast<size_t>((row / 2) * 80 + (row % 2) * 8192 + column)];
        for (int n = 0; n < 5; ++n) {
            if (byte == cga_byte[n]) {
                return n;
            }
        }
        return -1;
    }
    const size_t plane_size = vram.size() / 4;
    int colour = 0;
    for (int plane = 0; plane < 4; ++plane) {
        const uint8_t byte =
            vram[static_cast<size_t>(plane) * plane_size + static_cast<size_t>(row * 80 + column)];
        // A solid colour fills a plane's byte wholly or not at all; a mixed byte belongs to none
        // of the pictures.
        if (byte == 0xFF) {
            colour |= 1 << plane;
        } else if (byte != 0) {
            return -1;
        }
    }
    for (int n = 0; n < 5; ++n) {
        if (colour == ega_colour[n]) {
            return n;
        }
    }
    return -1;
}

int games_per_setting(int short_form)
{
    const char* games = std::getenv("PCGAMES_SOAK_GAMES");
    if (games == nullptr || *games == '\0') {
        return short_form;
    }
    const int n = std::atoi(games);
    // Text that is no number gives 0 from atoi and so falls back to the short form, as do negative
    // counts.
    return n > 0 ? n : short_form;
}

void print_figures(const std::string& what, uint64_t games, uint64_t moves, uint64_t key_reads)
{
    std::printf("soak %s: %llu games, %llu moves, %llu keyboard reads\n", what.c_str(),
                static_cast<unsigned long long>(games), static_cast<unsigned long long>(moves),
                static_cast<unsigned long long>(key_reads));
}

}  // namespace soak
