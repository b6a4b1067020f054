// The computer's move choice, its stone with blink and beep, the drawn
// board and the win display.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "crowded_board.h"
#include "fiverow/computer.h"
#include "fiverow/display.h"
#include "fiverow/game.h"
#include "lorim_pc.h"
#include "toolkit/screen.h"

using namespace fiverow;
using namespace lorim_test;

namespace {

// Serves both as a board position and, in the line tables further down, as a direction step.
// Equality is what lets EXPECT_EQ and std::find compare points.
struct Point {
    int x, y;
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

std::ostream& operator<<(std::ostream& out, const Point& p)
{
    return out << "(" << p.x << ", " << p.y << ")";
}

// Columns become letters from 'A' (64 + 1) with none skipped, and rows are counted from the bottom
// while y grows downwards. With row_count 19, (3, 1) is "C19" and (3, 19) is "C1".
std::string name_of(int x, int y)
{
    return std::string(1, static_cast<char>(64 + x)) + std::to_string(game.row_count + 1 - y);
}

// An independent copy of the shared generator.
struct Generator {
    uint32_t state;
    int next()
    {
        // The unsigned state wraps modulo 2^32, which the sequence relies on. From state 1 the new
        // state is 22695478, and bits 16 to 30 of it give 346.
        state = state * 22695477u + 1u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
};

// Draws of the generator that lead from one state to another, or -1.
int draws_between(uint32_t from, uint32_t to)
{
    // The comparison comes before the step, so equal states count as 0 draws. The generator runs
    // through all 2^32 states before repeating, so the first match within the limit is the only
    // one and the count is unambiguous.
    Generator g{from};
    for (int n = 0; n <= 100000; ++n) {
        if (g.state == to) {
            return n;
        }
        g.next();
    }
    return -1;
}

int16_t worth(int x, int y)
{
    return point_worth(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

// The same range model_worth rewards when n is 19: above 5 and below 14 on both axes, 8 by 8
// points.
bool centre_of_19(int x, int y)
{
    return x >= 6 && x <= 13 && y >= 6 && y <= 13;
}

bool corner(int x, int y, int n)
{
    return (x == 1 || x == n) && (y == 1 || y == n);
}

bool edge(int x, int y, int n)
{
    return x == 1 || y == 1 || x == n || y == n;
}

// The value of an empty point for side_to_move as described, worked out
// here without the program's evaluator: the line scores of both colours,
// the other colour's halved (an eighth in the lose variant, rounding down),
// and the centre bonus.
int model_line_scores(int x, int y, int colour)
{
    // Indexed by closed ends (0 to 2), then by run length. Column 0 is a filler, because a run
    // includes the point itself and so starts at 1.
    static const int win[3][6] = {{0, 1, 15, 60, 400, 1000}, {0, 0, 3, 6, 30, 1000}, {0, -1, 0, 0, 0, 1000}};
    // Runs are cut to 4 in this variant, so column 5 is not reached; it keeps both tables the same
    // shape for the shared lookup.
    static const int lose[3][6] = {
        {0, 10, 60, 400, 1000, 1000}, {0, 0, 6, 30, 1000, 1000}, {0, -1, 0, 0, 1000, 1000}};
    const int target = game.lose_variant ? 4 : 5;
    const Point lines[4] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    int sum = 0;
    for (const Point& d : lines) {
        // The point is counted as if the colour already stood there, although it is still empty on
        // the board.
        int run = 1, closed = 0;
        for (int side : {1, -1}) {
            // The walk stops at the first point that is not of this colour. The blocked frame is
            // such a point, so the index cannot run off the padded board.
            for (int k = 1; k <= 4; ++k) {
                int v = point_value(board_index(static_cast<int16_t>(x + side * k * d.x),
                                                static_cast<int16_t>(y + side * k * d.y)));
                if (v == colour) {
                    ++run;
                    continue;
                }
                // Another colour, a grid point and the frame all close an end; an empty point
                // leaves it open. An end where four own stones were passed is not counted as
                // closed, which is harmless since such a run scores 1000 in every row.
                closed += v != 0 ? 1 : 0;
                break;
            }
        }
        // Longer runs score like the target: four stones on each side give a run of 9, looked up
        // as 5, or as 4 in the lose variant.
        sum += (game.lose_variant ? lose : win)[closed][std::min(run, target)];
    }
    return game.lose_variant ? -sum : sum;
}

int model_worth(int x, int y)
{
    int own = model_line_scores(x, y, game.side_to_move);
    int other = model_line_scores(x, y, opponent(game.side_to_move));
    // std::floor matters for negative scores, where integer division would round towards zero. An
    // empty edge point in the lose variant has -10 for each colour: -10 / 8 floors to -2, for a
    // total of -12, where truncation would give -11.
    int value = own + static_cast<int>(std::floor(other / (game.lose_variant ? 8.0 : 2.0)));
    int n = game.board_size;
    // The bonus is added after the variant's negation, so it raises the value in both variants:
    // -40 - 5 + 1 = -44 for a centre point of the empty lose board.
    return value + (x > 5 && x < n - 5 && y > 5 && y < n - 5 ? 1 : 0);
}

// The choice as described: a better point always wins, an equal one when a
// fresh random number is 0 modulo 4, and no number is drawn otherwise.
struct ModelChoice {
    // Stays (0, 0) when the board has no empty point.
    Point best{0, 0};
    // Below any value model_worth can give (the lowest line sums are in the thousands), so the
    // first empty point is taken as better and draws no number.
    int value = -32000;
    int draws = 0;
};

ModelChoice model_choose(uint32_t random_state)
{
    Generator g{random_state};
    ModelChoice m;
    // The scan order is part of the model: it decides which points meet as ties and which random
    // number each tie gets. Swapping the loops would change the choice.
    for (int y = 1; y <= game.row_count; ++y) {
        for (int x = 1; x <= game.board_size; ++x) {
            if (point_value(board_index(static_cast<int16_t>(x), static_cast<int16_t>(y))) != 0) {
                continue;
            }
            int v = model_worth(x, y);
            bool take = v > m.value;
            if (v == m.value) {
                ++m.draws;
                // The number is used up whether or not the point is taken, so later ties see the
                // next one. On average one tie in four replaces the best point.
                take = g.next() % 4 == 0;
            }
            if (take) {
                m.best = {x, y};
                m.value = v;
            }
        }
    }
    return m;
}

// Fixture that records what the watched points show while the program runs. Tests looping over
// cases call SetUp() again for each case, which also empties the recording.
class ComputerMove : public LorimPc {
protected:
    void SetUp() override
    {
        LorimPc::SetUp();
        watched.clear();
        seen.clear();
    }
    // Draws the board, then records the pictures on the points each time
    // they change while the program reads the clock (its waits and tones).
    void watch(std::vector<Point> points)
    {
        // Drawing comes before the hook is installed, so the recording starts from a complete
        // board. Stones therefore have to be set before watch() is called.
        run([] { draw_board(); });
        watched = std::move(points);
        host.on_clock = [this] {
            std::vector<int> now;
            for (const Point& p : watched) {
                now.push_back(picture_at(p.x, p.y));
            }
            // Storing changes only makes each entry differ from the one before, so the length of a
            // wait does not affect the record. A picture drawn after the last clock read is not
            // recorded; tests check it with picture_at.
            if (seen.empty() || seen.back() != now) {
                seen.push_back(now);
            }
        };
    }
    // As repeated pictures are merged in seen, this counts separate appearances, such as the
    // number of times a line blinked off.
    int times_seen(const std::vector<int>& pictures) const
    {
        int n = 0;
        for (const auto& s : seen) {
            n += s == pictures;
        }
        return n;
    }

    // The order given here fixes the position of each point inside every entry of seen.
    std::vector<Point> watched;
    // One entry per change, holding the picture number of each watched point: 0 for an empty
    // point, 1 for a white stone, 2 for a black one.
    std::vector<std::vector<int>> seen;
};

}  // namespace

TEST_F(ComputerMove, EmptyBoardValuesFollowTheCentreBonusAndEdges)
{
    // Own line score plus the reduced score of the other colour, then the bonus. Win variant:
    // inner 4 + 2 = 6, centre 7, side 1 + 0 = 1, corner -1 - 1 = -2. Lose variant: inner -40 - 5 =
    // -45, centre -44, side -10 - 2 = -12, corner 1 + 0 = 1.
    struct Case {
        int16_t lose;
        int centre, inner, side, corner_value;
    } cases[] = {{0, 7, 6, 1, -2}, {1, -44, -45, -12, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lose);
        new_board(19, 0, c.lose);
        std::map<int, int> count;
        for (int y = 1; y <= 19; ++y) {
            for (int x = 1; x <= 19; ++x) {
                // Corners are tested first because edge() is true for them as well.
                int expected = corner(x, y, 19)     ? c.corner_value
                               : edge(x, y, 19)     ? c.side
                               : centre_of_19(x, y) ? c.centre
                                                    : c.inner;
                ASSERT_EQ(worth(x, y), expected) << x << "," << y;
                ++count[expected];
            }
        }
        // The four counts cover all 361 points: 8 * 8 centre points, 17 * 17 - 64 = 225 other
        // inner ones, 4 * 17 = 68 on the sides and 4 corners.
        EXPECT_EQ(count[c.centre], 64);
        EXPECT_EQ(count[c.inner], 225);
        EXPECT_EQ(count[c.side], 68);
        EXPECT_EQ(count[c.corner_value], 4);
        // Valuing a point takes both colours into account, so the side to move must come out as it
        // went in.
        EXPECT_EQ(game.side_to_move, colour_white);
    }
}

TEST_F(ComputerMove, CentreBonusNeedsMoreThanFivePointsToEveryEdge)
{
    // The bonus range holds size - 11 points on each axis: 8 for 19, 2 for 13, 1 for 12 and none
    // from 11 down. The expected numbers are the squares.
    struct Case {
        int16_t size;
        int centre_points;
    } cases[] = {{19, 64}, {13, 4}, {12, 1}, {11, 0}, {7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        new_board(c.size);
        // Without stones an inner point is worth 4 + 2, so the bonus shows as 7.
        int centre = 0;
        for (int y = 1; y <= c.size; ++y) {
            for (int x = 1; x <= c.size; ++x) {
                centre += worth(x, y) == 7;
            }
        }
        EXPECT_EQ(centre, c.centre_points);
    }
    new_board(12);
    EXPECT_EQ(worth(6, 6), 7);  // the one point of the 12 board
}

TEST_F(ComputerMove, TiesAreBrokenByTheSharedGeneratorAndOnlyTies)
{
    const uint32_t starts[] = {1u, 0x2468ACE1u, 987654321u};
    for (bool crowded : {false, true}) {
        for (int16_t lose : {int16_t{0}, int16_t{1}}) {
            for (uint32_t start : starts) {
                SCOPED_TRACE(testing::Message()
                             << (crowded ? "crowded" : "empty") << " lose " << lose << " from " << start);
                new_board(19, 0, lose);
                if (crowded) {
                    crowd_board();
                }
                ModelChoice expected = model_choose(start);
                // Program and model must start from the same state, or their tie-breaks would part
                // at the first equal point.
                toolkit.random_state = start;
                run([] { choose_move(); });
                EXPECT_EQ(Point({game.best_x, game.best_y}), expected.best);
                EXPECT_EQ(game.best_value, expected.value);
                // Comparing the number of draws catches a number drawn where there was no tie,
                // even if the same point happens to be chosen.
                EXPECT_EQ(draws_between(start, toolkit.random_state), expected.draws);
                EXPECT_EQ(game.side_to_move, colour_white);
            }
        }
    }
}

TEST_F(ComputerMove, FirstStoneOnEmpty19GoesToACentrePointWithNothingShown)
{
    new_board(19);
    run([] { choose_move(); });
    // The 64 centre points tie at 7 and everything else is worth less, so the generator picks
    // among them and the test cannot name one point.
    EXPECT_TRUE(centre_of_19(game.best_x, game.best_y)) << Point({game.best_x, game.best_y});
    EXPECT_EQ(game.best_value, 7);
    EXPECT_EQ(text_from(60, 5), "") << "no candidate above 10 on an empty board";
}

TEST_F(ComputerMove, LoseVariantOpensInACorner)
{
    new_board(19, 0, 1);
    run([] { choose_move(); });
    // An empty corner is worth 1, while sides are worth -12 and inner points -44 or -45, so only
    // the four corners compete.
    EXPECT_TRUE(corner(game.best_x, game.best_y, 19)) << Point({game.best_x, game.best_y});
    EXPECT_EQ(game.best_value, 1);
}

TEST_F(ComputerMove, MoveLineShowsTheLastStrongCandidateOverALongerEntry)
{
    new_board(19);
    crowd_board();
    Point last{0, 0};
    int last_value = 0;
    for (int y = 1; y <= 19; ++y) {
        for (int x = 1; x <= 19; ++x) {
            // Keeps the last candidate above 10 in scan order, not the best one, because each
            // strong candidate overwrites the move line during the search.
            if (value_at(x, y) == 0 && model_worth(x, y) > 10) {
                last = {x, y};
                last_value = model_worth(x, y);
            }
        }
    }
    ASSERT_NE(last.x, 0);
    std::string entry = name_of(last.x, last.y) + " = " + std::to_string(last_value);
    // The move line wipes three characters past its own text. The entry must therefore have at
    // least 7 characters for the 10 of the old text to disappear completely.
    ASSERT_GE(entry.size() + 3, std::string("Q12 = 1000").size());
    run([] {
        goto_text(60, 5);
        put_text("Q12 = 1000");
        choose_move();
    });
    EXPECT_EQ(text_from(60, 5), entry);
}

TEST_F(ComputerMove, PlaysItsStoneWithTwoBlinksAndBeepsThenShowsTheMove)
{
    new_board(19);
    // A trial run finds the point in advance, because watch() has to know it before the stone is
    // played.
    run([] { choose_move(); });
    Point best{game.best_x, game.best_y};
    int16_t value = game.best_value;
    new_board(19);  // the same generator state gives the same choice again
    toolkit.random_state = 1;
    watch({best});
    run([] {
        goto_text(60, 5);
        put_text("S19 = 100");  // three characters longer: the move line wipes them
        computer_move();
    });
    // An assertion that stops the test, since the recording below is meaningless if a different
    // point was played.
    ASSERT_EQ(Point({game.best_x, game.best_y}), best);
    EXPECT_EQ(value_at(best.x, best.y), colour_white);
    EXPECT_EQ(Point({game.cursor_x, game.cursor_y}), best);
    EXPECT_EQ(game.side_to_move, colour_white) << "the caller hands the turn over";
    EXPECT_EQ(game.line_made, 0);
    EXPECT_EQ(host.notes(), std::vector<double>({sounded_hz(300), sounded_hz(300)}));
    // The stone is already drawn at the first clock read, and its final drawing follows the last
    // one. The record therefore ends on 0, and the next check covers the stone that stays.
    EXPECT_EQ(seen, std::vector<std::vector<int>>({{1}, {0}, {1}, {0}})) << "two blinks to the empty point";
    EXPECT_EQ(picture_at(best.x, best.y), 1);
    // The first stone is worth 7, too little to be shown as a candidate during the search, so this
    // text comes from playing the move.
    EXPECT_EQ(text_from(60, 5), name_of(best.x, best.y) + " = " + std::to_string(value));
}

TEST_F(ComputerMove, AutoPlayBlinksSilently)
{
    new_board(19);
    game.auto_play = 1;
    run([] { choose_move(); });
    Point best{game.best_x, game.best_y};
    new_board(19);
    // Needed again because building a board switches auto_play off.
    game.auto_play = 1;
    toolkit.random_state = 1;
    watch({best});
    run([] { computer_move(); });
    EXPECT_TRUE(host.notes().empty());
    EXPECT_EQ(times_seen({0}), 2);
}

TEST_F(ComputerMove, FullBoardIsReportedDrawnAndNothingChanges)
{
    new_board(7);
    for (int y = 1; y <= 7; ++y) {
        for (int x = 1; x <= 7; ++x) {
            // Alternates colours 1 and 2, starting with 1 at (1, 1), so that no point is left
            // empty.
            set_point(x, y, static_cast<int16_t>(1 + (x + y) % 2));
        }
    }
    Game before = game;
    game.side_to_move = colour_black;
    // A marker value: evaluating a point sets line_made to 0, 4 or 5, so a 3 that survives shows
    // it was left alone.
    game.line_made = 3;
    // The second pass checks that reporting the draw leaves a state from which the same call gives
    // the same result.
    for (int again = 0; again < 2; ++again) {
        run([] { computer_move(); });
        EXPECT_EQ(text_from(60, 7), "Drawn ! Hit ESC..");
        // Coordinates start at 1 inside the frame, so (0, 0) stands for "no move".
        EXPECT_EQ(game.best_x, 0);
        EXPECT_EQ(game.best_y, 0);
        EXPECT_EQ(game.side_to_move, colour_black);
        EXPECT_EQ(game.line_made, 3);
        EXPECT_EQ(0, std::memcmp(before.board, game.board, sizeof game.board));
        EXPECT_TRUE(host.notes().empty());
    }
}

TEST_F(ComputerMove, WinningStoneGetsTwoJinglesAndTheBlinkingLine)
{
    new_board(19);
    for (int x : {10, 11, 12, 13}) {
        set_point(x, 10, colour_white);
    }
    // The key is queued before the run because the win display keeps blinking until it reads
    // SPACE.
    host.type(" ");
    run([] { computer_move(); });
    EXPECT_EQ(game.line_made, 5);
    EXPECT_EQ(game.best_y, 10);
    // Both ends complete the five. By model_worth the left one is worth 1003 + 1 + 1 = 1005 with
    // the centre bonus and the right one 1004, as x = 14 lies outside the centre.
    EXPECT_TRUE(game.best_x == 9 || game.best_x == 14) << game.best_x;
    double low = sounded_hz(500), high = sounded_hz(1000), last = sounded_hz(750);
    EXPECT_EQ(host.notes(),
              std::vector<double>({sounded_hz(300), sounded_hz(300), low, high, last, low, high, last}));
    EXPECT_EQ(text_from(60, 7), "White wins!");
    EXPECT_EQ(text_from(60, 8), "Hit SPACE..");
    EXPECT_EQ(toolkit.last_key, 32);
}

TEST_F(ComputerMove, OnlyTheFirstFiveOfARunOfSixBlink)
{
    new_board(19);
    for (int x = 3; x <= 8; ++x) {
        set_point(x, 10, colour_white);
    }
    watch({{3, 10}, {4, 10}, {5, 10}, {6, 10}, {7, 10}, {8, 10}});
    host.type(" ");
    // The point passed lies inside the run, so the display has to find the end at x = 3 itself.
    run([] { show_win(5, 10); });
    EXPECT_EQ(times_seen({0, 0, 0, 0, 0, 1}), 1);
    for (const auto& s : seen) {
        EXPECT_EQ(s[5], 1) << "the sixth stone never blinks";
    }
    EXPECT_EQ(seen.back(), std::vector<int>({1, 1, 1, 1, 1, 1}));
}

TEST_F(ComputerMove, ALongerRunBlinksItsFirstStonesFromItsUpperOrLeftEndInEveryDirection)
{
    // Runs of seven through the centre of a 19 board (six in the lose
    // variant), the stone placed inside them, and the points that blink:
    // the left end of a row, the upper right end of a rising diagonal, the
    // top of a column, the upper left end of a falling diagonal.
    struct Case {
        int16_t lose;
        std::vector<Point> run;
        std::vector<Point> blinking;
    };
    const Case cases[] = {
        {0,
         {{7, 10}, {8, 10}, {9, 10}, {10, 10}, {11, 10}, {12, 10}, {13, 10}},
         {{7, 10}, {8, 10}, {9, 10}, {10, 10}, {11, 10}}},
        {0,
         {{7, 13}, {8, 12}, {9, 11}, {10, 10}, {11, 9}, {12, 8}, {13, 7}},
         {{13, 7}, {12, 8}, {11, 9}, {10, 10}, {9, 11}}},
        {0,
         {{10, 7}, {10, 8}, {10, 9}, {10, 10}, {10, 11}, {10, 12}, {10, 13}},
         {{10, 7}, {10, 8}, {10, 9}, {10, 10}, {10, 11}}},
        {0,
         {{7, 7}, {8, 8}, {9, 9}, {10, 10}, {11, 11}, {12, 12}, {13, 13}},
         {{7, 7}, {8, 8}, {9, 9}, {10, 10}, {11, 11}}},
        {1, {{8, 12}, {9, 11}, {10, 10}, {11, 9}, {12, 8}, {13, 7}}, {{13, 7}, {12, 8}, {11, 9}, {10, 10}}},
        {1,
         {{10, 8}, {10, 9}, {10, 10}, {10, 11}, {10, 12}, {10, 13}},
         {{10, 8}, {10, 9}, {10, 10}, {10, 11}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "run from " << c.run.front() << " to " << c.run.back() << " lose " << c.lose);
        // Gives each case a fresh machine and an empty recording; otherwise the counts below would
        // include earlier cases.
        SetUp();
        new_board(19, 0, c.lose);
        for (const Point& p : c.run) {
            set_point(p.x, p.y, colour_white);
        }
        game.side_to_move = colour_white;
        std::vector<int> off;
        for (const Point& p : c.run) {
            // Builds the one entry expected while the line is off, in the order of the run. For
            // the row from 7 to 13 it is 0, 0, 0, 0, 0, 1, 1.
            bool blinks = std::find(c.blinking.begin(), c.blinking.end(), p) != c.blinking.end();
            off.push_back(blinks ? 0 : 1);
        }
        watch(c.run);
        host.type(" ");
        run([] { show_win(10, 10); });
        EXPECT_EQ(times_seen(off), 1);
        EXPECT_EQ(seen.size(), 3u) << "drawn, blinked off, drawn again";
        EXPECT_EQ(seen.back(), std::vector<int>(c.run.size(), 1));
    }
}

TEST_F(ComputerMove, TheWinningLineIsOffForEightTicksAndOnForEight)
{
    new_board(19);
    for (int x = 1; x <= 5; ++x) {
        set_point(x, 1, colour_black);
    }
    game.side_to_move = colour_black;
    // The tick count at every change of the first stone's picture.
    std::vector<std::pair<uint32_t, int>> changes;
    run([] { draw_board(); });
    // Installed after the drawing and used instead of watch(), because this test needs the tick of
    // each change as well as the picture.
    host.on_clock = [&changes, this] {
        int p = picture_at(1, 1);
        if (changes.empty() || changes.back().second != p) {
            changes.emplace_back(static_cast<uint32_t>(host.now), p);
        }
    };
    host.idle(3);  // three cycles with no key, then SPACE
    host.type(" ");
    run([] { show_win(3, 1); });
    // The three cycles without a key and the one ended by SPACE give 1 + 4 * 2 entries.
    ASSERT_EQ(changes.size(), 9u);  // drawn, then four times off and on
    // Starts at 2 because entry 0 marks the first clock read, not a change of picture, so the gap
    // after it is no measured phase.
    for (size_t i = 2; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].first - changes[i - 1].first, 8u) << "change " << i;
        EXPECT_EQ(changes[i].second, i % 2 == 1 ? 0 : 2) << "change " << i;
    }
}

TEST_F(ComputerMove, WinnerIsNamedByColourAndVariant)
{
    struct Case {
        int16_t lose;
        int16_t colour;
        const char* verdict;
    } cases[] = {
        {0, colour_white, "White wins!"},
        {0, colour_black, "Black wins!"},
        {1, colour_white, "Black wins!"},
        {1, colour_black, "White wins!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verdict);
        SetUp();
        new_board(12, 0, c.lose);
        // The line covers y = 3 to 7, or 3 to 6 in the lose variant, so (7, 4) lies on it either
        // way.
        for (int y = 3; y < 3 + line_target(); ++y) {
            set_point(7, y, c.colour);  // a vertical line
        }
        // The display takes the side to move as the colour that completed the line; in the lose
        // variant the verdict names its opponent.
        game.side_to_move = c.colour;
        host.type(" ");
        run([] { show_win(7, 4); });
        EXPECT_EQ(text_from(60, 7), c.verdict);
    }
}

TEST_F(ComputerMove, FirstOfTwoCompletedLinesBlinks)
{
    // Line order: horizontal, rising diagonal, vertical, falling diagonal.
    const Point first_side[4] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (int a = 0; a < 4; ++a) {
        // Starting at a + 1 visits each of the six pairs once, with the line expected to blink
        // always first.
        for (int b = a + 1; b < 4; ++b) {
            SCOPED_TRACE(testing::Message() << "lines " << a << " and " << b);
            SetUp();
            new_board(19);
            std::vector<Point> line_a, line_b;
            for (int k = 1; k <= 4; ++k) {
                // Two stones on each side of the centre, so the run starts at
                // the -step end two points away.
                int at = k <= 2 ? k : 2 - k;
                line_a.push_back({10 + at * first_side[a].x, 10 + at * first_side[a].y});
                line_b.push_back({10 + at * first_side[b].x, 10 + at * first_side[b].y});
            }
            for (const Point& p : line_a) {
                set_point(p.x, p.y, colour_white);
            }
            for (const Point& p : line_b) {
                set_point(p.x, p.y, colour_white);
            }
            // The shared stone completes both fives. It is not among the watched points, so each
            // half of an entry belongs to one line alone.
            set_point(10, 10, colour_white);
            std::vector<Point> both = line_a;
            both.insert(both.end(), line_b.begin(), line_b.end());
            watch(both);
            host.type(" ");
            run([] { show_win(10, 10); });
            EXPECT_EQ(times_seen({0, 0, 0, 0, 1, 1, 1, 1}), 1);
            EXPECT_EQ(seen.back(), std::vector<int>(8, 1));
        }
    }
}

TEST_F(ComputerMove, WinDisplayEndsOnlyOnSpaceAndSwallowsGWithoutABlink)
{
    // Each key read other than g ends one blink. In the third case ESC, Enter, x and SPACE make
    // four, and the two g keys add none.
    struct Case {
        const char* keys;
        int blinks;
    } cases[] = {
        {" ", 1},
        {"ggg ", 1},
        {"g\x1b\rxg ", 4},
        {"\r\r", -1},  // no SPACE: still blinking when the keys run out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.keys)));
        SetUp();
        new_board(19);
        for (int x = 1; x <= 5; ++x) {
            set_point(x, 1, colour_black);
        }
        game.side_to_move = colour_black;
        watch({{1, 1}});
        host.type(c.keys);
        // Bounds the case without SPACE, which would otherwise blink forever; the run then ends as
        // stopped instead of returned.
        host.max_key_reads = 40;
        emu::RunResult result = run([] { show_win(3, 1); });
        if (c.blinks < 0) {
            EXPECT_EQ(result.reason, emu::EndReason::stopped);
            EXPECT_GT(times_seen({0}), 30);
        } else {
            EXPECT_EQ(result.reason, emu::EndReason::returned);
            EXPECT_EQ(times_seen({0}), c.blinks);
            EXPECT_EQ(toolkit.last_key, 32);
        }
    }
}
