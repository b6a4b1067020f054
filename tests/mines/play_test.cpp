// The play loop: moves, pick-ups, falling mines, wipers and dynamite.
#include <gtest/gtest.h>

#include "mines/field.h"
#include "mines/game.h"
#include "mines/play.h"
#include "tests/mines/skarn_pc.h"
#include "toolkit/state.h"
#include "toolkit/timer.h"

using namespace mines;
using namespace skarn_test;

namespace {

constexpr int esc = 27;

// A first level with no pick-ups in the way: the character at (20, 10) on
// an empty interior, the timed fall already tested in this 16-tick block
// (the set-up ends within the first block; tests that set the clock move
// it on from there).
class PlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = SkarnHost{};
        fresh_pc(host, 1);
        new_game();
        start_level();
        fill_interior(tile_empty);
        set_tile(20, 10, tile_hero);
        host.tones.clear();
        game.fall_window = read_ticks() & 0xFFFFFFF0u;
    }

    // Plays the queued keys, then ESC; fails if the game asks for more.
    void play(const std::string& keys)
    {
        host.type(keys);
        host.keys.push_back(esc);
        emu::RunResult result = run_as_program([] { play_moves(); });
        EXPECT_EQ(result.reason, emu::EndReason::returned);
        EXPECT_TRUE(host.keys.empty());
    }

    SkarnHost host;
};

bool hero_shown_at(int16_t x, int16_t y)
{
    int16_t t = get_tile(x, y);
    return t == tile_hero || t == tile_hero_blink;
}

}  // namespace

TEST_F(PlayTest, EscEndsTheGameAtOnceAndTheScoreStands)
{
    game.score = 55;
    host.keys.push_back(esc);
    EXPECT_EQ(run_as_program([] { play_moves(); }).reason, emu::EndReason::returned);
    EXPECT_EQ(game.score, 55);
    EXPECT_EQ(toolkit.last_key, esc);
    EXPECT_TRUE(host.notes().empty());
}

TEST_F(PlayTest, MovementKeysStepInTheirDirections)
{
    struct Case {
        const char* keys;
        int16_t dx, dy;
    };
    // clang-format off
    const Case cases[] = {
        {"1", -1, 1}, {"2", 0, 1},  {"3", 1, 1},  {"4", -1, 0}, {"6", 1, 0},
        {"7", -1, -1}, {"8", 0, -1}, {"9", 1, -1}, {"O", -1, 1}, {"P", 0, 1},
        {"Q", 1, 1},  {"K", -1, 0}, {"M", 1, 0},  {"G", -1, -1}, {"H", 0, -1},
        {"I", 1, -1}, {"D", 0, 0},  {"x5", 0, 0},
    };
    // clang-format on
    game.mines_each_second = 0;
    game.wipers = 100;  // no mines fall
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        game.hero_x = 20;
        game.hero_y = 10;
        play(c.keys);
        EXPECT_EQ(game.hero_x, 20 + c.dx);
        EXPECT_EQ(game.hero_y, 10 + c.dy);
        set_tile(game.hero_x, game.hero_y, tile_empty);
    }
}

TEST_F(PlayTest, ThePollDrawsTheCharactersBlinkFrames)
{
    struct Case {
        double now;
        int16_t frame;
    };
    game.mines_each_second = 0;
    host.tick_read_cost = 0.0001;
    for (Case c : {Case{17.2, tile_hero_blink}, Case{20.2, tile_hero}, Case{25.2, tile_hero_blink},
                   Case{29.2, tile_hero}}) {
        host.now = c.now;
        host.idle(1);
        play("");
        EXPECT_EQ(get_tile(20, 10), c.frame) << c.now;
        EXPECT_EQ(tile_on_screen(20, 10).cell, c.frame) << c.now;
    }
}

TEST_F(PlayTest, DynamiteWithNoneHeldIsAMoveThatStaysInPlace)
{
    struct Case {
        int16_t wipers, mines_each_second;
        int mines_fallen;
        int16_t wipers_after;
    };
    for (Case c : {Case{0, 0, 7, 0}, Case{2, 0, 0, 1}, Case{0, 1, 0, 0}}) {
        SCOPED_TRACE(c.wipers * 10 + c.mines_each_second);
        SetUp();
        game.dynamite = 0;
        game.wipers = c.wipers;
        game.mines_each_second = c.mines_each_second;
        host.tick_read_cost = 0.0001;
        play("d");
        EXPECT_EQ(count_tiles(tile_mine), c.mines_fallen);
        EXPECT_EQ(game.wipers, c.wipers_after);
        EXPECT_EQ(game.dynamite, 0);
        EXPECT_EQ(game.hero_x, 20);
        EXPECT_EQ(game.hero_y, 10);
    }
}

TEST_F(PlayTest, DynamiteClearsTheMinesAroundTheCharacterWithoutTakingAMove)
{
    game.mines_each_second = 0;
    game.wipers = 3;
    for (int16_t x = 18; x <= 22; ++x) {
        for (int16_t y = 8; y <= 12; ++y) {
            if (x != 20 || y != 10) {
                set_tile(x, y, tile_mine);
            }
        }
    }
    set_tile(21, 10, tile_wiper);
    play("d");
    EXPECT_EQ(game.dynamite, 3);
    EXPECT_EQ(game.wipers, 3);
    EXPECT_EQ(get_tile(21, 10), tile_wiper);
    for (int16_t x = 18; x <= 22; ++x) {
        for (int16_t y = 8; y <= 12; ++y) {
            bool next_to = x >= 19 && x <= 21 && y >= 9 && y <= 11;
            if (next_to && !(y == 10 && x >= 20)) {
                EXPECT_EQ(get_tile(x, y), tile_empty) << x << "," << y;
                EXPECT_EQ(tile_on_screen(x, y).cell, tile_empty) << x << "," << y;
            } else if (!next_to) {
                EXPECT_EQ(get_tile(x, y), tile_mine) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(host.notes().size(), 1u);  // the 300 Hz bang
    EXPECT_NEAR(host.notes().front(), 1193182.0 / (1331000 / 300), 0.1);
    EXPECT_NE(text_row(1).find("Dynamite: 3"), std::string::npos);
}

TEST_F(PlayTest, WalkingIntoAWallCostsNothing)
{
    game.mines_each_second = 0;
    game.hero_x = 1;
    game.hero_y = 2;
    set_tile(20, 10, tile_empty);
    for (int wipers : {0, 2}) {
        SCOPED_TRACE(wipers);
        game.wipers = static_cast<int16_t>(wipers);
        play("47");
        EXPECT_EQ(game.hero_x, 1);
        EXPECT_EQ(game.hero_y, 2);
        EXPECT_EQ(game.wipers, wipers);
        EXPECT_EQ(count_tiles(tile_mine), 0);
        EXPECT_EQ(get_tile(0, 2), tile_wall);
        EXPECT_EQ(get_tile(0, 1), tile_wall);
    }
}

TEST_F(PlayTest, SteppingOnAMineEndsTheGameWithTheDeathAnimation)
{
    set_tile(21, 10, tile_mine);
    host.type("6");
    emu::RunResult result = run_as_program([] { play_moves(); });
    EXPECT_EQ(result.reason, emu::EndReason::returned);
    EXPECT_EQ(game.hero_x, 21);
    EXPECT_EQ(get_tile(21, 10), tile_death_b);
    EXPECT_EQ(tile_on_screen(21, 10).cell, tile_death_b);
    EXPECT_EQ(tile_on_screen(21, 10).colour, 11);
    EXPECT_EQ(get_tile(20, 10), tile_empty);
    ASSERT_EQ(host.notes().size(), 16u);
    EXPECT_LT(host.notes()[0], host.notes()[1]);  // 500 Hz, then 1000 Hz
}

TEST_F(PlayTest, PickUps)
{
    struct Case {
        int16_t tile;
        int16_t score, wipers, dynamite, hearts;
        int pitch;  // the one tone of the move
        const char* status;
    };
    // Level 3: a heart is worth 30, a wiper or dynamite 3. The wiper that
    // comes with a heart or dynamite is spent by the same move, and the
    // status line then shows what is left.
    const Case cases[] = {
        {tile_heart, 30, 0, 4, 1, 400, "Score: 30  Fall-Rate: 7  Wiper: 0  Dynamite: 4  Hi: 0"},
        {tile_wiper, 3, 4, 4, 0, 200, "Score: 3  Fall-Rate: 7  Wiper: 4  Dynamite: 4  Hi: 0"},
        {tile_dynamite, 3, 0, 5, 0, 300, "Score: 3  Fall-Rate: 7  Wiper: 0  Dynamite: 5  Hi: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        SetUp();
        game.level = 3;
        game.mines_each_second = 0;
        set_tile(21, 10, c.tile);
        set_tile(22, 11, tile_mine);
        play("6");
        EXPECT_EQ(game.score, c.score);
        EXPECT_EQ(game.wipers, c.wipers);
        EXPECT_EQ(game.dynamite, c.dynamite);
        EXPECT_EQ(game.hearts_collected, c.hearts);
        EXPECT_EQ(host.notes(), std::vector<double>{test_support::sounded_hz(c.pitch)});
        EXPECT_EQ(text_row(1), std::string(9, ' ') + c.status);
        // The move wiped instead of dropping mines; dynamite blew up the
        // mine next to its square.
        EXPECT_LE(count_tiles(tile_mine), c.tile == tile_dynamite ? 0 : 1);
        EXPECT_EQ(game.hero_x, 21);
    }
}

TEST_F(PlayTest, TheThirdHeartStartsTheNextLevelAtOnce)
{
    game.mines_each_second = 0;
    game.hearts_collected = 2;
    game.wipers = 3;
    game.dynamite = 6;
    game.score = 20;
    set_tile(21, 10, tile_heart);
    play("6");
    EXPECT_EQ(game.level, 2);
    EXPECT_EQ(game.score, 30);
    EXPECT_EQ(game.hearts_collected, 0);
    EXPECT_EQ(game.wipers, 0);
    EXPECT_EQ(game.dynamite, 6);
    EXPECT_EQ(game.fall_rate, 10);
    EXPECT_EQ(game.hero_x, 20);
    EXPECT_EQ(game.hero_y, 10);
    EXPECT_EQ(count_tiles(tile_mine), 0);
    EXPECT_EQ(count_tiles(tile_heart), 4);
    EXPECT_EQ(tile_on_screen(0, 1).colour, 10);
    EXPECT_EQ(text_row(1), "         Score: 30  Fall-Rate: 10  Wiper: 0  Dynamite: 6  Hi: 0");
}

// Kiro's new square holds what the map says until the next poll draws him
// there, and that poll draws him before its timed fall test. So the fall
// that ends a move in the each-move mode may land on his new square (he
// covers the mine), and a timed fall, in the poll after the move, never
// does: of two free squares, his old one is the only one left for it.
TEST_F(PlayTest, AMineMayFallOnTheNewSquareBeforeKiroIsDrawnThereButNoTimedFall)
{
    const struct {
        const char* mode;
        int16_t each_second;
        bool mine_on_new_square;
    } cases[] = {{"each move", 0, true}, {"each second", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        SetUp();
        game.mines_each_second = c.each_second;
        game.fall_rate = 100;  // enough to find every free square
        fill_interior(tile_wall);
        set_tile(20, 10, tile_hero);
        set_tile(21, 10, tile_empty);
        // Watched at every tick read: a mine on the square Kiro stepped to.
        bool mine_seen = false;
        host.on_clock = [&] { mine_seen = mine_seen || (game.hero_x == 21 && get_tile(21, 10) == tile_mine); };
        // The poll after the move (the second keyboard read) is the first of
        // a new 16-tick block.
        host.before_key = [&] {
            if (host.key_reads == 2) {
                host.now += 16;
            }
        };
        host.type("6");
        host.idle(1);
        play("");
        host.on_clock = nullptr;
        host.before_key = nullptr;
        EXPECT_EQ(mine_seen, c.mine_on_new_square);
        EXPECT_EQ(get_tile(20, 10), tile_mine);
        EXPECT_TRUE(hero_shown_at(21, 10));
        EXPECT_EQ(game.hero_x, 21);
    }
}

TEST_F(PlayTest, TimedFallsComeOncePerSixteenTickBlock)
{
    struct Case {
        int16_t mode, wipers;
        int mines;
    };
    // 150 polls of about a quarter tick each from tick 65: the blocks from
    // ticks 64, 80 and 96 are entered, the first at the very first poll.
    for (Case c : {Case{1, 0, 21}, Case{1, 1, 0}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.mode * 10 + c.wipers);
        SetUp();
        game.fall_window = 0xFFF0;
        game.mines_each_second = c.mode;
        game.wipers = c.wipers;
        host.now = 65;
        host.tick_read_cost = 0.125;
        host.idle(150);
        play("");
        EXPECT_EQ(count_tiles(tile_mine), c.mines);
        EXPECT_EQ(game.fall_window, 96u);
        EXPECT_EQ(game.wipers, c.wipers);
    }
}

TEST_F(PlayTest, TheFirstPollFallsAtOnceUnlessTheBlockIsTheSame)
{
    struct Case {
        uint32_t fall_window;
        double now;
        int mines;
    };
    for (Case c : {Case{0, 100.5, 7}, Case{96, 100.5, 0}, Case{0, 12.5, 0}, Case{0x10000, 12.5, 7}}) {
        SCOPED_TRACE(c.now);
        SetUp();
        game.fall_window = c.fall_window;
        host.now = c.now;
        host.tick_read_cost = 0.0001;
        host.idle(1);
        play("");
        EXPECT_EQ(count_tiles(tile_mine), c.mines);
        EXPECT_EQ(game.fall_window, static_cast<uint32_t>(c.now) & 0xFFFFFFF0u);
    }
}

TEST_F(PlayTest, ANewGameKeepsTheFallWindowOfTheGameBefore)
{
    // The earlier game's last test was in the block of ticks 96..111; a new
    // game started within that block drops nothing at its first poll, one
    // started in the next block drops a level's fall rate at once.
    struct Case {
        double now;
        int mines;
    };
    for (Case c : {Case{100.5, 0}, Case{112.5, 7}}) {
        SCOPED_TRACE(c.now);
        SetUp();
        game.fall_window = 96;
        game.mines_each_second = 1;
        host.now = c.now;
        host.tick_read_cost = 0.0001;
        host.idle(1);
        host.keys.push_back(esc);
        run_as_program([] { play_game(); });
        EXPECT_EQ(count_tiles(tile_mine), c.mines);
    }
}

TEST_F(PlayTest, EachLevelStartsWithTheFourNoteJingle)
{
    run_as_program([] { start_level(); });
    using test_support::sounded_hz;
    EXPECT_EQ(host.notes(),
              std::vector<double>({sounded_hz(500), sounded_hz(1000), sounded_hz(500), sounded_hz(750)}));
}

TEST_F(PlayTest, InTheEachSecondModeMovesDropNoMines)
{
    host.tick_read_cost = 0.0001;
    play("666");
    EXPECT_EQ(count_tiles(tile_mine), 0);
    EXPECT_EQ(game.hero_x, 23);
}

TEST_F(PlayTest, WipeMinesAttemptsHalfTheFallRateLessOne)
{
    struct Case {
        int16_t fall_rate;
        int attempts;
    };
    for (Case c : {Case{7, 2}, Case{10, 4}, Case{13, 5}, Case{16, 7}, Case{19, 8}, Case{22, 10}, Case{24, 11},
                   Case{3, 0}}) {
        fill_interior(tile_mine);
        game.fall_rate = c.fall_rate;
        wipe_mines();
        EXPECT_EQ(count_tiles(tile_mine), 38 * 17 - c.attempts) << c.fall_rate;
    }
}

TEST_F(PlayTest, DropMinesPlacesFallRateMinesWhileThereIsRoom)
{
    game.fall_rate = 22;
    drop_mines();
    EXPECT_EQ(count_tiles(tile_mine), 22);
    fill_interior(tile_wall);
    set_tile(5, 5, tile_empty);
    set_tile(6, 5, tile_empty);
    for (int i = 0; i < 20; ++i) {
        drop_mines();
    }
    EXPECT_EQ(count_tiles(tile_mine), 2);
}

namespace {

// Looks at one square of the screen at every tick edge, as a player would
// see it between the program's drawings.
struct ScreenWatcher : SkarnHost {
    int x = 0;
    int y = 0;
    double last_tick = -1;
    std::vector<int> seen;

    double elapsed_ticks() override
    {
        double t = SkarnHost::elapsed_ticks();
        if (static_cast<int>(t) != static_cast<int>(last_tick)) {
            seen.push_back(tile_on_screen(x, y).cell);
        }
        last_tick = t;
        return t;
    }
};

}  // namespace

TEST(Blast, TheMinesVisiblyFlashBeforeTheyAreGone)
{
    ScreenWatcher watcher;
    fresh_pc(watcher, 1);
    clear_field();
    game.hero_x = 10;
    game.hero_y = 10;
    set_tile(11, 11, tile_mine);
    watcher.tick_read_cost = 1.0 / 8;
    watcher.x = 11;
    watcher.y = 11;
    double start = watcher.now;
    blast();
    int changes = 0;
    for (size_t i = 1; i < watcher.seen.size(); ++i) {
        bool flash_pair = (watcher.seen[i] == tile_blast && watcher.seen[i - 1] == tile_mine) ||
                          (watcher.seen[i] == tile_mine && watcher.seen[i - 1] == tile_blast);
        changes += flash_pair ? 1 : 0;
    }
    EXPECT_GE(changes, 10);
    // Under two seconds of play time.
    EXPECT_LT(watcher.now - start, 36);
    EXPECT_EQ(get_tile(11, 11), tile_empty);
    EXPECT_EQ(tile_on_screen(11, 11).cell, tile_empty);
}
