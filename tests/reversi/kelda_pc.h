// A fresh emulated PC and a fresh game for kelda's unit tests: the shared
// test host (keys queued by the test, a clock that moves a little at every
// tick read and idle keyboard poll), and a sprite set whose pictures are
// told apart by colour.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "reversi/game.h"
#include "tests/support/pc_test.h"

namespace kelda_test {

// The settings kelda runs with and its texts, a machine reset for each test
// with EGA chosen, a fresh game, and the solid pictures of solid_sprites.h
// in the sprite buffer.
class KeldaPc : public test_support::PcTest {
protected:
    void SetUp() override;

    // A fresh board of the given size and pattern, drawn on a cleared
    // graphics screen.
    void new_board(int16_t size, int16_t pattern = 0);
    // Sets square (x, y), counted from the top left as the board is, to v.
    static void put(int x, int y, int16_t v);
    static int16_t at(int x, int y);

    // The picture on board square (x, y): 0..4, or -1 for anything else.
    static int picture_at(int x, int y);
    // The colour of the first lit pixel of text cell (c, r), 0 if none.
    static int text_colour_at(int c, int r);
};

// A fresh game on a board given as rows of characters, top row first: '.'
// empty, 'W' White, 'B' Black, '#' blocked. Sets board_size, stride and the
// weights of pattern 0, then the squares.
void load_board(const std::vector<std::string>& rows);

// Names of the empty squares where side_to_move has a legal move, with the
// move values, in scan order: "D6=0 C5=0 ...".
std::string legal_moves();

}  // namespace kelda_test
