// The tile map, random placement and the level set-up.
#include <gtest/gtest.h>

#include "mines/display.h"
#include "mines/field.h"
#include "mines/game.h"
#include "tests/mines/skarn_pc.h"
#include "toolkit/state.h"

using namespace mines;
using namespace skarn_test;

namespace {

// SetUp has to follow fresh_pc with clear_field: the reset leaves the screen in text mode, where
// there are no tile pixels for tile_on_screen to read back.
class FieldTest : public ::testing::TestWithParam<int16_t> {
protected:
    void SetUp() override
    {
        fresh_pc(host, GetParam());
        clear_field();
    }
    SkarnHost host;
};

// Adapter 1 is fixed here because colours can be read back only from the four planes; for CGA
// memory the reader reports colour 0 whatever was drawn.
class EgaFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh_pc(host, 1);
        clear_field();
    }
    SkarnHost host;
};

// Walls fill rows 1 and 19 and columns 0 and 39. That leaves x 1..38 and y 2..18 as the interior,
// 38 * 17 = 646 squares, the number the counts further down rely on.
bool walls_complete()
{
    for (int16_t x = 0; x < 40; ++x) {
        if (get_tile(x, 1) != tile_wall || get_tile(x, 19) != tile_wall) {
            return false;
        }
    }
    for (int16_t y = 1; y <= 19; ++y) {
        if (get_tile(0, y) != tile_wall || get_tile(39, y) != tile_wall) {
            return false;
        }
    }
    return true;
}

// The generator advanced by `draws` from its start value.
uint32_t state_after(int draws)
{
    // A new Lcg starts at state 1, so comparing the result with toolkit.random_state works only if
    // nothing has drawn a number between fresh_pc and the call under test.
    Lcg lcg;
    for (int i = 0; i < draws; ++i) {
        lcg.next();
    }
    return lcg.state;
}

}  // namespace

TEST_P(FieldTest, ClearFieldEntersTheProgramsModeAndEmptiesTheMap)
{
    // SetUp has already emptied the map once, so a mine is planted to give the second clear_field
    // something to remove.
    game.tile_map[500] = tile_mine;
    clear_field();
    // Adapters 1 and 2 share mode 0x0E, 640 x 200 in 16 colours with memory at A000; adapter 0
    // gets the CGA mode 6 at B800.
    EXPECT_EQ(emu::machine().video_mode(), GetParam() == 0 ? 6 : 0x0E);
    EXPECT_EQ(toolkit.screen_base, GetParam() == 0 ? 0xB800 : 0xA000);
    EXPECT_EQ(count_tiles(tile_empty), map_size);
}

TEST_P(FieldTest, SetTileStoresAndDrawsTheCellAtTheTilesPlace)
{
    struct Case {
        int16_t x, y, code;
    };
    // The first two cases are opposite corners of the walled area, so an error in the column or
    // row arithmetic shows at the extremes.
    for (Case c : {Case{0, 1, tile_wall}, Case{39, 19, tile_heart}, Case{20, 10, tile_hero},
                   Case{1, 2, tile_dynamite}}) {
        set_tile(c.x, c.y, c.code);
        EXPECT_EQ(get_tile(c.x, c.y), c.code);
        EXPECT_EQ(tile_on_screen(c.x, c.y).cell, c.code) << c.x << "," << c.y;
    }
    // The neighbours are untouched: still the black of a fresh mode.
    EXPECT_EQ(tile_on_screen(1, 1).cell, -1);
    // Blank memory reads as zeros, while the test pattern of cell 0 starts with 1, so an undrawn
    // square yields -1 and not cell 0.
    EXPECT_EQ(tile_on_screen(38, 19).cell, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, FieldTest, ::testing::Values(0, 1, 2), [](const ::testing::TestParamInfo<int16_t>& adapter) {
        return std::string(adapter.param == 0 ? "CGA" : adapter.param == 1 ? "EGA" : "VGA");
    });

TEST_F(EgaFieldTest, EachTileIsDrawnInItsColourValue)
{
    // Indexed by tile code, so it needs an entry for every code up to tile_dynamite. The value is
    // a mask of the planes left clear: 9 is 1 + 8, so planes 0 and 3 are empty and planes 1 and 2
    // carry the sprite.
    const int16_t expected[] = {0, 0, 9, 13, 9, 12, 9, 11, 0, 9, 11};
    for (int16_t code = 0; code <= tile_dynamite; ++code) {
        // The code doubles as the column, which keeps the tiles side by side in row 5 without
        // overwriting one another.
        set_tile(code, 5, code);
        ScreenTile shown = tile_on_screen(code, 5);
        EXPECT_EQ(shown.cell, code);
        EXPECT_EQ(shown.colour, expected[code]) << "tile " << code;
    }
}

TEST_F(EgaFieldTest, LevelProgression)
{
    // new_game leaves the fall rate at 4 and start_level raises it first, hence 4 + 3 = 7 on level
    // 1. It grows by 3 up to 22 on level 6 and by 2 after that. Dynamite goes up on levels 3, 7
    // and 11, and the wall colour alternates between 9 and 10.
    struct Level {
        int16_t fall_rate, dynamite_tiles, wall_colour;
    };
    // clang-format off
    const Level levels[] = {{7, 1, 9},   {10, 1, 10}, {13, 2, 9},  {16, 2, 10},
                            {19, 2, 9},  {22, 2, 10}, {24, 3, 9},  {26, 3, 10},
                            {28, 3, 9},  {30, 3, 10}, {32, 4, 9}};
    // clang-format on
    new_game();
    int16_t number = 0;
    for (Level expected : levels) {
        ++number;
        start_level();
        SCOPED_TRACE(number);
        EXPECT_EQ(game.level, number);
        EXPECT_EQ(game.fall_rate, expected.fall_rate);
        EXPECT_EQ(game.dynamite_per_level, expected.dynamite_tiles);
        EXPECT_EQ(count_tiles(tile_dynamite), expected.dynamite_tiles);
        EXPECT_EQ(count_tiles(tile_heart), 4);
        EXPECT_EQ(count_tiles(tile_wiper), 5);
        EXPECT_EQ(count_tiles(tile_mine), 0);
        EXPECT_EQ(get_tile(20, 10), tile_hero);
        EXPECT_EQ(game.hero_x, 20);
        EXPECT_EQ(game.hero_y, 10);
        EXPECT_TRUE(walls_complete());
        EXPECT_EQ(tile_on_screen(0, 1).colour, expected.wall_colour);
        EXPECT_EQ(tile_on_screen(39, 19).colour, expected.wall_colour);
    }
}

TEST_F(EgaFieldTest, StartLevelClearsCollectedHeartsAndWipersButKeepsDynamiteAndScore)
{
    new_game();
    start_level();
    game.hearts_collected = 3;
    game.wipers = 6;
    game.dynamite = 9;
    game.score = 120;
    // Stored without set_tile, as only the map matters here; the second start_level has to remove
    // it.
    game.tile_map[42 + 40 * 12] = tile_mine;
    start_level();
    EXPECT_EQ(game.hearts_collected, 0);
    EXPECT_EQ(game.wipers, 0);
    EXPECT_EQ(game.dynamite, 9);
    EXPECT_EQ(game.score, 120);
    EXPECT_EQ(count_tiles(tile_mine), 0);
}

TEST_F(EgaFieldTest, FirstLevelLayoutIsTheSameOnEveryRun)
{
    new_game();
    start_level();
    std::vector<uint8_t> first(game.tile_map, game.tile_map + map_size);

    // The first heart takes the first two numbers of the never-seeded
    // generator (the start square cannot be drawn at level start: it is
    // not empty, and an occupied square would only push it later).
    Lcg lcg;
    // From state 1 the generator gives 346 and then 130, so x = 346 % 38 + 1 = 5 and y = 130 % 17
    // + 2 = 13.
    int x = lcg.next() % 38 + 1;
    int y = lcg.next() % 17 + 2;
    EXPECT_EQ(get_tile(static_cast<int16_t>(x), static_cast<int16_t>(y)), tile_heart);

    // The second run uses another adapter, so the comparison also shows that the layout does not
    // depend on the display. fresh_pc puts the generator back to its start value.
    fresh_pc(host, 2);
    clear_field();
    new_game();
    start_level();
    EXPECT_EQ(std::vector<uint8_t>(game.tile_map, game.tile_map + map_size), first);
}

TEST_F(EgaFieldTest, PlaceRandomTakesOnlyEmptyInteriorSquares)
{
    for (int16_t occupant :
         {tile_wall, tile_heart, tile_wiper, tile_dynamite, tile_mine, tile_hero, tile_hero_blink}) {
        SCOPED_TRACE(occupant);
        clear_field();
        draw_walls();
        fill_interior(occupant);
        // Every other square of the interior is left free.
        for (int16_t y = 2; y <= 18; ++y) {
            // Even rows start at x = 1 and odd rows at x = 2, a checkerboard with 19 free squares
            // in each of 17 rows: 323 in all, well above the 100 placements.
            for (int16_t x = static_cast<int16_t>(1 + y % 2); x <= 38; x = static_cast<int16_t>(x + 2)) {
                set_tile(x, y, tile_empty);
            }
        }
        std::vector<uint8_t> before(game.tile_map, game.tile_map + map_size);
        for (int i = 0; i < 100; ++i) {
            // tile_blast is not among the occupants, so whatever carries it afterwards was put
            // there by place_random.
            place_random(tile_blast);
        }
        EXPECT_EQ(count_tiles(tile_blast), 100);
        for (int i = 0; i < map_size; ++i) {
            if (game.tile_map[i] == tile_blast) {
                EXPECT_EQ(before[static_cast<size_t>(i)], tile_empty) << "square " << i;
            } else {
                EXPECT_EQ(game.tile_map[i], before[static_cast<size_t>(i)]) << "square " << i;
            }
        }
    }
}

TEST_F(EgaFieldTest, PlaceRandomGivesUpAfter201ProbesAndDrawsOneMorePair)
{
    fill_interior(tile_heart);
    std::vector<uint8_t> before(game.tile_map, game.tile_map + map_size);
    place_random(tile_mine);
    EXPECT_EQ(std::vector<uint8_t>(game.tile_map, game.tile_map + map_size), before);
    // A probe takes two numbers, one for x and one for y. 201 failed probes plus the extra pair
    // make 202 pairs, or 404 numbers.
    EXPECT_EQ(toolkit.random_state, state_after(2 * 202));
}

TEST_F(EgaFieldTest, RemoveRandomMineGivesUpAfter11ProbesAndDrawsOneMorePair)
{
    fill_interior(tile_heart);
    remove_random_mine();
    EXPECT_EQ(count_tiles(tile_heart), 38 * 17);
    // 11 failed probes and the extra pair make 12 pairs, or 24 numbers; comparing the state
    // catches a changed probe limit that the map would not show.
    EXPECT_EQ(toolkit.random_state, state_after(2 * 12));
}

TEST_F(EgaFieldTest, RemoveRandomMineEmptiesTheFirstMineFound)
{
    fill_interior(tile_mine);
    remove_random_mine();
    Lcg lcg;
    int x = lcg.next() % 38 + 1;
    int y = lcg.next() % 17 + 2;
    EXPECT_EQ(count_tiles(tile_mine), 38 * 17 - 1);
    EXPECT_EQ(get_tile(static_cast<int16_t>(x), static_cast<int16_t>(y)), tile_empty);
    EXPECT_EQ(tile_on_screen(x, y).cell, tile_empty);
    // With mines everywhere the first probe succeeds, at (5, 13), and no extra pair is drawn after
    // a success.
    EXPECT_EQ(toolkit.random_state, state_after(2));
}

TEST_F(EgaFieldTest, ReplaceAroundTouchesTheThreeByThreeBlockOnly)
{
    fill_interior(tile_mine);
    // A different code in the centre shows that only squares holding the searched code change; the
    // loops cover 5 x 5 squares to catch a spill into the outer ring.
    set_tile(10, 10, tile_hero);
    replace_around(10, 10, tile_mine, tile_blast);
    for (int16_t y = 8; y <= 12; ++y) {
        for (int16_t x = 8; x <= 12; ++x) {
            bool in_block = x >= 9 && x <= 11 && y >= 9 && y <= 11;
            int16_t expected = x == 10 && y == 10 ? tile_hero : in_block ? tile_blast : tile_mine;
            EXPECT_EQ(get_tile(x, y), expected) << x << "," << y;
            EXPECT_EQ(tile_on_screen(x, y).cell, expected) << x << "," << y;
        }
    }
    // The centre is replaced too when it holds the code.
    replace_around(10, 10, tile_hero, tile_empty);
    EXPECT_EQ(get_tile(10, 10), tile_empty);
}

TEST_F(EgaFieldTest, StatusLineShowsTheCountersAndBlanksALongerLine)
{
    new_game();
    start_level();
    EXPECT_EQ(text_row(1), "         Score: 0  Fall-Rate: 7  Wiper: 0  Dynamite: 4  Hi: 0");
    game.score = 1234;
    game.wipers = 10;
    game.high_score = 500;
    draw_status();
    EXPECT_EQ(text_row(1), "         Score: 1234  Fall-Rate: 7  Wiper: 10  Dynamite: 4  Hi: 500");
    // Going from 10 to 9 shortens the line by one character. Without blanking, the last 0 of the
    // old line would stay and the end would read "Hi: 5000".
    game.wipers = 9;
    draw_status();
    EXPECT_EQ(text_row(1), "         Score: 1234  Fall-Rate: 7  Wiper: 9  Dynamite: 4  Hi: 500");
}

TEST_F(EgaFieldTest, NewGameResetsTheGameButNotTheRun)
{
    game.score = 77;
    game.level = 5;
    game.fall_rate = 22;
    game.dynamite = 0;
    game.high_score = 40;
    game.mines_each_second = 0;
    new_game();
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.level, 0);
    // Level 0 and rate 4 are the values before a level starts; start_level turns them into level 1
    // and rate 7.
    EXPECT_EQ(game.fall_rate, 4);
    EXPECT_EQ(game.hearts_per_level, 4);
    EXPECT_EQ(game.wipers_per_level, 5);
    EXPECT_EQ(game.dynamite, 4);
    EXPECT_EQ(game.high_score, 40);
    EXPECT_EQ(game.mines_each_second, 0);
}
