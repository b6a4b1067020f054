// The real kelda run headless from key scripts: the play loop, the title
// screen and the help pages, checked on the snapshots. Each run starts with
// EGA at the notice and SPACE on the advertisement, in a folder that holds
// the solid pictures of solid_sprites.h as kelda.spr.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solid_sprites.h"
#include "tests/support/headless_run.h"
#include "tests/support/screen_reading.h"

namespace {

class KeldaRun : public ::testing::Test {
protected:
    test_support::HeadlessRun program{KELDA_PATH, "kelda_run"};

    void SetUp() override
    {
        uint8_t sprites[kelda_test::sprite_file_length];
        kelda_test::build_solid_sprites(sprites);
        program.write("kelda.spr", std::vector<uint8_t>(sprites, sprites + sizeof sprites));
    }

    // Runs kelda on the script (after the notice and advertisement lines);
    // returns its exit status.
    int run(const std::string& script)
    {
        program.write("run.keys", "type e\nkey Space\n" + script);
        return program.run("run.keys");
    }
    void run_ok(const std::string& script) { ASSERT_EQ(run(script), 0) << program.errors(); }

    // Rows 1..25 of a snapshot's text screen.
    std::string row(const std::string& snap, int r) const { return program.row(snap, r); }
    std::string from(const std::string& snap, int c, int r) const { return program.from(snap, c, r); }
    std::string panel(const std::string& snap, int r) const { return from(snap, 60, r); }

    // The colour of pixel (x, y) of an EGA snapshot.
    int colour_at(const std::string& snap, int x, int y) const
    {
        return test_support::pixel_colour(program.vram(snap), x, y);
    }
    // The colour of the text in cell (c, r): that of its first lit pixel.
    int text_colour(const std::string& snap, int c, int r) const
    {
        return test_support::text_colour(program.vram(snap), c, r);
    }
    // The colours of the text inside the border of the title and the help
    // pages (columns 5 to 76), rows 3 to 23.
    std::vector<std::string> colours_inside_border(const std::string& snap) const
    {
        return test_support::rows_colours(program.vram(snap), 3, 23, 5, 76);
    }
    // The cell shown on square (x, y) of a board of the given size: 0 empty,
    // 1 White, 2 Black, 3 blocked, 4 marker; -1 for anything else.
    int cell(const std::string& snap, int x, int y, int size = 8) const
    {
        int width = size <= 9 ? 6 : 3;
        int height = size <= 9 ? 38 : 18;
        int colour = colour_at(snap, ((x - 1) * width + 1) * 8, (y - 1) * height + 2);
        return test_support::picture_of_colour(kelda_test::solid_pictures, colour);
    }
    // The whole board as rows of '.', 'W', 'B', '#' and '*' (marker).
    std::vector<std::string> board(const std::string& snap, int size = 8) const
    {
        std::vector<std::string> rows;
        for (int y = 1; y <= size; ++y) {
            std::string line;
            for (int x = 1; x <= size; ++x) {
                int c = cell(snap, x, y, size);
                line += c < 0 ? '?' : ".WB#*"[c];
            }
            rows.push_back(line);
        }
        return rows;
    }
};

const std::vector<std::string> start_board = {
    "........", "........", "........", "...WB...", "...BW...", "........", "........", "........",
};

// Keys that play, from the 4 x 4 start at IQ 1, Black's moves B4, A3, D2
// and D4 against White's A4, C4, D1 and D3, after which Black has no move
// but White has.
const char* black_stuck_on_four =
    "type ----\nkey Space\nkey F4\n"
    "type 8\nkey Enter\n"     // B4; White A4
    "type 2\nkey Enter\n"     // A3; White C4
    "type 32\nkey Enter\n"    // D2; White D1
    "type 888\nkey Enter\n";  // D4; White D3

TEST_F(KeldaRun, AnEnterOnAnOccupiedSquareChangesNothing)
{
    // At IQ 1 Black plays D6 and White answers C6; the cursor then steps
    // onto D6, Black's own piece, from where the move test finds a line to
    // capture (the weight dump says "Legal = 1" there).
    run_ok("key Space\nkey F4\ntype 8\nkey Enter\nsnap replied\ntype 6\nkey Enter\nsnap own\nend\n");
    EXPECT_EQ(panel("replied", 5), "I move C6 =  1");
    std::vector<std::string> before = board("replied"), after = board("own");
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            if (before[y][x] != '*' && after[y][x] != '*') {
                EXPECT_EQ(after[y][x], before[y][x]) << x + 1 << "," << y + 1;
            }
        }
    }
    for (int r : {5, 14, 16, 18}) {
        EXPECT_EQ(panel("own", r), panel("replied", r)) << "panel row " << r;
    }
    EXPECT_EQ(panel("own", 20), "Cursor:D6");
}

TEST_F(KeldaRun, AnEnterThatCapturesNothingChangesNothing)
{
    // The cursor starts on D5, a White piece; C6 next to it captures
    // nothing.
    run_ok("key Space\nsnap start\nkey Enter\nsnap occupied\ntype 7\nkey Enter\nsnap illegal\nend\n");
    for (const char* snap : {"occupied", "illegal"}) {
        std::vector<std::string> shown = board(snap);
        EXPECT_EQ(panel(snap, 18), "BLACK move.") << snap;
        EXPECT_EQ(panel(snap, 14), "# White:2") << snap;
        EXPECT_EQ(panel(snap, 16), "# Black:2") << snap;
        EXPECT_EQ(panel(snap, 5), "") << snap;
        // Only the blinking cursor may differ from the start.
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                if (shown[y][x] != '*') {
                    EXPECT_EQ(shown[y][x], start_board[y][x]) << snap << " " << x + 1 << "," << y + 1;
                }
            }
        }
    }
    EXPECT_EQ(panel("occupied", 20), "Cursor:D5");
    EXPECT_EQ(panel("illegal", 20), "Cursor:C6");
}

TEST_F(KeldaRun, F1MarksTheLegalSquaresUntilSpace)
{
    run_ok("key Space\nkey F1\nsnap hints\nkey Space\nsnap after\nend\n");
    std::vector<std::string> marked = {
        "........", "........", "...*....", "..*WB...", "...BW*..", "....*...", "........", "........",
    };
    EXPECT_EQ(board("hints"), marked);
    EXPECT_EQ(panel("hints", 5), "Try THESE! Hit SPACE.");
    EXPECT_EQ(text_colour("hints", 60, 5), 12);
    EXPECT_EQ(panel("after", 5), "");
    EXPECT_EQ(panel("after", 18), "BLACK move.");  // no pass
    std::vector<std::string> after = board("after");
    if (after[3][3] == '*') {
        after[3][3] = start_board[3][3];  // the cursor on D5 is showing
    }
    EXPECT_EQ(after, start_board);
}

TEST_F(KeldaRun, F1WithNoLegalMovePassesAndTheComputerMoves)
{
    run_ok(std::string(black_stuck_on_four) + "snap stuck\nkey F1\nsnap passed\nend\n");
    EXPECT_EQ(panel("stuck", 5), "I move D3 =  5");
    EXPECT_EQ(panel("passed", 5), "I move A2 =  5");
    EXPECT_EQ(panel("passed", 14), "# White:12");
    EXPECT_EQ(panel("passed", 16), "# Black:1");
    EXPECT_EQ(panel("passed", 18), "BLACK move.");
    EXPECT_EQ(panel("passed", 20), "Cursor:A2");
}

TEST_F(KeldaRun, TwoPassesInARowEndTheGame)
{
    // Black B4, A3, D1, B1, D4 against White A4, C4, A1, A2, C1: then
    // neither side can move with two squares still empty.
    run_ok(
        "type ----\nkey Space\nkey F4\n"
        "type 8\nkey Enter\n"    // B4; White A4
        "type 2\nkey Enter\n"    // A3; White C4
        "type 322\nkey Enter\n"  // D1; White A1
        "type 6\nkey Enter\n"    // B1; White A2
        "type 996\nkey Enter\n"  // D4; White C1
        "key F1\nsnap verdict\nkey Space\nsnap title\nend\n");
    EXPECT_EQ(panel("verdict", 5), "I pass");
    EXPECT_EQ(panel("verdict", 7), "White wins!");
    EXPECT_EQ(panel("verdict", 8), "Hit SPACE..");
    EXPECT_NE(row("title", 3).find("V U R I V"), std::string::npos);
}

TEST_F(KeldaRun, F2AtTheStartMakesTheComputerPlayBlack)
{
    run_ok("key Space\nkey F4\nkey F2\nsnap black_played\nend\n");
    EXPECT_EQ(panel("black_played", 5), "I move D6 =  0");
    EXPECT_EQ(panel("black_played", 18), "WHITE move.");
    EXPECT_EQ(panel("black_played", 20), "Cursor:D6");
    EXPECT_EQ(cell("black_played", 4, 4), 2);
    EXPECT_EQ(panel("black_played", 16), "# Black:4");
}

TEST_F(KeldaRun, F4CyclesTheLevelAndFourGoesToOne)
{
    run_ok(
        "key Space\nsnap four\nkey F4\nsnap one\ntype i\nsnap two\n"
        "code 0 62\nsnap three\ntype >\nsnap back_to_four\nend\n");
    EXPECT_EQ(panel("four", 12), "IQ:4  (F4 key)");
    EXPECT_EQ(panel("one", 12), "IQ:1  (F4 key)");
    EXPECT_EQ(panel("two", 12), "IQ:2  (F4 key)");
    EXPECT_EQ(panel("three", 12), "IQ:3  (F4 key)");
    EXPECT_EQ(panel("back_to_four", 12), "IQ:4  (F4 key)");
}

TEST_F(KeldaRun, F3AndTheLetterAMoveBothSidesUntilAKey)
{
    // 'x' is no command, but it stops auto-play; the game then waits.
    for (const char* start : {"key F3", "type a"}) {
        run_ok(std::string("key Space\nkey F4\n") + start +
               "\nwait 60\ntype x\nsnap stopped\nwait 200\nsnap later\nend\n");
        int white = std::stoi(panel("stopped", 14).substr(8));
        int black = std::stoi(panel("stopped", 16).substr(8));
        EXPECT_GT(white + black, 6) << start;
        EXPECT_LT(white + black, 64) << start;
        EXPECT_EQ(board("later"), board("stopped")) << start;
        EXPECT_EQ(panel("later", 14), panel("stopped", 14)) << start;
    }
}

TEST_F(KeldaRun, EscDuringAutoPlayAbandonsTheGame)
{
    run_ok("key Space\nkey F4\ntype a\nwait 60\nkey Esc\nsnap title\nend\n");
    EXPECT_NE(row("title", 3).find("V U R I V"), std::string::npos);
}

TEST_F(KeldaRun, TheGameEndsAsSoonAsThePiecesFillThePlayableSquares)
{
    // Auto-played 4 x 4 games at IQ 1 that fill the board without a pass:
    // pattern 0 with 16 playable squares, pattern 9 (corners and B3
    // blocked) with 10. The last move stands in the panel, no pass.
    struct Case {
        const char* pattern_keys;
        int playable;
    };
    for (Case c : {Case{"", 16}, Case{"key F1 F1 F1 F1 F1 F1 F1 F1 F1\n", 10}}) {
        run_ok(std::string("type ----\n") + c.pattern_keys +
               "key Space\nkey F4\nkey F3\nwait 1000\nsnap end\nend\n");
        int white = std::stoi(panel("end", 14).substr(8));
        int black = std::stoi(panel("end", 16).substr(8));
        EXPECT_EQ(white + black, c.playable);
        EXPECT_EQ(panel("end", 5).substr(0, 7), "I move ") << c.playable << " playable squares";
        EXPECT_EQ(panel("end", 8), "Hit SPACE..");
    }
}

TEST_F(KeldaRun, TheVerdictFollowsTheCountsAndPlayToLoseInvertsIt)
{
    // The same auto-played 4 x 4 game at IQ 1, to win and then to lose.
    for (const char* lose : {"", "key F2\n"}) {
        run_ok(std::string("type ----\n") + lose + "key Space\nkey F4\nkey F3\nwait 1000\nsnap end\nend\n");
        int white = std::stoi(panel("end", 14).substr(8));
        int black = std::stoi(panel("end", 16).substr(8));
        ASSERT_NE(white, black);
        bool white_ahead = white > black;
        bool to_lose = *lose != 0;
        EXPECT_EQ(panel("end", 7), white_ahead != to_lose ? "White wins!" : "Black wins!")
            << white << ":" << black << (to_lose ? " playing to lose" : "");
        EXPECT_EQ(panel("end", 8), "Hit SPACE..");
    }
}

TEST_F(KeldaRun, CursorKeysDigitsAndCapitalsMoveAlikeAndStopAtTheEdge)
{
    run_ok(
        "key Space\ntype 7777777\nsnap corner\nkey Down Right\nsnap keys\ntype PM\nsnap capitals\n"
        "key End End End End End End\nsnap left_edge\ntype 2222\nsnap bottom_left\nend\n");
    EXPECT_EQ(panel("corner", 20), "Cursor:A8");
    EXPECT_EQ(panel("keys", 20), "Cursor:B7");
    EXPECT_EQ(panel("capitals", 20), "Cursor:C6");
    // A diagonal step that would leave the board is taken back whole.
    EXPECT_EQ(panel("left_edge", 20), "Cursor:A4");
    EXPECT_EQ(panel("bottom_left", 20), "Cursor:A1");
}

TEST_F(KeldaRun, CtrlCIsAnIgnoredKey)
{
    run_ok("key Space\nkey Ctrl-C\ntype 8\nsnap moved\nend\n");
    EXPECT_EQ(panel("moved", 20), "Cursor:D6");
}

TEST_F(KeldaRun, WeightDumpShowsEveryWeightAndTheCursorSquaresTest)
{
    run_ok("key Space\ntype 8\nkey F9\nsnap dump\nkey Space\nsnap back\nend\n");
    // Column x at 4x: 30 at column 4, -3 at 8, 5 at 12, ...
    EXPECT_EQ(row("dump", 1), "   30  -3  5   5   5   5   -3  30");
    EXPECT_EQ(row("dump", 2), "   -3  -10 -4  -4  -4  -4  -10 -3");
    EXPECT_EQ(row("dump", 4), "   5   -4  0   0   0   0   -4  5");
    EXPECT_EQ(row("dump", 10), "Legal = 1, Val = 0");
    EXPECT_EQ(row("dump", 12), "                    Hit SPACE to Continue.");
    EXPECT_EQ(board("back")[3].substr(3, 2), "WB");
    EXPECT_EQ(panel("back", 18), "BLACK move.");
}

TEST_F(KeldaRun, AfterTheWeightDumpTheScreenIsAsBefore)
{
    // On the 12 x 12 board the dump's rows run on past the board's right
    // edge, so any of them left standing would show.
    run_ok("type ++++\nkey Space\ntype 8\nsnap before\nkey F9\nsnap dump\nkey Space\nsnap back\nend\n");
    ASSERT_EQ(row("dump", 1).substr(0, 8), "   30  -");
    for (int r = 1; r <= 25; ++r) {
        EXPECT_EQ(row("back", r), row("before", r)) << "row " << r;
    }
    EXPECT_EQ(board("back", 12), board("before", 12));
}

TEST_F(KeldaRun, TraceListsEveryEvaluatedMoveAndWaitsForSpace)
{
    run_ok("key Space\nkey F4\ntype d8\nkey Enter\nsnap trace\nkey Space\nsnap moved\nend\n");
    // White's replies to D6 at IQ 1, in scan order, run on from the
    // panel's side-to-move line and wrap to the next row; the SPACE prompt
    // follows them.
    EXPECT_EQ(panel("trace", 18), "WHITE move.1:C6 =  1");
    EXPECT_EQ(row("trace", 19), "  1:E6 =  0   1:C4 =  0                       Hit SPACE to Continue.");
    EXPECT_EQ(panel("trace", 5), "");  // no progress line while tracing
    EXPECT_EQ(panel("moved", 5), "I move");
    EXPECT_EQ(panel("moved", 20), "Cursor:C6");
    // The board is drawn again over the trace; beside it the trace stays
    // until the panel writes over it.
    EXPECT_EQ(panel("moved", 18).substr(0, 11), "BLACK move.");
    EXPECT_EQ(row("moved", 19).substr(0, 48), std::string(48, ' '));
}

TEST_F(KeldaRun, TitleOptionsCycleToggleAndStopAtTheirLimits)
{
    run_ok(
        "snap title\nkey F1 F1 F1 F1 F1 F1 F1 F1 F1\nsnap nine\nkey F1\nsnap zero\n"
        "key F2\nsnap lose\nkey F2\nsnap win\ntype ;<\nsnap letters\n"
        "type ----\nsnap four\ntype -\nsnap still_four\n"
        "type +++++++++++++++\nsnap nineteen\ntype +\nsnap still_nineteen\ntype !\nsnap credit\nend\n");
    const int r = 22;
    EXPECT_EQ(row("title", r), "      Grid-Mode: 0  (F1)   Board Size: 8  (+/-)   Play to win.  (F2)");
    EXPECT_EQ(row("title", 20), "                        Hit SPACE to play, ESC to Exit.");
    EXPECT_NE(from("nine", 7, r).find("Grid-Mode: 9 "), std::string::npos);
    EXPECT_NE(from("zero", 7, r).find("Grid-Mode: 0 "), std::string::npos);
    EXPECT_NE(row("lose", r).find("Play to lose! (F2)"), std::string::npos);
    EXPECT_NE(row("win", r).find("Play to win.  (F2)"), std::string::npos);
    EXPECT_NE(row("letters", r).find("Grid-Mode: 1 "), std::string::npos);
    EXPECT_NE(row("letters", r).find("Play to lose! (F2)"), std::string::npos);
    EXPECT_NE(row("four", r).find("Board Size: 4 "), std::string::npos);
    EXPECT_NE(row("still_four", r).find("Board Size: 4 "), std::string::npos);
    EXPECT_NE(row("nineteen", r).find("Board Size: 19 "), std::string::npos);
    EXPECT_NE(row("still_nineteen", r).find("Board Size: 19 "), std::string::npos);
    EXPECT_EQ(from("credit", 22, 4), "KELDA, free software by The PC Games Project");
    // Title, play keys and prompt in yellow; the options line, and the
    // credit written after it, in light green.
    EXPECT_EQ(colours_inside_border("credit"),
              test_support::banded_rows(3, 23, {{3, 3, "14"}, {4, 4, "10"}, {7, 18, "14"}, {20, 20, "14"},
                                                {22, 22, "10"}}));
}

TEST_F(KeldaRun, BoardsOfTenAndMoreUseTheSmallCells)
{
    // A large cell of row 8 covers pixel row 300; a small one ends at 182.
    run_ok("type +\nkey Space\nsnap nine\nkey Esc\ntype +\nkey Space\nsnap ten\nend\n");
    EXPECT_EQ(colour_at("nine", 8, 300), kelda_test::solid_sprite_colour(0));
    EXPECT_EQ(colour_at("ten", 8, 300), 0);
    EXPECT_EQ(colour_at("ten", 8, 181), kelda_test::solid_sprite_colour(0));
    EXPECT_EQ(board("ten", 10)[5].substr(4, 2), "BW");
}

TEST_F(KeldaRun, HelpPagesFromTheTitleReturnToItWithTheOptionsKept)
{
    run_ok(
        "key F1\nkey F10\nsnap rules\nkey Space\nsnap keys\nkey Space\nsnap title\nwait 17\nsnap bordered\n"
        "type D\nsnap rules_by_letter\nend\n");
    EXPECT_EQ(row("rules", 3).substr(0, 16), "        Reversi ");
    EXPECT_EQ(row("rules", 22), "                         Hit SPACE to Continue.");
    EXPECT_EQ(row("keys", 3), "        When playing, move your cursor by using the numbers around the");
    EXPECT_EQ(row("keys", 9), "         F3  - Auto-play. (SPACE ends)        F4  - Change IQ level.");
    EXPECT_NE(row("title", 3).find("V U R I V"), std::string::npos);
    EXPECT_NE(row("title", 22).find("Grid-Mode: 1 "), std::string::npos);
    EXPECT_EQ(row("rules_by_letter", 3), row("rules", 3));
    // Each page's text in yellow, its prompt in white.
    EXPECT_EQ(colours_inside_border("rules"),
              test_support::banded_rows(3, 23, {{3, 20, "14"}, {22, 22, "15"}}));
    EXPECT_EQ(colours_inside_border("keys"), test_support::banded_rows(3, 23, {{3, 9, "14"}, {22, 22, "15"}}));
    // The border comes back at the next change of bit 4 of the tick count:
    // its corner cell shows an empty square or a piece.
    int corner = colour_at("bordered", 8, 2);
    EXPECT_TRUE(corner == kelda_test::solid_sprite_colour(0) ||
                corner == kelda_test::solid_sprite_colour(1) || corner == kelda_test::solid_sprite_colour(2))
        << corner;
}

TEST_F(KeldaRun, HelpDuringPlayReturnsToTheSameGame)
{
    run_ok(
        "key Space\ntype 8\nkey Enter\nsnap before\nkey F10\nsnap rules\nkey Space Space\nsnap back\nend\n");
    EXPECT_EQ(row("rules", 3).substr(0, 16), "        Reversi ");
    EXPECT_EQ(board("back"), board("before"));
    EXPECT_EQ(panel("back", 14), panel("before", 14));
}

// The start board with the cursor on D5, blinking or not.
std::vector<std::string> with_cursor_square_shown_as_held(std::vector<std::string> rows)
{
    if (rows[3][3] == '*') {
        rows[3][3] = 'W';
    }
    return rows;
}

// The middle of square (x, y) of an 8 x 8 board on EGA, as a script's
// pointer line gives it.
std::string square_pixel(int x, int y)
{
    return std::to_string(8 + (x - 1) * 48 + 24) + " " + std::to_string(2 + (y - 1) * 38 + 19);
}

// A click on a square does what the cursor keys that lead there and Enter
// do: the move and the computer's answer, an occupied square and one that
// captures nothing, each left exactly as the keys leave it.
TEST_F(KeldaRun, AClickOnASquareShowsWhatTheCursorKeysAndEnterShow)
{
    struct Case {
        const char* what;
        const char* keys;  // from the start square D5
        int x, y;
    };
    const Case cases[] = {
        {"a move, D6, and White's answer", "type 8\n", 4, 3},
        {"an occupied square, E4", "type 3\n", 5, 5},
        {"a square that captures nothing, A8", "type 777\n", 1, 1},
    };
    for (const Case& c : cases) {
        run_ok(std::string("key Space\nkey F4\n") + c.keys + "key Enter\nsnap by_keys\nend\n");
        run_ok("key Space\nkey F4\nclick " + square_pixel(c.x, c.y) + "\nsnap by_click\nend\n");
        EXPECT_EQ(program.vram("by_click"), program.vram("by_keys")) << c.what;
        EXPECT_EQ(program.snapshot("by_click", ".txt"), program.snapshot("by_keys", ".txt")) << c.what;
    }
    EXPECT_EQ(panel("by_click", 20), "Cursor:A8");
    EXPECT_EQ(board("by_click"), (std::vector<std::string>{
                                     "*.......", "........", "........", "...WB...", "...BW...", "........",
                                     "........", "........"}));
}

TEST_F(KeldaRun, AClickBesideTheBoardDoesNothingAndTheRightButtonPlaysNothing)
{
    run_ok("key Space\nclick 500 100\nclick right " + square_pixel(4, 3) + "\nclick 7 330\nsnap after\nend\n");
    EXPECT_EQ(with_cursor_square_shown_as_held(board("after")), start_board);
    EXPECT_EQ(panel("after", 18), "BLACK move.");
    EXPECT_EQ(panel("after", 20), "Cursor:D5");
}

TEST_F(KeldaRun, ClicksGoOnFromTheAdvertisementTitleHintsAndVerdict)
{
    // The graphics question still wants its key; every SPACE after it may
    // be a click, of either button.
    program.write("run.keys",
                  "type e\nclick 10 10\nsnap title\nclick right 300 300\nsnap board\nkey F1\n"
                  "snap hints\nclick 600 50\nsnap after_hints\nend\n");
    ASSERT_EQ(program.run("run.keys"), 0) << program.errors();
    EXPECT_NE(row("title", 3).find("V U R I V"), std::string::npos);
    EXPECT_EQ(panel("board", 18), "BLACK move.");
    EXPECT_EQ(panel("hints", 5), "Try THESE! Hit SPACE.");
    EXPECT_EQ(panel("after_hints", 5), "");
    EXPECT_EQ(with_cursor_square_shown_as_held(board("after_hints")), start_board);
}

}  // namespace
