// The padded board and the line evaluator: pure logic, no machine needed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fiverow/board.h"
#include "fiverow/game.h"

using namespace fiverow;

namespace {

void new_board(int16_t size, int16_t pattern = 0, int16_t lose = 0)
{
    game = Game{};
    game.board_size = size;
    game.grid_pattern = pattern;
    game.lose_variant = lose;
    derive_board_geometry();
    init_board();
}

int count_points(int16_t value)
{
    int count = 0;
    int cells = game.board_stride * game.board_stride;
    for (int i = 0; i < cells; ++i) {
        if (point_value(static_cast<int16_t>(i)) == value) {
            ++count;
        }
    }
    return count;
}

int16_t value_at(int x, int y)
{
    return point_value(board_index(static_cast<int16_t>(x), static_cast<int16_t>(y)));
}

void set_point(int x, int y, int16_t value)
{
    game.board[board_index(static_cast<int16_t>(x), static_cast<int16_t>(y))] = static_cast<uint8_t>(value);
}

int16_t score_at(int16_t x, int16_t y, int16_t colour = colour_white)
{
    game.side_to_move = colour;
    evaluate_point(x, y);
    return game.point_score;
}

}  // namespace

TEST(FiverowBoard, NewBoardIsEmptyInsideAFrameOfBlockedPoints)
{
    new_board(19);
    EXPECT_EQ(game.board_stride, 21);
    EXPECT_EQ(count_points(0), 361);
    EXPECT_EQ(count_points(blocked_value), 80);
    for (int16_t i = 0; i <= 20; ++i) {
        EXPECT_EQ(point_value(board_index(i, 0)), blocked_value);
        EXPECT_EQ(point_value(board_index(i, 20)), blocked_value);
        EXPECT_EQ(point_value(board_index(0, i)), blocked_value);
        EXPECT_EQ(point_value(board_index(20, i)), blocked_value);
    }
}

TEST(FiverowBoard, GridPatternsBlockTheirLatticeOn19)
{
    struct Case {
        int16_t pattern;
        int blocked_inside;
        const char* lines;  // blocked columns (and rows) marked '#', column 1 first
    } cases[] = {
        {0, 0, "..................."},
        {1, 16, ".#....#....#....#.."},
        {2, 25, ".#...#...#...#...#."},
        {3, 36, ".#..#..#..#..#..#.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        new_board(19, c.pattern);
        EXPECT_EQ(count_points(blocked_value), 80 + c.blocked_inside);
        for (int16_t x = 1; x <= 19; ++x) {
            for (int16_t y = 1; y <= 19; ++y) {
                bool blocked = c.lines[x - 1] == '#' && c.lines[y - 1] == '#';
                EXPECT_EQ(point_value(board_index(x, y)), blocked ? blocked_value : 0) << x << "," << y;
            }
        }
    }
}

TEST(FiverowBoard, Pattern2On12BlocksNinePoints)
{
    new_board(12, 2);
    EXPECT_EQ(game.board_stride, 14);
    EXPECT_EQ(count_points(blocked_value), 4 * 13 + 9);
    for (int x : {2, 6, 10}) {
        for (int y : {2, 6, 10}) {
            EXPECT_EQ(value_at(x, y), blocked_value);
        }
    }
}

TEST(FiverowBoard, RebuildingForASmallerBoardClearsStonesAndAutoPlay)
{
    new_board(19);
    for (int i = 0; i < 21 * 21; ++i) {
        game.board[i] = colour_black;
    }
    game.auto_play = 1;
    game.board_size = 7;
    derive_board_geometry();
    init_board();
    EXPECT_EQ(game.auto_play, 0);
    EXPECT_EQ(game.board_stride, 9);
    for (int16_t y = 0; y <= 8; ++y) {
        for (int16_t x = 0; x <= 8; ++x) {
            bool frame = x == 0 || y == 0 || x == 8 || y == 8;
            EXPECT_EQ(point_value(board_index(x, y)), frame ? blocked_value : 0) << x << "," << y;
        }
    }
}

TEST(FiverowEvaluate, EmptyBoardScoresInteriorEdgeAndCorner)
{
    // clang-format off
    struct Case {
        int16_t x, y;
        int16_t win, lose;
    } cases[] = {
        {10, 10, 4, -40}, {2, 2, 4, -40},  {1, 10, 1, -10}, {19, 10, 1, -10},
        {10, 1, 1, -10},  {10, 19, 1, -10}, {1, 1, -1, 1},  {19, 1, -1, 1},
        {1, 19, -1, 1},   {19, 19, -1, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        new_board(19);
        EXPECT_EQ(score_at(c.x, c.y), c.win);
        EXPECT_EQ(score_at(c.x, c.y, colour_black), c.win);
        EXPECT_EQ(game.line_made, 0);
        new_board(19, 0, 1);
        EXPECT_EQ(score_at(c.x, c.y), c.lose);
        EXPECT_EQ(game.line_made, 0);
    }
}

// A line through the point, written from its second side to its first: 'o'
// stones of the colour evaluated, 'x' the other colour, '#' a blocked point,
// '.' empty, '*' the point itself; '|' marks where the frame stands.
struct LineCase {
    const char* line;
    int16_t board_size;
    int16_t lose_variant;
    int16_t contribution;  // the line's table entry, before any negation
    int16_t line_made;
};

const LineCase line_cases[] = {
    {"..*ooo..", 19, 0, 400, 0},    // run 4, both ends open
    {"..*ooox.", 19, 0, 30, 0},     // run 4, one end closed by the other colour
    {".x*ooox.", 19, 0, 0, 0},      // run 4, closed at both ends
    {"..*ooo#.", 19, 0, 30, 0},     // a grid point closes like a stone
    {"..*oooo.", 19, 0, 1000, 5},   // four on one side
    {".x*oooox", 19, 0, 1000, 5},   // four on one side, the point beyond occupied
    {"..oo*oo..", 19, 0, 1000, 5},  // the point fills the gap
    {"oooo*oooo", 19, 0, 1000, 5},  // a run of nine scores as five
    {"..*.oo..", 19, 0, 1, 0},      // stones beyond a gap count for nothing
    {"..*.oox.", 19, 0, 1, 0},      // and neither does what closes them
    {".x*x.", 19, 0, -1, 0},        // a lone point closed at both ends
    {"..oo*..", 19, 0, 60, 0},
    {"..o*x..", 19, 0, 3, 0},
    {"|...*ooo|", 7, 0, 30, 0},  // the frame closes the end
    {"|..x*ooo|", 7, 0, 0, 0},
    {"..*oo..", 19, 1, 400, 0},  // lose variant: run 3, open
    {"..x*oo..", 19, 1, 30, 0},
    {"..ooo*..", 19, 1, 1000, 4},   // lose variant: three make the point's run 4
    {".xooo*x.", 19, 1, 1000, 4},   // whatever the ends
    {"..oooo*..", 19, 1, 1000, 4},  // a run of five scores as four
    // The rest of both tables, entry by entry (closed ends, run length):
    // five in a line wins ...
    {"...*...", 19, 0, 1, 0},      // (0, 1)
    {"..*o...", 19, 0, 15, 0},     // (0, 2)
    {"..x*...", 19, 0, 0, 0},      // (1, 1)
    {"..*oox.", 19, 0, 6, 0},      // (1, 3)
    {".x*ox..", 19, 0, 0, 0},      // (2, 2)
    {".x*oox.", 19, 0, 0, 0},      // (2, 3)
    {".xoo*oox", 19, 0, 1000, 5},  // (2, 5)
    // ... and four in a line loses.
    {"...*...", 19, 1, 10, 0},      // (0, 1)
    {"..*o...", 19, 1, 60, 0},      // (0, 2)
    {"..x*...", 19, 1, 0, 0},       // (1, 1)
    {"..x*o..", 19, 1, 6, 0},       // (1, 2)
    {"..x*ooo..", 19, 1, 1000, 4},  // (1, 4)
    {".x*x.", 19, 1, -1, 0},        // (2, 1)
    {".x*ox.", 19, 1, 0, 0},        // (2, 2)
    {".x*oox.", 19, 1, 0, 0},       // (2, 3)
};

int16_t colour_of(char c, int16_t own)
{
    switch (c) {
    case 'o': return own;
    case 'x': return opponent(own);
    case '#': return blocked_value;
    default: return 0;
    }
}

// Lays the case along one of the four lines through the board's centre and
// returns the centre.
int16_t lay_line(const LineCase& c, int16_t line, int16_t own)
{
    int16_t centre = static_cast<int16_t>((c.board_size + 1) / 2);
    int16_t p = board_index(centre, centre);
    int16_t step = line_step(line);
    int16_t at = static_cast<int16_t>(std::strchr(c.line, '*') - c.line);
    for (int16_t i = 0; c.line[i] != 0; ++i) {
        int16_t value = colour_of(c.line[i], own);
        if (c.line[i] == '|') {
            EXPECT_EQ(point_value(static_cast<int16_t>(p + (i - at) * step)), blocked_value)
                << "the frame is not where the case says";
        } else if (value != 0) {
            // Characters before '*' lie on the second side, after it on the first.
            game.board[p + (i - at) * step] = static_cast<uint8_t>(value);
        }
    }
    return centre;
}

TEST(FiverowEvaluate, LinesScoreByRunAndClosedEndsInAllFourDirections)
{
    for (const LineCase& c : line_cases) {
        for (int16_t line = 0; line < 4; ++line) {
            for (int16_t own : {colour_white, colour_black}) {
                SCOPED_TRACE(testing::Message() << c.line << " line " << line << " colour " << own);
                new_board(c.board_size, 0, c.lose_variant);
                int16_t centre = lay_line(c, line, own);
                // The other three lines through the centre are open single points.
                int16_t others = c.lose_variant ? 30 : 3;
                int16_t sum = static_cast<int16_t>(c.contribution + others);
                EXPECT_EQ(score_at(centre, centre, own), c.lose_variant ? -sum : sum);
                EXPECT_EQ(game.line_made, c.line_made);
            }
        }
    }
}

TEST(FiverowEvaluate, ThreeInARowInTheLoseVariantScoresAtMostMinus997)
{
    new_board(19, 0, 1);
    for (int x : {2, 3, 4}) {
        set_point(x, 1, colour_white);  // along the top edge
    }
    EXPECT_LE(score_at(1, 1), -997);
    EXPECT_EQ(game.line_made, 4);
    // On the edge the other three lines are closed by the frame at one end.
    EXPECT_EQ(score_at(5, 1), -1000);
}

TEST(FiverowEvaluate, NeverReadsThePointItselfAndChangesNothingElse)
{
    new_board(19);
    for (int x : {11, 12}) {
        set_point(x, 10, colour_white);
    }
    int16_t p = board_index(10, 10);
    int16_t expected = score_at(10, 10);
    for (uint8_t own_byte : {uint8_t{1}, uint8_t{2}, BLOCKED}) {
        game.board[p] = own_byte;
        Game before = game;
        game.side_to_move = colour_white;
        evaluate_point(10, 10);
        EXPECT_EQ(game.point_score, expected);
        EXPECT_EQ(std::memcmp(before.board, game.board, sizeof game.board), 0);
        EXPECT_EQ(game.side_to_move, colour_white);
        EXPECT_EQ(game.best_value, before.best_value);
    }
}

TEST(FiverowEvaluate, TwoLinesAddUpAndEitherSetsLineMade)
{
    new_board(19);
    for (int k : {1, 2, 3, 4}) {
        set_point(10 + k, 10, colour_black);  // horizontal five
        set_point(10, 10 - k, colour_black);  // vertical five
    }
    EXPECT_EQ(score_at(10, 10, colour_black), 1000 + 1000 + 1 + 1);
    EXPECT_EQ(game.line_made, 5);
    // For White the same stones are only obstacles.
    EXPECT_EQ(score_at(10, 10, colour_white), 0 + 0 + 1 + 1);
    EXPECT_EQ(game.line_made, 0);
}
