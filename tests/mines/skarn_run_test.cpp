// The real skarn, run headless on a key script that plays a whole run:
// snapshots of the title screens, three levels in the each-move mode, an
// each-second game left to fill with mines, and the closing screens, on
// CGA and on EGA.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "mines/game.h"
#include "tests/mines/skarn_pc.h"
#include "tests/support/headless_run.h"

using namespace mines;
using namespace skarn_test;
using test_support::row_of;

namespace {

// Runs skarn in a fresh folder holding the test sprites, on `answer` (the
// adapter question) followed by the whole-run script.
class WholeRun : public ::testing::TestWithParam<char> {
protected:
    void SetUp() override
    {
        program.write("skarn.spr", test_sprite_file());
        program.write("run.keys", std::string("type ") + GetParam() + "\n" +
                                      test_support::read_file(SCRIPT_DIR "/whole_run.keys"));
        status = program.run("run.keys", ".", "--sound-log sound.log");
    }

    std::string text(const char* snap) { return program.snapshot(snap, ".txt", "."); }
    std::vector<uint8_t> vram(const char* snap) { return program.vram(snap, "."); }
    bool ega() const { return GetParam() != 'c'; }

    int count_on_screen(const std::vector<uint8_t>& bytes, int cell)
    {
        int n = 0;
        for (int y = 2; y <= 18; ++y) {
            for (int x = 1; x <= 38; ++x) {
                n += tile_in_vram(bytes, x, y).cell == cell ? 1 : 0;
            }
        }
        return n;
    }

    test_support::HeadlessRun program{SKARN_PATH, "skarn_whole_run"};
    int status = -1;
};

}  // namespace

TEST_P(WholeRun, PlaysThroughToTheClosingScreens)
{
    ASSERT_EQ(status, 0) << program.output() << program.errors();

    std::string title = text("title");
    EXPECT_EQ(row_of(title, 1), "");
    EXPECT_EQ(row_of(title, 4), "                       +   Z I R I Z   I I   +");
    EXPECT_EQ(row_of(title, 18).substr(46), "Mines fall each second! (F1)");
    EXPECT_EQ(row_of(text("title_each_move"), 18).substr(46), "Mines fall each move.   (F1)");

    // The first level: nothing has fallen yet, the pick-ups are laid out.
    std::vector<uint8_t> level1 = vram("level1");
    EXPECT_EQ(row_of(text("level1"), 1), "         Score: 0  Fall-Rate: 7  Wiper: 0  Dynamite: 4  Hi: 0");
    EXPECT_EQ(count_on_screen(level1, tile_heart), 4);
    EXPECT_EQ(count_on_screen(level1, tile_wiper), 5);
    EXPECT_EQ(count_on_screen(level1, tile_dynamite), 1);
    EXPECT_EQ(count_on_screen(level1, tile_mine), 0);
    int hero = tile_in_vram(level1, 20, 10).cell;
    EXPECT_TRUE(hero == tile_hero || hero == tile_hero_blink);
    EXPECT_EQ(tile_in_vram(level1, 0, 1).cell, tile_wall);

    // The walls change colour with the level; on CGA there is one colour.
    std::vector<uint8_t> level2 = vram("level2");
    EXPECT_EQ(row_of(text("level2"), 1), "         Score: 31  Fall-Rate: 10  Wiper: 0  Dynamite: 5  Hi: 0");
    EXPECT_EQ(count_on_screen(level2, tile_mine), 0);
    EXPECT_EQ(tile_in_vram(level1, 39, 19).colour, ega() ? 9 : 0);
    EXPECT_EQ(tile_in_vram(level2, 39, 19).colour, ega() ? 10 : 0);
    EXPECT_EQ(row_of(text("level3"), 1), "         Score: 91  Fall-Rate: 13  Wiper: 0  Dynamite: 5  Hi: 0");

    // ESC kept the score; the next game shows it as the best so far.
    EXPECT_EQ(row_of(text("title_after_first"), 1), "                             High Score : 91");
    EXPECT_EQ(row_of(text("filled"), 1), "         Score: 0  Fall-Rate: 7  Wiper: 0  Dynamite: 4  Hi: 91");

    // Left alone in the each-second mode the field fills up with mines
    // until placements fail; the pick-ups stay.
    std::vector<uint8_t> filled = vram("filled");
    EXPECT_GT(count_on_screen(filled, tile_mine), 600);
    EXPECT_EQ(count_on_screen(filled, tile_heart), 4);

    // The step onto a mine: eight rounds of 500 Hz and 1000 Hz (sounding
    // about a tenth lower), then the title screen's sweep.
    std::string sound = test_support::read_file(program.dir() / "sound.log");
    std::string death;
    for (int i = 0; i < 8; ++i) {
        death += " on 448.2\n";
        death += " off\n";
        death += " on 896.5\n";
        death += " off\n";
    }
    std::string tones;
    std::istringstream log(sound);
    for (std::string line; std::getline(log, line);) {
        tones += line.substr(line.find(' ')) + "\n";
    }
    EXPECT_NE(tones.find(death), std::string::npos);
    EXPECT_EQ(row_of(text("title_after_second"), 1), "                             High Score : 91");

    EXPECT_NE(row_of(text("closing_notice"), 17).find("Hit SPACE to Continue."), std::string::npos);
    EXPECT_NE(row_of(text("order_form"), 1).find("ORDER FORM"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Adapters, WholeRun, ::testing::Values('c', 'e'),
                         [](const ::testing::TestParamInfo<char>& param) {
                             return std::string(param.param == 'c' ? "CGA" : "EGA");
                         });

namespace {

// skarn on EGA in the each-second mode, from the title into the first
// level, then `pointer` (lines of the script); Kiro starts at (20, 10).
class PointerRun : public ::testing::Test {
protected:
    void run(const std::string& pointer)
    {
        program.write("skarn.spr", test_sprite_file());
        program.write("run.keys", "type e\nkey Space\nkey Space\nwait 3\nsnap start\n" + pointer + "snap end\nend\n");
        ASSERT_EQ(program.run("run.keys", "."), 0) << program.errors();
    }
    std::vector<uint8_t> vram(const char* snap) { return program.vram(snap, "."); }
    std::string status(const char* snap) { return row_of(program.snapshot(snap, ".txt", "."), 1); }
    // Where Kiro stands in a snapshot; (0, 0) when he is nowhere.
    std::pair<int, int> kiro(const char* snap)
    {
        const std::vector<uint8_t> bytes = vram(snap);
        for (int y = 2; y <= 18; ++y) {
            for (int x = 1; x <= 38; ++x) {
                const int cell = tile_in_vram(bytes, x, y).cell;
                if (cell == tile_hero || cell == tile_hero_blink) {
                    return {x, y};
                }
            }
        }
        return {0, 0};
    }

    test_support::HeadlessRun program{SKARN_PATH, "skarn_pointer"};
};

// The pixel 200 columns and 84 rows (as tall as 200 columns on a 4:3
// screen) from the middle of Kiro's start square in direction (dx, dy).
std::string toward(int dx, int dy)
{
    return std::to_string(328 + 200 * dx) + " " + std::to_string(103 + 84 * dy);
}

}  // namespace

TEST_F(PointerRun, APressHeldTowardEachOfTheEightBearingsWalksKiroThatWay)
{
    const std::pair<int, int> bearings[] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    for (const auto& [dx, dy] : bearings) {
        const std::string at = toward(dx, dy);
        run("press " + at + "\nwait 13\nrelease " + at + "\n");
        ASSERT_EQ(kiro("start"), std::make_pair(20, 10));
        const auto [x, y] = kiro("end");
        const int steps = dx != 0 ? (x - 20) * dx : (y - 10) * dy;
        EXPECT_GE(steps, 3) << "toward " << dx << ", " << dy << ": the press and its repeats";
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(20 + steps * dx, 10 + steps * dy))
            << "toward " << dx << ", " << dy;
    }
}

TEST_F(PointerRun, ATapWithinOnePollStepsOnceAndTheSecondButtonBlasts)
{
    // Kiro shows on his new square from the poll after the step.
    run("click " + toward(1, 0) + "\nwait 1\nsnap tapped\nclick right 100 100\nwait 1\n");
    EXPECT_EQ(kiro("tapped"), std::make_pair(21, 10));
    EXPECT_NE(status("tapped").find("Dynamite: 4"), std::string::npos) << status("tapped");
    EXPECT_NE(status("end").find("Dynamite: 3"), std::string::npos) << status("end");
    EXPECT_EQ(kiro("end"), std::make_pair(21, 10));
}

TEST_F(PointerRun, APressOnKiroHimselfGoesNowhere)
{
    run("press 328 103\nwait 20\nrelease 328 103\n");
    EXPECT_EQ(kiro("end"), std::make_pair(20, 10));
}
