// The key polls the games share: the play-key poll with the blinking cursor
// and auto-play, and the title poll.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fake_pc.h"
#include "toolkit/board_play.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"
#include "toolkit/state.h"
#include "toolkit/title.h"

namespace {

const char keys[] = MOVE_KEYS "ga\r";

// What the poll asked the game to draw, in order: true for the cursor.
std::vector<bool> cursor_drawn;
int16_t auto_play = 0;
uint32_t blink_phase = 0;
int16_t polled = -2;
int16_t cursor_x = 4;
int16_t cursor_y = 4;

void record_cursor(bool shown)
{
    cursor_drawn.push_back(shown);
}

struct PlayPoll : ::testing::Test {
    void SetUp() override
    {
        cursor_drawn.clear();
        auto_play = 0;
        blink_phase = 0;
        polled = -2;
    }
    // Runs one poll on a fresh PC whose tick count starts at start_ticks.
    void poll(uint32_t start_ticks = 0)
    {
        run_on_fresh_pc(
            host,
            [] {
                polled = poll_play_key(
                    {keys, record_cursor, &auto_play, &blink_phase, &cursor_x, &cursor_y, 8, 8});
            },
            start_ticks);
    }
    TestHost host;
};

TEST_F(PlayPoll, PassesOverEmptyPollsAndStrayKeysToTheFirstKeyOfTheString)
{
    host.idle(3);
    host.type("xg");
    poll();
    EXPECT_EQ(polled, 16);
    EXPECT_EQ(toolkit.last_key, 'g');
    EXPECT_TRUE(host.keys.empty());
}

// Every key of the string is taken, the first and the last among them,
// and gives its own position.
TEST_F(PlayPoll, EveryKeyOfTheStringGivesItsPosition)
{
    for (int16_t position = 0; keys[position] != 0; ++position) {
        SCOPED_TRACE(position);
        host.keys = {keys[position]};
        poll();
        EXPECT_EQ(polled, position);
        EXPECT_TRUE(host.keys.empty());
    }
}

TEST_F(PlayPoll, EscReturnsAtOnceWithoutBlinking)
{
    host.type("\x1bg");
    poll(4);
    EXPECT_EQ(polled, -1);
    EXPECT_EQ(toolkit.last_key, key_escape);
    EXPECT_TRUE(cursor_drawn.empty());
    EXPECT_EQ(host.keys.size(), 1u);
}

TEST_F(PlayPoll, UnderAutoPlayOneEmptyPollIsEnough)
{
    auto_play = 1;
    host.idle(1);
    host.type("g");
    poll();
    EXPECT_EQ(polled, -1);
    EXPECT_EQ(auto_play, 1);
    EXPECT_EQ(host.keys.size(), 1u);
}

TEST_F(PlayPoll, AnyKeyStopsAutoPlayAndTheNextKeyOfTheStringCounts)
{
    auto_play = 1;
    host.type("x8");
    poll();
    EXPECT_EQ(auto_play, 0);
    EXPECT_EQ(polled, 6);
    EXPECT_EQ(toolkit.last_key, '8');
}

TEST_F(PlayPoll, AKeyOfTheStringStopsAutoPlayAndIsTaken)
{
    auto_play = 1;
    host.type("a");
    poll();
    EXPECT_EQ(auto_play, 0);
    EXPECT_EQ(polled, 17);
}

// The cursor shows while bit 2 of the tick count is clear and hides while it
// is set; it is drawn only when the bit changes.
TEST_F(PlayPoll, TheCursorIsDrawnOnlyWhenBitTwoOfTheTickCountChanges)
{
    host.tick_read_cost = 0;
    host.type("g");
    poll(0);
    EXPECT_TRUE(cursor_drawn.empty());

    host.type("g");
    poll(4);
    EXPECT_EQ(cursor_drawn, std::vector<bool>{false});
    EXPECT_EQ(blink_phase, 4u);

    host.type("g");
    poll(8);
    EXPECT_EQ(cursor_drawn, (std::vector<bool>{false, true}));
    EXPECT_EQ(blink_phase, 0u);
}

TEST_F(PlayPoll, BlinksWhileItWaits)
{
    host.tick_read_cost = 0;
    host.idle_poll_cost = 1;
    host.idle(12);
    host.type("g");
    poll(0);
    // Ticks 0 to 12: hidden at 4, shown at 8, hidden at 12.
    EXPECT_EQ(cursor_drawn, (std::vector<bool>{false, true, false}));
}

std::vector<int16_t> title_keys_seen;
bool redraw_on_f10(int16_t key)
{
    title_keys_seen.push_back(key);
    return key == key_f10;
}

// The border is left alone: bit 4 of the tick count stays as last drawn.
bool poll_title(TestHost& host)
{
    static bool ended = false;
    title_keys_seen.clear();
    host.tick_read_cost = 0;
    host.idle_poll_cost = 0;
    run_on_fresh_pc(host, [] {
        uint32_t border_phase = 0;
        ended = poll_title_keys(border_phase, redraw_on_f10);
    });
    return ended;
}

TEST(TitlePoll, EveryKeyGoesToTheTitleAndSpaceOrEscEndsIt)
{
    for (int16_t last : {key_space, key_escape}) {
        TestHost host;
        host.idle(1);
        host.type("+");
        host.keys.push_back(last);
        EXPECT_TRUE(poll_title(host));
        EXPECT_EQ(title_keys_seen, (std::vector<int16_t>{0, '+', last}));
        EXPECT_EQ(toolkit.last_key, last);
    }
}

TEST(TitlePoll, AKeyThatRedrawsTheTitleEndsThePollFirst)
{
    TestHost host;
    host.extended(key_f10);
    host.type(" ");
    EXPECT_FALSE(poll_title(host));
    EXPECT_EQ(title_keys_seen, (std::vector<int16_t>{0, key_f10}));
    EXPECT_EQ(host.keys.size(), 1u);
}

TEST(SquareNames, ColumnLetterAndRowFromTheBottom)
{
    TestHost host;
    run_on_fresh_pc(host, [] {
        set_video_mode(3);
        put_square_name(1, 8, 8);
        put_char(' ');
        put_square_name(19, 1, 19);
        show_cursor_square(3, 4, 5, 8);
    });
    std::istringstream text(emu::machine().text_snapshot());
    std::string first, second, third;
    std::getline(text, first);
    std::getline(text, second);
    std::getline(text, third);
    EXPECT_EQ(first, "A1 S19");
    EXPECT_EQ(third, std::string(59, ' ') + "Cursor:D4");
}

}  // namespace
