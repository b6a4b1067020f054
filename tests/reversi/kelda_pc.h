// A fresh emulated PC and a fresh game for kelda's unit tests: keys queued
// by the test, a clock that moves a little at every tick read and keyboard
// poll, and a sprite set whose pictures are told apart by colour.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/emu/machine.h"
#include "reversi/game.h"
#include "toolkit/state.h"

namespace kelda_test {

struct ScriptedHost : emu::Host {
    std::deque<int> keys;
    double now = 0;
    double tick_read_cost = 1.0 / 16;
    double idle_poll_cost = 0.5;
    std::vector<double> tones;  // every change of the speaker: Hz, or 0 when silenced
    int key_reads = 0;
    int max_key_reads = 200000;  // ends a test whose program never stops polling

    double elapsed_ticks() override;
    int next_key() override;
    void speaker_changed(double hz) override { tones.push_back(hz); }

    void type(const std::string& text);
    void extended(int scan_code);
};

// The settings kelda runs with and its texts, a machine reset for each test
// with EGA chosen, a fresh game, and the solid pictures of solid_sprites.h
// in the sprite buffer.
class KeldaPc : public ::testing::Test {
protected:
    ScriptedHost host;

    void SetUp() override;

    // Runs body() as the program on the machine until it returns.
    template <typename Body>
    emu::RunResult run(Body body)
    {
        static Body* current;
        current = &body;
        return emu::run_program([] { (*current)(); });
    }

    // A fresh board of the given size and pattern, drawn on a cleared
    // graphics screen.
    void new_board(int16_t size, int16_t pattern = 0);
    // Sets square (x, y), counted from the top left as the board is, to v.
    static void put(int x, int y, int16_t v);
    static int16_t at(int x, int y);

    // The picture on board square (x, y): 0..4, or -1 for anything else.
    static int picture_at(int x, int y);
    // Row r (1..25) of the text screen, trailing spaces removed.
    static std::string text_row(int r);
    // The text from column c (1..80) of row r to the end of the row.
    static std::string text_from(int c, int r);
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
