// A fixture for tests of a game's routines on the emulated PC: the host, and
// the ways of running the routines and reading the text screen that the game
// suites share. Each game's fixture derives from it and sets up the machine,
// the toolkit and its game.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/screen_reading.h"
#include "tests/support/test_host.h"

namespace test_support {

class PcTest : public ::testing::Test {
protected:
    TestHost host;

    // Runs body() as the program on the machine until it returns.
    static emu::RunResult run(const std::function<void()>& body) { return run_as_program(body); }

    // Row r (1..25) of the text screen, trailing spaces removed.
    static std::string text_row(int r) { return test_support::text_row(r); }
    // The text from column c (1..80) of row r to the end of the row.
    static std::string text_from(int c, int r) { return test_support::text_from(c, r); }
};

}  // namespace test_support
