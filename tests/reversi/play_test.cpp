// The end of a game, the hints and the cursor blink, called directly.
#include <gtest/gtest.h>

#include "kelda_pc.h"
#include "reversi/game.h"
#include "reversi/play.h"

namespace {

using kelda_test::KeldaPc;
using reversi::game;

class Verdict : public KeldaPc {};

TEST_F(Verdict, FollowsThePieceCountsAndPlayToLoseInvertsIt)
{
    struct Case {
        int16_t white, black, lose;
        const char* verdict;
    };
    const Case cases[] = {
        {40, 24, 0, "White wins!"}, {24, 40, 0, "Black wins!"}, {32, 32, 0, "Its a draw!"},
        {40, 24, 1, "Black wins!"}, {24, 40, 1, "White wins!"}, {32, 32, 1, "Its a draw!"},
    };
    for (const Case& c : cases) {
        new_board(8);
        game.white_count = c.white;
        game.black_count = c.black;
        game.play_to_lose = c.lose;
        host.type("x\x1b ");  // only SPACE ends the wait, ESC included among the ignored
        run([] { reversi::show_verdict(); });
        EXPECT_EQ(text_from(60, 7), c.verdict) << c.white << ":" << c.black << " lose " << c.lose;
        EXPECT_EQ(text_from(60, 8), "Hit SPACE..");
        EXPECT_TRUE(host.keys.empty());
    }
}

class Hints : public KeldaPc {};

TEST_F(Hints, LeaveTheNumberOfLegalSquaresAndTheBoardAsItWas)
{
    new_board(8);
    game.side_to_move = reversi::white;
    host.type(" ");
    int16_t count = 0;
    run([&count] { count = reversi::show_hints(); });
    EXPECT_EQ(count, 4);
    EXPECT_EQ(text_from(60, 5), "");  // the message is blanked again
    EXPECT_EQ(picture_at(5, 3), 0);   // E6's mark is gone
    EXPECT_EQ(picture_at(4, 4), reversi::white);
}

TEST_F(Hints, WithoutALegalSquareShowNothingAndWaitForNothing)
{
    new_board(4);
    kelda_test::load_board({"WB..", "....", "....", "...."});
    game.side_to_move = reversi::black;
    uint64_t version = emu::machine().screen_version();
    int16_t count = -1;
    run([&count] { count = reversi::show_hints(); });
    EXPECT_EQ(count, 0);
    EXPECT_EQ(emu::machine().screen_version(), version);
    EXPECT_EQ(host.key_reads, 0);
}

class CursorBlink : public KeldaPc {};

TEST_F(CursorBlink, ShowsTheMarkerWhileBitTwoOfTheTickCountIsClearAndTheSquareWhileItIsSet)
{
    new_board(8);
    // At every keyboard read of the key wait: the tick count the blink last
    // looked at, and what the cursor square (D5, a White piece) shows.
    uint32_t last_tick = 0;
    std::vector<std::pair<uint32_t, int>> seen;
    host.on_clock = [&last_tick, this] { last_tick = static_cast<uint32_t>(host.now); };
    host.before_key = [&last_tick, &seen] { seen.emplace_back(last_tick, KeldaPc::picture_at(4, 4)); };
    host.idle(400);
    host.keys.push_back(27);
    run([] { reversi::play_game(); });
    ASSERT_GT(seen.size(), 300u);
    ASSERT_GT(seen.back().first, 40u);  // several blinks
    // The first read comes before the first blink: the marker just drawn.
    EXPECT_EQ(seen.front().second, 4);
    int shown = 0, hidden = 0;
    for (size_t i = 1; i < seen.size(); ++i) {
        auto [tick, picture] = seen[i];
        int expected = (tick & 4) != 0 ? reversi::white : 4;
        ASSERT_EQ(picture, expected) << "read " << i << " at tick " << tick;
        (picture == 4 ? shown : hidden) += 1;
    }
    EXPECT_GT(shown, 0);
    EXPECT_GT(hidden, 0);
}

}  // namespace
