// kelda's auto-play (F3) over every board size, grid pattern, IQ level and
// play-to-lose setting, on CGA and EGA in turn, checked at every keyboard
// read, which auto-play makes once per move: the ring and the blocked
// squares stay as set up, the piece counts are what the board holds and
// never exceed playable_squares, each move is exactly the move the rules
// make of the board before it (so the search left the board as it found
// it), a pass changes nothing, and at the end the verdict and the screen
// show what the board holds.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "reversi/game.h"
#include "reversi/play.h"
#include "reversi/program.h"
#include "tests/soak/soak_pc.h"
#include "toolkit/keyboard.h"
#include "toolkit/sprites.h"

namespace {

using reversi::game;

constexpr int picture_blocked = 3;

struct Setting {
    int16_t pattern;
    int16_t iq;
    int16_t play_to_lose;
};

// The board after `colour` plays on square s: each line of the opponent's
// pieces that ends on one of the mover's own turns over. Nothing else moves.
std::vector<int16_t> board_after_move(std::vector<int16_t> board, int s, int16_t colour)
{
    const int w = game.stride;
    const int steps[8] = {1, -1, w - 1, w, w + 1, -w - 1, -w, -w + 1};
    const int16_t opponent = static_cast<int16_t>(3 - colour);
    board[static_cast<size_t>(s)] = colour;
    for (int step : steps) {
        int p = s + step;
        while (board[static_cast<size_t>(p)] == opponent) {
            p += step;
        }
        if (board[static_cast<size_t>(p)] != colour) {
            continue;
        }
        for (int q = s + step; q != p; q += step) {
            board[static_cast<size_t>(q)] = colour;
        }
    }
    return board;
}

std::vector<int16_t> current_board()
{
    return std::vector<int16_t>(std::begin(game.board), std::end(game.board));
}

class GameWatch {
public:
    GameWatch(soak::SoakHost& host, int move_limit) : host_(host), move_limit_(move_limit) {}

    void start_game()
    {
        first_read_ = true;
        moves_in_game_ = 0;
        ended_ = false;
    }

    std::vector<int> on_key_read()
    {
        if (first_read_) {
            first_read_ = false;
            start_ = current_board();
            check_setup();
            remember();
            return {0, key_f3};
        }
        check_board();
        if (!host_.failed()) {
            check_move();
        }
        remember();
        if (host_.failed()) {
            return {};
        }
        if (game_is_over()) {
            // show_verdict waits for SPACE; every read from here on is its.
            if (!ended_) {
                check_end();
                ended_ = true;
                ++verdicts_;
            }
            return {key_space};
        }
        if (moves_in_game_ >= move_limit_) {
            ++cut_short_;
            return {key_escape};
        }
        return {};
    }

    uint64_t moves() const { return moves_; }
    uint64_t passes() const { return passes_; }
    uint64_t verdicts() const { return verdicts_; }
    uint64_t cut_short() const { return cut_short_; }

private:
    static bool game_is_over()
    {
        return game.white_count + game.black_count >= game.playable_squares || game.pass_count >= 2;
    }

    bool inside(int x, int y) const
    {
        return x >= 1 && x <= game.board_size && y >= 1 && y <= game.board_size;
    }

    void check_setup()
    {
        int playable = 0;
        for (int y = 1; y <= game.board_size; ++y) {
            for (int x = 1; x <= game.board_size; ++x) {
                playable +=
                    game.board[reversi::square_index(static_cast<int16_t>(x), static_cast<int16_t>(y))] !=
                            reversi::blocked
                        ? 1
                        : 0;
            }
        }
        if (playable != game.playable_squares) {
            host_.fail("playable_squares is not the number of squares that are not blocked");
        }
    }

    // The ring and the blocked squares are as set up; the counts are what
    // the board holds, and no more than it has room for.
    void check_board()
    {
        const int n = game.board_size;
        int white = 0;
        int black = 0;
        for (int y = 0; y <= n + 1; ++y) {
            for (int x = 0; x <= n + 1; ++x) {
                const int s = reversi::square_index(static_cast<int16_t>(x), static_cast<int16_t>(y));
                const int16_t v = game.board[s];
                const bool was_blocked = start_[static_cast<size_t>(s)] == reversi::blocked;
                if (!inside(x, y) && v != reversi::blocked) {
                    return host_.fail("the ring around the board is broken");
                }
                if (was_blocked != (v == reversi::blocked)) {
                    return host_.fail("a blocked square changed");
                }
                white += v == reversi::white ? 1 : 0;
                black += v == reversi::black ? 1 : 0;
            }
        }
        if (white != game.white_count || black != game.black_count) {
            return host_.fail("the piece counts are not what the board holds");
        }
        if (white + black > game.playable_squares) {
            return host_.fail("more pieces than playable squares");
        }
        if (game.cursor_x < 1 || game.cursor_x > n || game.cursor_y < 1 || game.cursor_y > n) {
            host_.fail("the cursor left the board");
        }
    }

    // Since the last read the side then to move has either played one
    // move, exactly as the rules make it, or passed.
    void check_move()
    {
        const std::vector<int16_t> now = current_board();
        int placed = -1;
        for (size_t s = 0; s < now.size(); ++s) {
            if (before_[s] == reversi::empty && now[s] != reversi::empty) {
                if (placed >= 0) {
                    return host_.fail("two pieces placed in one move");
                }
                placed = static_cast<int>(s);
            }
        }
        if (placed < 0) {
            if (now != before_) {
                return host_.fail("a pass changed the board");
            }
            if (game.pass_count != pass_count_before_ + 1 || game.side_to_move == side_before_) {
                return host_.fail("a pass was not counted as one");
            }
            ++passes_;
            return;
        }
        if (now[static_cast<size_t>(placed)] != side_before_) {
            return host_.fail("the side not to move played");
        }
        if (now != board_after_move(before_, placed, side_before_)) {
            return host_.fail("the board is not what the move makes of the board before it");
        }
        if (game.pass_count != 0 || game.side_to_move == side_before_) {
            return host_.fail("after a move the passes did not restart or the turn did not change");
        }
        ++moves_;
        ++moves_in_game_;
    }

    void remember()
    {
        before_ = current_board();
        side_before_ = game.side_to_move;
        pass_count_before_ = game.pass_count;
    }

    // The verdict names the side the counts make the winner, and every
    // square shows what it holds.
    void check_end()
    {
        int d = game.white_count - game.black_count;
        if (game.play_to_lose != 0) {
            d = -d;
        }
        const std::string verdict = d > 0 ? "White wins!" : d < 0 ? "Black wins!" : "Its a draw!";
        const std::string text = emu::machine().text_snapshot();
        const size_t row_start = [&] {
            size_t at = 0;
            for (int r = 1; r < 7; ++r) {
                at = text.find('\n', at) + 1;
            }
            return at;
        }();
        if (text.compare(row_start + 59, verdict.size(), verdict) != 0) {
            return host_.fail("the verdict is not " + verdict);
        }
        const std::vector<uint8_t> vram = emu::machine().vram_dump();
        for (int y = 1; y <= game.board_size; ++y) {
            for (int x = 1; x <= game.board_size; ++x) {
                const int16_t v =
                    game.board[reversi::square_index(static_cast<int16_t>(x), static_cast<int16_t>(y))];
                const int picture = v == reversi::blocked ? picture_blocked : v;
                if (soak::board_picture_at(vram, x, y) != picture) {
                    return host_.fail("square " + std::to_string(x) + "," + std::to_string(y) +
                                      " does not show what it holds");
                }
            }
        }
    }

    soak::SoakHost& host_;
    const int move_limit_;
    bool first_read_ = true;
    bool ended_ = false;
    int moves_in_game_ = 0;
    std::vector<int16_t> start_;
    std::vector<int16_t> before_;
    int16_t side_before_ = 0;
    int16_t pass_count_before_ = 0;
    uint64_t moves_ = 0;
    uint64_t passes_ = 0;
    uint64_t verdicts_ = 0;
    uint64_t cut_short_ = 0;
};

// The long form plays every setting; the short form three per board size,
// chosen so that the sixteen sizes between them play every pattern, IQ
// level and play-to-lose setting.
std::vector<Setting> settings_for(int size, bool long_form)
{
    std::vector<Setting> settings;
    if (long_form) {
        for (int16_t pattern = 0; pattern < 10; ++pattern) {
            for (int16_t iq = 1; iq <= reversi::max_iq_level; ++iq) {
                for (int16_t lose = 0; lose < 2; ++lose) {
                    settings.push_back({pattern, iq, lose});
                }
            }
        }
        return settings;
    }
    for (int g = 0; g < 3; ++g) {
        settings.push_back({static_cast<int16_t>((size + 3 * g) % 10),
                            static_cast<int16_t>(1 + (size + g) % 4),
                            static_cast<int16_t>((size / 2 + g) % 2)});
    }
    return settings;
}

class KeldaSoak : public ::testing::TestWithParam<int> {};

TEST_P(KeldaSoak, AutoPlayKeepsTheBoardSoundForEverySetting)
{
    const int16_t size = static_cast<int16_t>(GetParam());
    const bool long_form = soak::games_per_setting(0) > 0;
    const int games = std::max(1, soak::games_per_setting(1));
    // The short form ends a game on a large board after 40 moves: its
    // IQ-4 searches take seconds each in a sanitizer build.
    const int move_limit = long_form || size <= 12 ? 1000 : 40;

    static uint8_t sprite_buffer[5000];
    soak::fill_solid_board_pictures(sprite_buffer);
    // kelda's own settings, with the solid pictures of the soak.
    ProgramSettings settings = reversi::program_settings;
    settings.sprite_buffer = sprite_buffer;

    soak::SoakHost host;
    GameWatch watch(host, move_limit);
    host.policy = [&] { return watch.on_key_read(); };
    soak::fresh_pc(host, settings, 1);
    game = reversi::Game{};

    uint64_t played = 0;
    for (const Setting& setting : settings_for(size, long_form)) {
        for (int g = 0; g < games && !host.failed(); ++g) {
            toolkit.adapter = static_cast<int16_t>((setting.pattern + setting.iq + g) % 2);
            game.board_size = size;
            game.stride = static_cast<int16_t>(size + 2);
            game.grid_pattern = setting.pattern;
            game.iq_level = setting.iq;
            game.play_to_lose = setting.play_to_lose;
            watch.start_game();
            const emu::RunResult result = soak::run_routine([&] {
                prepare_sprite_bank(size);
                reversi::play_game();
            });
            ASSERT_EQ(result.reason, emu::EndReason::returned)
                << "pattern " << setting.pattern << ", IQ " << setting.iq << ", play to lose "
                << setting.play_to_lose << ", game " << g;
            ++played;
        }
    }
    soak::print_figures("kelda board " + std::to_string(size) + " (" + std::to_string(watch.verdicts()) +
                            " verdicts, " + std::to_string(watch.cut_short()) + " cut short, " +
                            std::to_string(watch.passes()) + " passes)",
                        played, watch.moves(), host.key_reads());
}

INSTANTIATE_TEST_SUITE_P(EveryBoardSize, KeldaSoak, ::testing::Range(4, 20), soak::board_size_name);

}  // namespace
