/*
 * Puts the emulated machine and the global game into a known state for a test, and reads the
 * results back from the board or from video memory. SetUp builds the sprites and resets machine
 * and game; new_board then sets up a position and switches to graphics, which the picture helpers
 * need. load_board and legal_moves work on the game alone and need no screen.
 */
#include "kelda_pc.h"

#include "board_setup.h"
#include "solid_sprites.h"

#include "reversi/program.h"
#include "tests/support/solid_pictures.h"
#include "toolkit/screen.h"
#include "toolkit/sprites.h"
#include "toolkit/state.h"

namespace kelda_test {

namespace {

uint8_t sprite_buffer[5000];

// kelda's own settings, with the sprite buffer of the tests (set up by
// each test).
ProgramSettings settings;

}  // namespace

// The program's settings are copied before the buffer is replaced, so the original stays
// unchanged, and the copy is complete before the machine receives its address.
void KeldaPc::SetUp()
{
    build_solid_sprites(sprite_buffer);
    settings = reversi::program_settings;
    settings.sprite_buffer = sprite_buffer;
    test_support::fresh_pc(host, &settings, 1);
    reversi::game = reversi::Game{};
}

void KeldaPc::new_board(int16_t size, int16_t pattern)
{
    // The board comes first because the sprite bank is prepared for game.board_size.
    set_board(size, pattern);
    run([] {
        prepare_sprite_bank(reversi::game.board_size);
        enter_graphics();
    });
}

void KeldaPc::put(int x, int y, int16_t v)
{
    reversi::game.board[reversi::square_index(static_cast<int16_t>(x), static_cast<int16_t>(y))] = v;
}

int16_t KeldaPc::at(int x, int y)
{
    return reversi::game.board[reversi::square_index(static_cast<int16_t>(x), static_cast<int16_t>(y))];
}

int KeldaPc::picture_at(int x, int y)
{
    return test_support::solid_picture_at(solid_pictures, emu::machine().vram_dump(), x, y);
}

int KeldaPc::text_colour_at(int c, int r)
{
    return test_support::text_colour(emu::machine().vram_dump(), c, r);
}

void load_board(const std::vector<std::string>& rows)
{
    auto n = static_cast<int16_t>(rows.size());
    // Boards are square, so each row needs as many characters as there are rows. The loop below
    // overwrites the starting pieces that fresh_board places.
    fresh_board(n, 0);
    for (int y = 1; y <= n; ++y) {
        for (int x = 1; x <= n; ++x) {
            char c = rows[static_cast<size_t>(y - 1)][static_cast<size_t>(x - 1)];
            int16_t v = c == 'W'   ? reversi::white
                        : c == 'B' ? reversi::black
                        : c == '#' ? reversi::blocked
                                   : reversi::empty;
            reversi::game.board[reversi::square_index(static_cast<int16_t>(x), static_cast<int16_t>(y))] = v;
        }
    }
}

std::string legal_moves()
{
    std::string out;
    for (const LegalMove& m : find_legal_moves()) {
        if (!out.empty()) {
            out += ' ';
        }
        out += static_cast<char>('A' + m.x - 1);
        // Square (4, 3) on an 8 x 8 board becomes D and 8 + 1 - 3 = 6, so D6.
        out += std::to_string(reversi::game.board_size + 1 - m.y) + "=" + std::to_string(m.value);
    }
    return out;
}

}  // namespace kelda_test
