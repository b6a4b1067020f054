// kelda under the fuzz harness.
#include "reversi/game.h"
#include "reversi/program.h"
#include "tests/fuzz/program_run.h"

namespace fuzz {

const ProgramUnderTest& program_under_test()
{
    // clang-format off
    static const ProgramUnderTest kelda = {
        "kelda",
        reversi::run,
        [] { reversi::game = reversi::Game{}; },
        {"e", "c", "v", " ", "\x1b", "\r", "!", "+", "-", "a", "d", "g", "i", "p", "1", "2", "3", "4", "6", "7",
         "8", "9", std::string("\0;", 2), std::string("\0<", 2), std::string("\0=", 2), std::string("\0>", 2),
         std::string("\0C", 2), std::string("\0D", 2), std::string("\0H", 2), std::string("\0P", 2),
         std::string("\0K", 2), std::string("\0M", 2), std::string("\0G", 2), std::string("\0I", 2),
         std::string("\0O", 2), std::string("\0Q", 2), "\b"},
        // Auto-play on the largest board at IQ 4 takes seconds a move
        // here, and every idle poll is a move.
        2000,
        // A traced IQ-4 search writes a trace entry for every position it
        // looks at before it waits for SPACE: some 2.3 million seam calls
        // in the middle of a game on the largest board.
        {1000, 50000000},
    };
    // clang-format on
    return kelda;
}

}  // namespace fuzz
