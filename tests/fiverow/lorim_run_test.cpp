// Runs the real lorim headless from the key scripts in scripts/ and checks
// the screens its snapshots caught.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/support/headless_run.h"

namespace fs = std::filesystem;

namespace {

// Rows are compared whole, so the leading blanks are part of the expected text, while blanks after
// the last word are not.
const std::string prompt = "                    Hit SPACE to Continue.";

// Each test runs the program from a key script first, then reads the screens that the script saved
// under names with its snap lines. The exit status is asserted before any screen is read, because
// a failed run may leave snapshots out.
class LorimRun : public ::testing::Test {
protected:
    test_support::HeadlessRun program{LORIM_PATH, "lorim_run"};
    // Has to stay below program: members are initialised in the order they are declared, and this
    // initialiser calls program.
    const fs::path& dir = program.dir();

    // Runs a script with its snapshots in dir/snaps; returns the exit status.
    int run(const std::string& script, const std::string& snaps = "snaps")
    {
        // The script name is joined to SCRIPT_DIR here, so scripts that a test writes itself are
        // started with program.run and their bare name instead.
        return program.run(SCRIPT_DIR "/" + script, snaps);
    }
    static std::string read(const fs::path& path) { return test_support::read_file(path); }
    // Row r (1..25) of a snapshot's text screen.
    std::string row(const std::string& snap, int r) const { return program.row(snap, r); }
    // The text from column 60 of row r, where the game writes its lines.
    std::string panel(const std::string& snap, int r) const { return program.from(snap, 60, r); }
    // The point named on the move line ("K11 = 25" gives "K11"), checking
    // the line's form.
    std::string move_point(const std::string& snap) const
    {
        std::smatch m;
        std::string line = panel(snap, 5);
        // regex_match has to cover the whole line, so any text after the number fails too. The
        // letters A to S are the 19 columns of the largest board, and the value may be negative.
        EXPECT_TRUE(std::regex_match(line, m, std::regex("([A-S][0-9]+) = -?[0-9]+")))
            << snap << ": " << line;
        // After a failed match m is empty and the result is "". Two such results would compare
        // equal, but the expectation above has already failed the test by then.
        return m.size() > 1 ? m[1].str() : "";
    }
    std::string cursor_point(const std::string& snap) const
    {
        std::string line = panel(snap, 10);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test. "Cursor:I11" passes and gives "I11", the text after the seven characters of
        // the label.
        EXPECT_EQ(line.rfind("Cursor:", 0), 0u) << snap << ": " << line;
        return line.size() > 7 ? line.substr(7) : "";
    }
    std::string errors() const { return program.errors(); }
};

}  // namespace

TEST_F(LorimRun, WalksNoticeTitleGameAndClosingScreens)
{
    ASSERT_EQ(run("walk.keys"), 0) << errors();

    EXPECT_NE(row("notice", 1).find("lorim"), std::string::npos);
    EXPECT_EQ(row("notice", 17), "  Do you want CGA, EGA or VGA Graphics (Type:- c,e or v) ?");
    EXPECT_EQ(row("ad", 25), prompt);

    EXPECT_EQ(row("title", 4), "                           +   G O - Z U D E Z   +");
    EXPECT_EQ(row("title", 19), "                        Hit SPACE to play, ESC to Exit.");
    EXPECT_EQ(row("title", 22), "      Grid-Mode: 0  (F1)   Board Size: 19  (+/-)   5 in a line wins.  (F2)");
    EXPECT_EQ(row("title_options", 22),
              "      Grid-Mode: 2  (F1)   Board Size: 19  (+/-)   5 in a line wins.  (F2)");
    EXPECT_EQ(row("title_options", 24), "                     lorim, five in a row, by The PC Games Project");

    EXPECT_EQ(panel("board", 10), "Cursor:I11");
    // The move line stays empty until a stone has been answered.
    EXPECT_EQ(panel("board", 5), "");
    // The computer's reply stands on the move line and carries the cursor.
    EXPECT_EQ(move_point("after_enter"), cursor_point("after_enter"));
    EXPECT_EQ(move_point("game"), cursor_point("game"));
    // The later snapshot has to name a different point, which shows that the computer moved again
    // in between.
    EXPECT_NE(move_point("game"), move_point("after_enter"));

    EXPECT_EQ(row("title_again", 22),
              "      Grid-Mode: 2  (F1)   Board Size: 19  (+/-)   5 in a line wins.  (F2)");
    EXPECT_EQ(row("closing_notice", 17), prompt);
    EXPECT_EQ(row("order", 8), "  Name and address:");
    EXPECT_EQ(row("order_typed", 10), "Jane Doe");
    EXPECT_EQ(row("order_typed", 11), "1 Any Road");
}

TEST_F(LorimRun, LoseVariantIsPlayedToItsEndByAutoPlay)
{
    ASSERT_EQ(run("lose_variant.keys"), 0) << errors();
    const std::string lose_options =
        "      Grid-Mode: 2  (F1)   Board Size: 12  (+/-)   4 in a line loses! (F2)";
    EXPECT_EQ(row("options", 22), lose_options);
    std::string verdict = panel("verdict", 7);
    // Either colour may win: the test asks only that auto-play brings the game to a verdict.
    EXPECT_TRUE(verdict == "White wins!" || verdict == "Black wins!") << verdict;
    EXPECT_EQ(panel("verdict", 8), "Hit SPACE..");
    // Called for the check of the line's form inside it; the point itself is not needed.
    move_point("verdict");
    EXPECT_EQ(row("title_again", 22), lose_options) << "options survive the game";
}

TEST_F(LorimRun, CgaGameWithComputerMovesNewGameAndAutoPlay)
{
    ASSERT_EQ(run("cga_commands.keys"), 0) << errors();
    EXPECT_EQ(row("options", 22),
              "      Grid-Mode: 1  (F1)   Board Size: 9  (+/-)   5 in a line wins.  (F2)");
    EXPECT_EQ(fs::file_size(dir / "snaps" / "board.vram"), 16384u) << "CGA video memory";
    EXPECT_EQ(panel("board", 10), "Cursor:D6");

    EXPECT_EQ(move_point("after_g"), cursor_point("after_g"));
    EXPECT_EQ(move_point("after_enter"), cursor_point("after_enter"));
    EXPECT_NE(move_point("after_enter"), move_point("after_g"));

    EXPECT_EQ(panel("new_game", 5), "") << "a new game starts on a cleared screen";
    EXPECT_EQ(panel("new_game", 10), "Cursor:D6");
    EXPECT_EQ(move_point("auto_stopped"), cursor_point("auto_stopped"));
}

TEST_F(LorimRun, SameScriptGivesTheSameScreens)
{
    // The two runs save to different directories, otherwise the second would overwrite the screens
    // it is to be compared with.
    ASSERT_EQ(run("cga_commands.keys", "snaps"), 0) << errors();
    ASSERT_EQ(run("cga_commands.keys", "again"), 0) << errors();
    for (const char* snap : {"board", "after_g", "after_enter", "auto_stopped"}) {
        for (const char* ext : {".txt", ".vram"}) {
            EXPECT_EQ(read(dir / "snaps" / (std::string(snap) + ext)),
                      read(dir / "again" / (std::string(snap) + ext)))
                << snap << ext;
        }
    }
}

namespace {

// The middle of point (x, y) of the 19 x 19 board on EGA, as a script's
// pointer line gives it.
std::string point_pixel(int x, int y)
{
    // Cells are 24 pixels wide and 18 high and start at pixel (8, 2); half a cell more reaches the
    // middle. Point (3, 4) gives 8 + 48 + 12 = 68 and 2 + 54 + 9 = 65, so "68 65".
    return std::to_string(8 + (x - 1) * 24 + 12) + " " + std::to_string(2 + (y - 1) * 18 + 9);
}

// Answers the graphics question with EGA, which the pixel sizes above depend on, and passes the
// two SPACE prompts before the board.
const char* to_the_board = "type e\nkey Space\nkey Space\n";

}  // namespace

TEST_F(LorimRun, AClickOnAPointPlaysThereAsTheCursorKeysAndEnterDo)
{
    // From I11 in the middle to C16: five steps up and left, one left.
    program.write("keys.keys", std::string(to_the_board) + "type 777774\nkey Enter\nsnap by_keys\nend\n");
    // C16 is point (3, 4): C is the third column, and rows are numbered from the bottom while y
    // counts from the top, so 20 - 4 = 16. The same rule puts I11 at (9, 9), from where the keys
    // go to (4, 4) and then to (3, 4).
    program.write("click.keys", std::string(to_the_board) + "click " + point_pixel(3, 4) + "\nsnap by_click\nend\n");
    ASSERT_EQ(program.run("keys.keys"), 0) << errors();
    ASSERT_EQ(program.run("click.keys"), 0) << errors();
    // The whole screens are compared, so the computer's reply must agree as well as the stone
    // played.
    EXPECT_EQ(program.vram("by_click"), program.vram("by_keys"));
    EXPECT_EQ(program.snapshot("by_click", ".txt"), program.snapshot("by_keys", ".txt"));
    EXPECT_NE(move_point("by_click"), "") << "the computer answered the stone";
}

TEST_F(LorimRun, AClickEndsTheBlinkingOfTheWinningLine)
{
    std::string script = read(SCRIPT_DIR "/lose_variant.keys");
    const std::string space_at_verdict = "snap verdict\nkey Space\n";
    // The script must still contain these lines: replace with a position of npos would throw
    // instead of giving a readable failure.
    ASSERT_NE(script.find(space_at_verdict), std::string::npos);
    script.replace(script.find(space_at_verdict), space_at_verdict.size(), "snap verdict\nclick 320 100\n");
    program.write("lose.keys", script);
    ASSERT_EQ(program.run("lose.keys"), 0) << errors();
    EXPECT_EQ(panel("verdict", 8), "Hit SPACE..");
    // Reaching the title again shows that the click did what SPACE does in the unchanged script.
    EXPECT_EQ(row("title_again", 22),
              "      Grid-Mode: 2  (F1)   Board Size: 12  (+/-)   4 in a line loses! (F2)");
}
