// skarn played by a scripted random player in both modes on CGA and EGA,
// checked at every keyboard read: the walls stand, Kiro stays inside the
// interior and is drawn nowhere else, nothing lies outside the field, the
// counters stay sound, and the screen shows the tile map.
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "mines/game.h"
#include "mines/play.h"
#include "mines/program.h"
#include "tests/soak/soak_pc.h"
#include "toolkit/keyboard.h"

namespace {

using mines::game;

constexpr int field_rows = 25;
constexpr int wall_top = 1;
constexpr int wall_bottom = 19;
constexpr int wall_left = 0;
constexpr int wall_right = 39;
constexpr int key_dynamite = 'd';
// A game still running after this many keyboard reads is left with ESC.
constexpr uint64_t longest_game_reads = 6000;
// The screen is compared with the tile map at every this many reads.
constexpr uint64_t screen_check_reads = 50;

// Test pictures: byte i of cell c is c * 20 + i + 1, so that no two cells
// share a byte; the empty tile's cell is blank, as the screen is after a
// mode set, so that a square looks the same whether it was ever drawn.
uint8_t picture_byte(int cell, int i)
{
    return cell == mines::tile_empty ? 0 : static_cast<uint8_t>(cell * mines::sprite_cell_bytes + i + 1);
}

int16_t tile(int x, int y)
{
    return game.tile_map[x + mines::field_columns * y];
}

bool is_wall_square(int x, int y)
{
    return (y == wall_top || y == wall_bottom)
               ? (x >= wall_left && x <= wall_right)
               : (y > wall_top && y < wall_bottom && (x == wall_left || x == wall_right));
}

bool is_hero(int16_t code)
{
    return code == mines::tile_hero || code == mines::tile_hero_blink;
}

bool is_hero_square(int x, int y)
{
    return x == game.hero_x && y == game.hero_y;
}

// The byte at row r, byte column c of plane `plane` (EGA) or of CGA memory.
uint8_t screen_byte(const std::vector<uint8_t>& vram, int plane, int r, int c)
{
    if (toolkit.adapter == 0) {
        return vram[static_cast<size_t>((r / 2) * 80 + (r % 2) * 8192 + c)];
    }
    return vram[static_cast<size_t>(plane * 80 * 200 + r * 80 + c)];
}

// What tile (x, y) must look like: its cell's bytes, and on EGA the planes
// of its colour cleared under them.
bool shows_tile(const std::vector<uint8_t>& vram, int x, int y, int16_t code)
{
    const int planes = toolkit.adapter == 0 ? 1 : 4;
    for (int plane = 0; plane < planes; ++plane) {
        const bool cleared = toolkit.adapter != 0 && (game.tile_colour[code] >> plane & 1) != 0;
        for (int i = 0; i < mines::sprite_cell_bytes; ++i) {
            const uint8_t expected = cleared ? 0 : picture_byte(code, i);
            if (screen_byte(vram, plane, 10 * y - 2 + i / 2, 2 * x + i % 2) != expected) {
                return false;
            }
        }
    }
    return true;
}

class RandomPlayer {
public:
    RandomPlayer(soak::SoakHost& host, uint32_t seed) : host_(host), random_(seed) {}

    void start_game()
    {
        reads_ = 0;
        score_ = 0;
        level_ = 0;
    }

    std::vector<int> on_key_read()
    {
        ++reads_;
        ++all_reads_;
        check_field();
        check_counters();
        if (all_reads_ % screen_check_reads == 0) {
            check_screen();
        }
        if (host_.failed()) {
            return {};
        }
        if (reads_ > longest_game_reads) {
            return {key_escape};
        }
        return choose_keys();
    }

    // After the game: the screen, with Kiro's last frame where he died.
    void end_game()
    {
        check_field();
        check_screen();
        levels_ += static_cast<uint64_t>(game.level);
    }

    uint64_t levels() const { return levels_; }
    uint64_t moves() const { return moves_; }

private:
    size_t below(size_t n) { return static_cast<size_t>(random_() % n); }

    // Mostly a step: towards the nearest heart or at random, off the
    // mines while there is a way; now and then dynamite, or a step
    // anywhere; otherwise no key, so that time passes.
    std::vector<int> choose_keys()
    {
        const size_t choice = below(100);
        if (choice < 40) {
            return {};
        }
        ++moves_;
        if (choice < 43) {
            return {key_dynamite};
        }
        if (choice < 45) {
            return {keypad_key(static_cast<int>(below(3)) - 1, static_cast<int>(below(3)) - 1)};
        }
        int dx = 0;
        int dy = 0;
        if (choice < 80 && heart_direction(dx, dy) && safe(dx, dy)) {
            return {keypad_key(dx, dy)};
        }
        for (int tries = 0; tries < 8; ++tries) {
            dx = static_cast<int>(below(3)) - 1;
            dy = static_cast<int>(below(3)) - 1;
            if ((dx != 0 || dy != 0) && safe(dx, dy)) {
                break;
            }
        }
        if (choice < 90) {
            return {keypad_key(dx, dy)};
        }
        return {0, cursor_key(dx, dy)};
    }

    bool safe(int dx, int dy) { return tile(game.hero_x + dx, game.hero_y + dy) != mines::tile_mine; }

    // The step towards the first heart on the map.
    static bool heart_direction(int& dx, int& dy)
    {
        for (int i = 0; i < mines::map_size; ++i) {
            if (game.tile_map[i] == mines::tile_heart) {
                const int x = i % mines::field_columns;
                const int y = i / mines::field_columns;
                dx = (x > game.hero_x) - (x < game.hero_x);
                dy = (y > game.hero_y) - (y < game.hero_y);
                return true;
            }
        }
        return false;
    }

    // Keypad digits: 7 8 9 above, 4 6 beside, 1 2 3 below; 5 is no key
    // of the game.
    static int keypad_key(int dx, int dy)
    {
        const char keypad[3][4] = {"789", "456", "123"};
        return keypad[dy + 1][dx + 1];
    }

    // The second code of the cursor key for the same step.
    static int cursor_key(int dx, int dy)
    {
        const char keys[3][4] = {"GHI", "K5M", "OPQ"};
        return keys[dy + 1][dx + 1];
    }

    void check_field()
    {
        for (int y = 0; y < field_rows; ++y) {
            for (int x = 0; x < mines::field_columns; ++x) {
                const int16_t code = tile(x, y);
                const bool inside = x > wall_left && x < wall_right && y > wall_top && y < wall_bottom;
                if (is_wall_square(x, y) && code != mines::tile_wall) {
                    return host_.fail("the wall at " + std::to_string(x) + "," + std::to_string(y) +
                                      " is gone");
                }
                if (!inside && !is_wall_square(x, y) && code != mines::tile_empty) {
                    return host_.fail("tile " + std::to_string(code) + " outside the field");
                }
                if (inside && is_hero(code) && !is_hero_square(x, y)) {
                    return host_.fail("Kiro is drawn where he is not");
                }
                if (inside && code > mines::tile_dynamite) {
                    return host_.fail("an unknown tile in the field");
                }
            }
        }
        if (game.hero_x <= wall_left || game.hero_x >= wall_right || game.hero_y <= wall_top ||
            game.hero_y >= wall_bottom) {
            host_.fail("Kiro left the interior");
        }
    }

    void check_counters()
    {
        if (game.score < score_ || game.level < level_ || game.level < 1) {
            return host_.fail("the score or the level went down");
        }
        score_ = game.score;
        level_ = game.level;
        if (game.wipers < 0 || game.dynamite < 0 || game.hearts_collected < 0 ||
            game.hearts_collected >= game.hearts_per_level - 1) {
            host_.fail("a counter left its range");
        }
    }

    void check_screen()
    {
        const std::vector<uint8_t> vram = emu::machine().vram_dump();
        for (int y = wall_top; y <= wall_bottom; ++y) {
            for (int x = wall_left; x <= wall_right; ++x) {
                // Kiro's new square shows what it held until the next poll
                // draws him, so it is not compared with the map.
                if (!is_hero_square(x, y) && !shows_tile(vram, x, y, tile(x, y))) {
                    return host_.fail("tile " + std::to_string(x) + "," + std::to_string(y) +
                                      " does not show what the map holds");
                }
            }
        }
    }

    soak::SoakHost& host_;
    std::mt19937 random_;
    uint64_t reads_ = 0;
    uint64_t all_reads_ = 0;
    uint64_t moves_ = 0;
    uint64_t levels_ = 0;
    int16_t score_ = 0;
    int16_t level_ = 0;
};

struct Setting {
    int16_t each_second;
    int16_t adapter;
};

void PrintTo(const Setting& setting, std::ostream* out)
{
    *out << (setting.each_second != 0 ? "each second" : "each move")
         << (setting.adapter == 0 ? ", CGA" : ", EGA");
}

class SkarnSoak : public ::testing::TestWithParam<Setting> {};

TEST_P(SkarnSoak, RandomPlayKeepsTheFieldSound)
{
    const Setting setting = GetParam();
    soak::SoakHost host;
    RandomPlayer player(host, static_cast<uint32_t>(1 + setting.each_second * 2 + setting.adapter));
    host.policy = [&] { return player.on_key_read(); };
    soak::fresh_pc(host, mines::program_settings, setting.adapter);
    game = mines::Game{};
    for (int c = 0; c < mines::sprite_cells; ++c) {
        for (int i = 0; i < mines::sprite_cell_bytes; ++i) {
            game.sprite_buffer[c * mines::sprite_cell_bytes + i] = picture_byte(c, i);
        }
    }
    game.mines_each_second = setting.each_second;

    const int games = 25 * soak::games_per_setting(1);
    for (int g = 0; g < games && !host.failed(); ++g) {
        player.start_game();
        const emu::RunResult result = soak::run_routine(mines::play_game);
        ASSERT_EQ(result.reason, emu::EndReason::returned) << "game " << g;
        player.end_game();
    }
    soak::print_figures(std::string("skarn ") + (setting.each_second ? "each second" : "each move") +
                            (setting.adapter == 0 ? " CGA" : " EGA") + " (" +
                            std::to_string(player.levels()) + " levels)",
                        static_cast<uint64_t>(games), player.moves(), host.key_reads());
}

INSTANTIATE_TEST_SUITE_P(BothModesBothAdapters, SkarnSoak,
                         ::testing::Values(Setting{0, 0}, Setting{0, 1}, Setting{1, 0}, Setting{1, 1}),
                         [](const ::testing::TestParamInfo<Setting>& param_info) {
                             return std::string(param_info.param.each_second ? "EachSecond" : "EachMove") +
                                    (param_info.param.adapter == 0 ? "Cga" : "Ega");
                         });

}  // namespace
