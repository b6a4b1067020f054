// The title screen, the mode choice and the high score of the run.
#include <gtest/gtest.h>

#include <algorithm>

#include "mines/game.h"
#include "mines/play.h"
#include "mines/program.h"
#include "mines/texts.h"
#include "mines/title.h"
#include "tests/mines/skarn_pc.h"
#include "toolkit/shell.h"
#include "toolkit/state.h"

using namespace mines;
using namespace skarn_test;

namespace {

constexpr int esc = 27;
// An extended key arrives as 0 and then its scan code. The scan code of F1, 59, is also the
// character code of ';', which is why both are tried as the mode key.
constexpr int f1 = 59;
const char each_second_line[] = "Mines fall each second! (F1)";
// Padded to the 28 characters of the other line, so that either one written over the other leaves
// nothing of it standing.
const char each_move_line[] = "Mines fall each move.   (F1)";

// Each test queues its keys in the host, runs the title screen to its end and then reads the text,
// the video memory and the game state it left behind.
class TitleTest : public ::testing::Test {
protected:
    void SetUp() override { fresh_pc(host, 1); }

    // Runs the title screen on the queued keys, which must end it.
    void show_title()
    {
        emu::RunResult result = run_as_program([] { title_screen(); });
        EXPECT_EQ(result.reason, emu::EndReason::returned);
        // A key left over means that the screen ended before it had read the whole script.
        EXPECT_TRUE(host.keys.empty());
    }

    SkarnHost host;
};

std::string columns_from(const std::string& row, size_t column)
{
    // Columns count from 1. Rows come without trailing spaces and may be short, and substr throws
    // when it starts beyond the end, hence the test of the size.
    return row.size() < column ? std::string() : row.substr(column - 1);
}

}  // namespace

TEST_F(TitleTest, ShowsTheTitleInstructionsLegendAndBorder)
{
    host.keys.push_back(' ');
    show_title();
    EXPECT_EQ(toolkit.last_key, ' ');
    EXPECT_EQ(emu::machine().video_mode(), 0x0E);
    EXPECT_EQ(columns_from(text_row(4), 24), "+   Z I R I Z   I I   +");
    EXPECT_EQ(text_row(8), "     Guide Kiro through the falling mines to collect the hearts.");
    EXPECT_EQ(text_row(14), "       Hit 'd' during play to use a stick of dynamite. Hit the F1 key NOW");
    EXPECT_EQ(text_row(15), "     to select Mines/second (Action) or Mines/move (Strategy) modes.");
    // The prompt fills 40 columns, and the six spaces put the mode line at column 47, where the
    // other tests look for it.
    EXPECT_EQ(text_row(18), std::string("         Hit SPACE to play, ESC to Exit.") + std::string(6, ' ') +
                                each_second_line);
    EXPECT_EQ(columns_from(text_row(23), 18), "Kiro      Mine      Wiper   Dynamite    Hearts");
    // With no high score yet, row 1 stays empty.
    EXPECT_EQ(text_row(1), "");
    // Yellow title and instructions, light green legend, light cyan mode.
    struct Colour {
        int column, row, colour;
    };
    std::vector<uint8_t> vram = emu::machine().vram_dump();
    // Each position holds the first character of a text, since a blank cell has no lit pixel to
    // take a colour from. Columns 18 and 58 of row 23 are the K of Kiro and the H of Hearts, the
    // two ends of the legend.
    for (Colour c : {Colour{24, 4, 14}, Colour{6, 8, 14}, Colour{10, 18, 14}, Colour{18, 23, 10},
                     Colour{58, 23, 10}, Colour{47, 18, 11}}) {
        EXPECT_EQ(test_support::text_colour(vram, c.column, c.row, 8), c.colour)
            << "column " << c.column << " row " << c.row;
    }

    struct Sample {
        int x;
        int16_t tile;
    };
    for (Sample s :
         {Sample{14, tile_mine}, Sample{19, tile_wiper}, Sample{24, tile_dynamite}, Sample{29, tile_heart}}) {
        EXPECT_EQ(tile_on_screen(s.x, 16).cell, s.tile);
    }
    // The sample blinks with the clock, so either frame may be showing when SPACE ends the screen.
    int hero = tile_on_screen(9, 16).cell;
    EXPECT_TRUE(hero == tile_hero || hero == tile_hero_blink);
    EXPECT_EQ(tile_on_screen(0, 1).cell, tile_wall);
    EXPECT_EQ(tile_on_screen(39, 19).cell, tile_wall);
    EXPECT_EQ(tile_on_screen(0, 1).colour, 9);
    EXPECT_EQ(tile_on_screen(20, 10).cell, -1);
    // The sweep: five rising steps (the speaker is switched on first, at
    // whatever pitch was set before).
    std::vector<double> notes = host.notes();
    // Must be an ASSERT: with fewer than five notes, end() - 5 would point before the start of the
    // vector.
    ASSERT_GE(notes.size(), 5u);
    std::vector<double> steps(notes.end() - 5, notes.end());
    // The inner division is between integers, as a timer divisor has to be whole: 1331000 / 500 =
    // 2662 gives 448.2 Hz, and 1331000 / 1700 is cut to 782, giving 1525.8 Hz.
    EXPECT_NEAR(steps.front(), 1193182.0 / (1331000 / 500), 0.1);
    EXPECT_NEAR(steps.back(), 1193182.0 / (1331000 / 1700), 0.1);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
}

TEST_F(TitleTest, WallsAreDrawnInTheOddLevelColourAfterAnEvenLevel)
{
    // 10 is the wall colour that level 2 leaves behind. The stored colour and a drawn wall are
    // both checked, because a colour reset only after the drawing would still show 10 on the
    // screen.
    game.tile_colour[tile_wall] = 10;
    host.keys.push_back(' ');
    show_title();
    EXPECT_EQ(game.tile_colour[tile_wall], 9);
    EXPECT_EQ(tile_on_screen(39, 10).colour, 9);
}

TEST_F(TitleTest, HighScoreIsShownOnlyWhenNotZero)
{
    game.high_score = 250;
    host.keys.push_back(esc);
    show_title();
    // SPACE and ESC both end the screen; last_key is what tells them apart afterwards.
    EXPECT_EQ(toolkit.last_key, esc);
    EXPECT_EQ(text_row(1), "                             High Score : 250");
    // In the white that the graphics mode starts with.
    EXPECT_EQ(test_support::text_colour(emu::machine().vram_dump(), 30, 1, 8), 15);
}

TEST_F(TitleTest, F1AndSemicolonToggleTheMode)
{
    struct Case {
        std::vector<int> keys;
        int16_t mode;
        const char* line;
    };
    // A fresh game starts in mode 1, so an odd number of toggles ends in 0 and an even number in
    // 1. The last case holds keys that must leave the mode alone.
    const Case cases[] = {
        {{0, f1}, 0, each_move_line},
        {{0, f1, 0, f1}, 1, each_second_line},
        {{';'}, 0, each_move_line},
        {{';', 0, f1}, 1, each_second_line},
        {{'x', 'D', 13}, 1, each_second_line},
    };
    for (const Case& c : cases) {
        // The mode outlives a title screen, so without a new setup each case would start from the
        // mode the previous one left.
        SetUp();
        host.keys.assign(c.keys.begin(), c.keys.end());
        host.keys.push_back(' ');
        show_title();
        EXPECT_EQ(game.mines_each_second, c.mode);
        EXPECT_EQ(columns_from(text_row(18), 47), c.line);
    }
}

TEST_F(TitleTest, TheModeChoiceSurvivesTheNextTitleScreen)
{
    host.keys = {0, f1, ' '};
    show_title();
    // No setup comes between the two screens; the second gets only SPACE, so the mode it shows can
    // only come from the first.
    host.keys = {' '};
    show_title();
    EXPECT_EQ(game.mines_each_second, 0);
    EXPECT_EQ(columns_from(text_row(18), 47), each_move_line);
}

TEST_F(TitleTest, CreditLineCoversTheHighScoreAndCanBeRepeated)
{
    game.high_score = 31000;
    // The second '!' must write the credit to the same place, neither shifted nor appended.
    host.keys = {'!', '!', esc};
    show_title();
    std::string row = text_row(1);
    EXPECT_EQ(row.substr(0, 19), std::string(19, ' '));
    // 48 characters from column 20 that name the program and its author,
    // over the whole of the high score (columns 30 to 46).
    std::string credit = columns_from(row, 20);
    EXPECT_EQ(credit.size(), 48u) << credit;
    EXPECT_NE(credit.find("skarn"), std::string::npos) << credit;
    EXPECT_NE(credit.find("The PC Games Project"), std::string::npos) << credit;
    EXPECT_EQ(credit.find("High Score"), std::string::npos) << credit;
    // In the current text colour, the mode line's light cyan, over the
    // white high score.
    EXPECT_EQ(test_support::row_colours(emu::machine().vram_dump(), 1, 1, 80, 8), "11");
}

TEST_F(TitleTest, SampleCharacterBlinksEveryEightTicks)
{
    struct Case {
        double now;
        int16_t frame;
    };
    // The sweep takes five tick edges before the first blink: from 10.5 the
    // sample is drawn at tick 15.
    host.tick_read_cost = 0.0001;
    // The frame follows the 8s bit of the tick at which the sample is drawn. Five edges after 10.5
    // is tick 15, with the bit set, which shows tile_hero; 18.5 leads to tick 23, with the bit
    // clear, which shows tile_hero_blink. Likewise 35.5 leads to 40 and 43.5 to 48.
    for (Case c : {Case{10.5, tile_hero}, Case{18.5, tile_hero_blink}, Case{35.5, tile_hero},
                   Case{43.5, tile_hero_blink}}) {
        host.now = c.now;
        // One idle poll lets the sample be drawn; the next request finds the queue empty and stops
        // the program with that frame still on the screen.
        host.keys = {no_key};
        emu::RunResult result = run_as_program([] { title_screen(); });
        EXPECT_EQ(result.code, out_of_keys);
        EXPECT_EQ(tile_on_screen(9, 16).cell, c.frame) << c.now;
    }
}

TEST(HighScore, KeepsTheBetterScoreOfTheRun)
{
    struct Case {
        int16_t score, high_score, kept;
    };
    // Covers a better, an equal and a lower score, and a negative one, which must not replace the
    // 0 of a run without a high score.
    for (Case c : {Case{30, 20, 30}, Case{20, 20, 20}, Case{10, 20, 20}, Case{0, 0, 0}, Case{-5, 0, 0}}) {
        game = Game{};
        game.score = c.score;
        game.high_score = c.high_score;
        program_settings.after_game();
        EXPECT_EQ(game.high_score, c.kept) << c.score << " vs " << c.high_score;
    }
}

TEST(Settings, WhatTheProgramHandsToTheShell)
{
    EXPECT_STREQ(program_settings.sprite_file_name, "skarn.spr");
    // This address stays valid when a test assigns a fresh Game, since the assignment fills the
    // same global object.
    EXPECT_EQ(program_settings.sprite_buffer, game.sprite_buffer);
    EXPECT_EQ(program_settings.sprite_length, 400);
    EXPECT_EQ(program_settings.ega_mode, 0x0E);
    EXPECT_EQ(program_settings.jingle_notes, 4);
    EXPECT_EQ(program_settings.wait_space_ticks, 20);
    EXPECT_EQ(program_settings.play_game, &play_game);
    EXPECT_EQ(program_settings.title_screen, &title_screen);
}

TEST(Settings, TheGraphicsQuestionSoundsTheFourNoteJingle)
{
    SkarnHost host;
    fresh_pc(host, 1);
    host.type("e");
    // The result is not checked: only the notes sounded matter here, not how the program ended.
    run_as_program([] { show_notice(1); });
    using test_support::sounded_hz;
    // The doubles are compared exactly, so sounded_hz has to give the pitch after the rounding to
    // a timer divisor, not the nominal one.
    EXPECT_EQ(host.notes(),
              std::vector<double>({sounded_hz(500), sounded_hz(1000), sounded_hz(500), sounded_hz(750)}));
}

TEST(Settings, EnteringPlayClearsTheFieldAndTheHighScore)
{
    SkarnHost host;
    fresh_pc(host, 2);
    // The score and the mine are planted first, so that the checks below fail if enter_play leaves
    // either alone.
    game.high_score = 90;
    game.tile_map[300] = tile_mine;
    program_settings.enter_play();
    EXPECT_EQ(game.high_score, 0);
    // The count takes in the whole map, border included, so no wall may be in it yet at this
    // point.
    EXPECT_EQ(count_tiles(tile_empty), map_size);
    EXPECT_EQ(emu::machine().video_mode(), 0x0E);
}
