// lorim's auto-play over every board size, grid pattern and variant, on CGA
// and EGA in turn, checked at every keyboard read, which auto-play makes
// once per move: the frame and the pattern's points stay blocked, each move
// adds one stone of the side whose turn it is and changes nothing else, the
// game ends exactly when a stone completes a line, and at the end the
// screen shows what the board holds.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fiverow/board.h"
#include "fiverow/display.h"
#include "fiverow/game.h"
#include "fiverow/play.h"
#include "fiverow/program.h"
#include "tests/soak/soak_pc.h"
#include "toolkit/keyboard.h"
#include "toolkit/sprites.h"

namespace {

using fiverow::game;

constexpr int key_auto_play = 'a';
// A blocked point holds blocked_value on the board but is drawn as picture 3; the other values
// serve directly as picture numbers.
constexpr int picture_blocked = 3;

int16_t at(int x, int y)
{
    return fiverow::point_value(fiverow::board_index(static_cast<int16_t>(x), static_cast<int16_t>(y)));
}

// Says from the pattern alone, without reading the board, whether a point must be blocked, so
// check_board and free_points have something independent to hold the game to.
bool on_lattice(int x, int y)
{
    if (game.grid_pattern == 0 || x < 2 || y < 2) {
        return false;
    }
    // Patterns 1, 2 and 3 give spacings 5, 4 and 3. On a board of 7, pattern 3 blocks columns and
    // rows 2 and 5, four points in all.
    const int spacing = 6 - game.grid_pattern;
    return (x - 2) % spacing == 0 && (y - 2) % spacing == 0;
}

// The stones of colour in an unbroken line through (x, y) along (dx, dy),
// the point itself included.
int run_through(int x, int y, int dx, int dy, int16_t colour)
{
    const int n = game.board_size;
    int run = 1;
    // Walks away from the point first one way, then the other; run starts at 1 so that the point
    // itself counts once. With stones at x = 3 to 6 and the point at 5, the first walk adds 4 and
    // 3, the second adds 6, which makes 4.
    for (int sign = -1; sign <= 1; sign += 2) {
        for (int k = 1;; ++k) {
            const int px = x + sign * k * dx;
            const int py = y + sign * k * dy;
            // The range is tested before the board is read, so a walk never looks beyond the
            // playing area.
            if (px < 1 || px > n || py < 1 || py > n || at(px, py) != colour) {
                break;
            }
            ++run;
        }
    }
    return run;
}

int longest_line_through(int x, int y)
{
    const int16_t colour = at(x, y);
    // Four directions are enough, since run_through follows each of them both ways.
    const int directions[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    int longest = 0;
    for (const auto& d : directions) {
        longest = std::max(longest, run_through(x, y, d[0], d[1], colour));
    }
    return longest;
}

// Follows one game at a time from read to read. start_game must come before each play_game,
// because it resets the stone count, the side and the first-read mark; moves_, lines_ and drawn_
// run on over all games of a test.
class GameWatch {
public:
    explicit GameWatch(soak::SoakHost& host) : host_(host) {}

    void start_game()
    {
        first_read_ = true;
        stones_ = 0;
        last_colour_ = fiverow::colour_black;  // White moves first
    }

    // Checks first, then answers. The first read gets the auto-play key, later ones get no key so
    // that auto-play goes on, and a finished game gets the key that leaves it. After a failure the
    // answer is empty, and SoakHost::next_key stops the program once this has returned.
    std::vector<int> on_key_read()
    {
        check_board();
        if (host_.failed()) {
            return {};
        }
        if (first_read_) {
            first_read_ = false;
            return {key_auto_play};
        }
        // Tested before the full board, so a last stone that also completes a line counts as a
        // line and not as a draw.
        if (game.line_made >= fiverow::line_target()) {
            ++lines_;
            check_screen(false);
            return {key_space};
        }
        if (stones_ == free_points()) {
            ++drawn_;
            check_screen(true);
            return {key_escape};
        }
        return {};
    }

    uint64_t moves() const { return moves_; }
    uint64_t lines() const { return lines_; }
    uint64_t drawn() const { return drawn_; }

private:
    // Counts what the pattern leaves open, for example 49 - 4 = 45 points on a board of 7 with
    // pattern 3. The board is drawn once that many stones have been seen.
    int free_points() const
    {
        int free = 0;
        for (int y = 1; y <= game.board_size; ++y) {
            for (int x = 1; x <= game.board_size; ++x) {
                free += on_lattice(x, y) ? 0 : 1;
            }
        }
        return free;
    }

    void check_board()
    {
        const int n = game.board_size;
        // A row is the n playing columns plus one frame column at each side. This is checked first
        // because check_move turns indexes into coordinates with board_stride.
        if (game.row_count != n || game.board_stride != n + 2) {
            return host_.fail("the board geometry does not follow board_size");
        }
        if (game.cursor_x < 1 || game.cursor_x > n || game.cursor_y < 1 || game.cursor_y > n) {
            return host_.fail("the cursor left the board");
        }
        // Runs from 0 to n + 1 so that the frame around the playing points is covered too.
        for (int y = 0; y <= n + 1; ++y) {
            for (int x = 0; x <= n + 1; ++x) {
                const bool frame = x == 0 || y == 0 || x == n + 1 || y == n + 1;
                if ((frame || on_lattice(x, y)) && at(x, y) != fiverow::blocked_value) {
                    return host_.fail("point " + std::to_string(x) + "," + std::to_string(y) +
                                      " is no longer blocked");
                }
            }
        }
        check_move();
        // Taken after check_move, which needs the copy from the read before. The whole array is
        // copied, so that changes outside the points in use are noticed as well.
        std::memcpy(before_, game.board, sizeof before_);
    }

    // Between two reads of auto-play the board gains at most one stone, of
    // the side after the last one, on an empty point; no other byte of the
    // board array changes. The game goes on unless the stone made a line.
    void check_move()
    {
        // At the first read before_ still holds the previous game's last board, or zeros, so there
        // is nothing to compare with; only the empty start is checked.
        if (first_read_) {
            for (int y = 1; y <= game.board_size; ++y) {
                for (int x = 1; x <= game.board_size; ++x) {
                    if (!on_lattice(x, y) && at(x, y) != 0) {
                        return host_.fail("a new game starts with stones on the board");
                    }
                }
            }
            return;
        }
        int changed = -1;
        for (int i = 0; i < static_cast<int>(sizeof before_); ++i) {
            if (game.board[i] == before_[i]) {
                continue;
            }
            // Fails on a second changed byte and on a change to a byte that was not empty, so a
            // stone can neither vanish nor change colour.
            if (changed >= 0 || before_[i] != 0) {
                return host_.fail("a move changed more than one empty point");
            }
            changed = i;
        }
        // A read without a new stone is allowed, and leaves the side to move as it was.
        if (changed < 0) {
            return;
        }
        // Undoes the row-by-row layout: on a board of 7 the stride is 9, so index 31 is x = 4, y =
        // 3.
        const int x = changed % game.board_stride;
        const int y = changed / game.board_stride;
        const int16_t colour = at(x, y);
        if (colour != fiverow::opponent(last_colour_)) {
            return host_.fail("the same side moved twice");
        }
        last_colour_ = colour;
        ++stones_;
        ++moves_;
        // Only lines through the new stone need a look, since an earlier line would have ended the
        // game. The result must agree with line_made both ways, and a run longer than the target
        // counts too.
        const bool line = longest_line_through(x, y) >= fiverow::line_target();
        if (line != (game.line_made >= fiverow::line_target())) {
            return host_.fail(line ? "a completed line went unnoticed" : "a game ended without a line");
        }
    }

    // Every point shows what it holds, but for the cursor, which blinks
    // while a drawn board waits for ESC.
    void check_screen(bool skip_cursor)
    {
        const std::vector<uint8_t> vram = emu::machine().vram_dump();
        for (int y = 1; y <= game.board_size; ++y) {
            for (int x = 1; x <= game.board_size; ++x) {
                if (skip_cursor && x == game.cursor_x && y == game.cursor_y) {
                    continue;
                }
                const int16_t value = at(x, y);
                // A stone's value is also its picture number, and 0 is the empty point.
                const int picture = value == fiverow::blocked_value ? picture_blocked : value;
                if (soak::board_picture_at(vram, x, y) != picture) {
                    return host_.fail("point " + std::to_string(x) + "," + std::to_string(y) +
                                      " does not show what it holds");
                }
            }
        }
    }

    soak::SoakHost& host_;
    bool first_read_ = true;
    int stones_ = 0;
    // The side of the last stone seen; starting with black makes white the only side allowed to
    // open.
    int16_t last_colour_ = fiverow::colour_black;
    uint64_t moves_ = 0;
    uint64_t lines_ = 0;
    uint64_t drawn_ = 0;
    uint8_t before_[sizeof game.board] = {};
};

class LorimSoak : public ::testing::TestWithParam<int> {};

TEST_P(LorimSoak, AutoPlayKeepsTheBoardSoundForEveryPatternAndVariant)
{
    const int16_t size = static_cast<int16_t>(GetParam());
    // The pictures written here end at byte 4296, within the buffer.
    static uint8_t sprite_buffer[5000];
    soak::fill_solid_board_pictures(sprite_buffer);
    // A copy, so that the program's own settings keep their buffer. It has to outlive the games,
    // because the toolkit keeps a pointer to it.
    ProgramSettings settings = fiverow::program_settings;
    settings.sprite_buffer = sprite_buffer;

    soak::SoakHost host;
    GameWatch watch(host);
    host.policy = [&] { return watch.on_key_read(); };
    soak::fresh_pc(host, settings, 1);
    game = fiverow::Game{};

    const int games = soak::games_per_setting(1);
    uint64_t played = 0;
    for (int16_t pattern = 0; pattern < 4; ++pattern) {
        for (int16_t variant = 0; variant < 2; ++variant) {
            for (int g = 0; g < games && !host.failed(); ++g) {
                // Alternates the adapter with the sum's parity, so even at one game per setting
                // each pattern is played on both, once per variant.
                toolkit.adapter = static_cast<int16_t>((pattern + variant + g) % 2);
                game.board_size = size;
                game.grid_pattern = pattern;
                game.lose_variant = variant;
                // Has to follow the new board_size, from which the stride and row count checked at
                // each read are derived.
                fiverow::derive_board_geometry();
                watch.start_game();
                const emu::RunResult result = soak::run_routine([&] {
                    prepare_sprite_bank(size);
                    fiverow::play_game();
                });
                // A failed check stops the program instead of letting play_game return, so it ends
                // the test here as well.
                ASSERT_EQ(result.reason, emu::EndReason::returned)
                    << "pattern " << pattern << ", variant " << variant << ", game " << g;
                ++played;
            }
        }
    }
    // Each finished game must have been counted once, as a line or as a draw; one that returned
    // early would leave the sum short.
    EXPECT_EQ(watch.lines() + watch.drawn(), played);
    soak::print_figures("lorim board " + std::to_string(size) + " (" + std::to_string(watch.lines()) +
                            " lines, " + std::to_string(watch.drawn()) + " drawn)",
                        played, watch.moves(), host.key_reads());
}

// Range leaves out its upper end, so the sizes are 7 to 19.
INSTANTIATE_TEST_SUITE_P(EveryBoardSize, LorimSoak, ::testing::Range(7, 20), soak::board_size_name);

}  // namespace
