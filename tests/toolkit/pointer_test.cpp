// The pointer as the screens take it: a click for SPACE, a click on a board
// square, the held press that walks toward the pointer, and the driver's
// pointer hidden while the screen is drawn.
#include <gtest/gtest.h>

#include <vector>

#include "fake_pc.h"
#include "toolkit/board_play.h"
#include "toolkit/keyboard.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"
#include "toolkit/sprites.h"
#include "toolkit/state.h"

namespace {

emu::Machine& pc()
{
    return emu::machine();
}

void click(int x, int y, int button = emu::pointer_left)
{
    pc().pointer_moved(x, y);
    pc().pointer_pressed(button);
    pc().pointer_released(button);
}

struct Pointer : ::testing::Test {
    TestHost host;
    // Runs body on a fresh PC in mode 10h with the mouse found.
    void run(const std::function<void()>& body)
    {
        run_on_fresh_pc(host, [&] {
            detect_pointer();
            set_video_mode(0x10);
            body();
        });
    }
};

TEST_F(Pointer, AClickOfEitherButtonIsSpaceWhereOtherKeysAreDropped)
{
    for (int button : {emu::pointer_left, emu::pointer_right}) {
        std::vector<int16_t> read;
        host = TestHost{};
        host.type("x");
        host.idle(2);
        host.type("y");
        host.before_key = [&] {
            if (host.key_reads == 3) {
                click(300, 100, button);
            }
        };
        run([&] {
            for (int i = 0; i < 4; ++i) {
                read.push_back(read_key_or_click());
            }
        });
        EXPECT_EQ(read, (std::vector<int16_t>{'x', 0, key_space, 'y'})) << "button " << button;
    }
}

TEST_F(Pointer, WithoutADriverAClickIsNothing)
{
    host.out_of_keys_stop = 7;
    host.idle(2);
    host.before_key = [] { click(10, 10); };
    emu::RunResult result = run_on_fresh_pc(host, [] {
        pc().set_mouse_installed(false);
        detect_pointer();
        wait_for_space();
    });
    EXPECT_EQ(toolkit.pointer_present, 0);
    EXPECT_EQ(result.code, 7) << "the wait went on until the keys ran out";
}

TEST_F(Pointer, ThePointerShowsWhileTheScreenWaitsAndHidesBeforeItIsDrawn)
{
    std::vector<bool> shown;
    host.idle(2);
    run([&] {
        shown.push_back(pc().mouse_cursor_shown());
        read_player_key();
        shown.push_back(pc().mouse_cursor_shown());
        put_char('a');
        shown.push_back(pc().mouse_cursor_shown());
        read_player_key();
        const uint8_t picture[4] = {0xFF, 0xFF, 0xFF, 0xFF};
        draw_block(0, 0, 1, 1, picture);
        shown.push_back(pc().mouse_cursor_shown());
        read_key();
        shown.push_back(pc().mouse_cursor_shown());
    });
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, false, false}));
}

TEST_F(Pointer, TheModesWholeScreenIsInReachAfterAModeSet)
{
    int16_t x = 0, y = 0;
    run([&] {
        set_video_mode(3);
        set_video_mode(0x10);
        click(639, 349);
        take_presses(pointer_left, x, y);
    });
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 349);
}

// A board of 6-byte by 38-row squares from byte column 1, pixel row 2, as
// the board games draw 8 x 8 on EGA.
struct SquareCase {
    int x, y;
    bool on_board;
    int16_t square_x, square_y;
};

TEST_F(Pointer, AClickFindsTheSquareUnderItAndNothingBesideTheBoard)
{
    const SquareCase cases[] = {
        {8, 2, true, 1, 1},    // the first pixel of the first square
        {55, 39, true, 1, 1},  // its last
        {56, 40, true, 2, 2},  // the next square's first
        {8 + 7 * 48, 2 + 7 * 38, true, 8, 8},
        {8 + 8 * 48 - 1, 2 + 8 * 38 - 1, true, 8, 8},
        {7, 100, false, 0, 0},           // left of the board
        {100, 1, false, 0, 0},           // above it
        {8 + 8 * 48, 100, false, 0, 0},  // right of it: the panel
        {100, 2 + 8 * 38, false, 0, 0},  // below it
    };
    for (const SquareCase& c : cases) {
        bool found = false;
        int16_t sx = 0, sy = 0;
        run([&] {
            toolkit.adapter = 1;
            prepare_sprite_bank(8);
            click(c.x, c.y);
            found = take_square_click(8, 8, sx, sy);
        });
        EXPECT_EQ(found, c.on_board) << c.x << ", " << c.y;
        if (c.on_board) {
            EXPECT_EQ(sx, c.square_x) << c.x << ", " << c.y;
            EXPECT_EQ(sy, c.square_y) << c.x << ", " << c.y;
        }
    }
}

TEST_F(Pointer, TheSecondButtonPicksNoSquareAndIsNotLeftForLater)
{
    bool first = true, second = true;
    int16_t right_left = -1;
    run([&] {
        toolkit.adapter = 1;
        prepare_sprite_bank(8);
        click(100, 100, emu::pointer_right);
        int16_t sx, sy;
        first = take_square_click(8, 8, sx, sy);
        second = take_square_click(8, 8, sx, sy);
        right_left = take_presses(pointer_right, sx, sy);
    });
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(right_left, 0);
}

// The play poll: the cursor as drawn, and where it stands.
std::vector<bool> cursor_drawn;
int16_t cursor_x = 4;
int16_t cursor_y = 4;
int16_t auto_play = 0;
uint32_t blink_phase = 0;

TEST_F(Pointer, AClickOnASquareTakesTheCursorThereAsEnterAndStopsAutoPlay)
{
    const char keys[] = MOVE_KEYS "ga\r";
    cursor_drawn.clear();
    cursor_x = 4;
    cursor_y = 4;
    auto_play = 1;
    blink_phase = 0;
    int16_t polled = -2;
    host.tick_read_cost = 0;
    host.before_key = [] { click(8 + 6 * 48 + 3, 2 + 1 * 38 + 3); };
    run([&] {
        toolkit.adapter = 1;
        prepare_sprite_bank(8);
        polled = poll_play_key({keys, [](bool shown) { cursor_drawn.push_back(shown); }, &auto_play,
                                &blink_phase, &cursor_x, &cursor_y, 8, 8});
    });
    EXPECT_EQ(polled, 18);
    EXPECT_EQ(toolkit.last_key, key_enter);
    EXPECT_EQ(cursor_x, 7);
    EXPECT_EQ(cursor_y, 2);
    EXPECT_EQ(auto_play, 0);
    EXPECT_EQ(cursor_drawn, std::vector<bool>{false}) << "the old square drawn as it is";
}

// Kiro's square in skarn's field: 16 x 10 pixels.
constexpr PointerArea hero{320, 98, 16, 10};

struct BearingCase {
    int x, y;
    int16_t direction;  // 0..7 as keypad 1 2 3 4 6 7 8 9, -1 none
};

TEST_F(Pointer, APressStepsTowardTheNearestOfEightBearingsOnTheScreenAsShown)
{
    // From the middle (328, 103) on a 640 x 200 screen at 4:3, a pixel is
    // 2.4 times as tall as wide.
    const BearingCase cases[] = {
        {328, 150, 1},  // straight down: keypad 2
        {328, 20, 6},   // up: 8
        {600, 103, 4},  // right: 6
        {20, 103, 3},   // left: 4
        {428, 145, 2},  // 100 right, 42 down: 45 degrees as shown, keypad 3
        {228, 145, 0},  // keypad 1
        {228, 61, 5},   // keypad 7
        {428, 61, 7},   // keypad 9
        // tan 22.5 degrees is 0.4142: 100 columns right, up to 41.42 rows
        // as shown (17 pixel rows) stay along the row.
        {428, 120, 4},
        {428, 121, 2},
        // 42 rows up (100.8 as shown), up to 41 columns stay upright.
        {369, 61, 6},
        {370, 61, 7},
        {345, 0, 6},
        {336, 103, 4},   // just right of Kiro
        {321, 103, -1},  // on Kiro
        {335, 98, -1},
    };
    for (const BearingCase& c : cases) {
        int16_t step = -2;
        run([&] {
            set_video_mode(0x0E);
            click(c.x, c.y);
            step = take_held_step(hero);
        });
        EXPECT_EQ(step, c.direction) << c.x << ", " << c.y;
    }
}

// Steps of a press held from tick 0 for `ticks`, polled at every tick; the
// list holds the tick of each step.
std::vector<int> held_steps(TestHost& host, int ticks, bool release_at_once)
{
    std::vector<int> steps;
    host.tick_read_cost = 0;
    host.idle_poll_cost = 0;
    run_on_fresh_pc(host, [&] {
        detect_pointer();
        set_video_mode(0x0E);
        pc().pointer_moved(600, 103);
        pc().pointer_pressed(emu::pointer_left);
        if (release_at_once) {
            pc().pointer_released(emu::pointer_left);
        }
        for (int tick = 0; tick <= ticks; ++tick) {
            host.now = tick;
            if (take_held_step(hero) >= 0) {
                steps.push_back(tick);
            }
        }
    });
    return steps;
}

TEST_F(Pointer, AHeldPressRepeatsAsAHeldKeyAndATapStepsOnce)
{
    EXPECT_EQ(held_steps(host, 20, false), (std::vector<int>{0, 9, 10, 12, 14, 15, 17, 19, 20}));
    TestHost tap_host;
    EXPECT_EQ(held_steps(tap_host, 20, true), std::vector<int>{0});
}

TEST_F(Pointer, AHoldEndsWithTheReleaseAndAClickForSpaceEndsItToo)
{
    std::vector<int16_t> steps;
    host.tick_read_cost = 0;
    host.idle(1);
    run([&] {
        set_video_mode(0x0E);
        pc().pointer_moved(600, 103);
        pc().pointer_pressed(emu::pointer_left);
        steps.push_back(take_held_step(hero));
        host.now = 9;
        pc().pointer_released(emu::pointer_left);
        steps.push_back(take_held_step(hero));
        pc().pointer_pressed(emu::pointer_left);
        read_key_or_click();
        host.now = 30;
        steps.push_back(take_held_step(hero));
    });
    EXPECT_EQ(steps, (std::vector<int16_t>{4, -1, -1}));
}

}  // namespace
