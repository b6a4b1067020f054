// lorim under the fuzz harness.
#include "fiverow/game.h"
#include "fiverow/program.h"
#include "tests/fuzz/program_run.h"

namespace fuzz {

// The static is built on the first call and then shared, so references to it stay valid for the
// whole process. Extended keys need the explicit length 2, because a string made from a plain
// literal would end at its leading zero byte.
const ProgramUnderTest& program_under_test()
{
    // clang-format off
    static const ProgramUnderTest lorim = {
        "lorim",
        fiverow::run,
        [] { fiverow::game = fiverow::Game{}; },
        {"e", "c", "v", " ", "\x1b", "\r", "!", "+", "-", "a", "g", "n", "1", "2", "3", "4", "6", "7", "8",
         "9", std::string("\0;", 2), std::string("\0<", 2), std::string("\0H", 2), std::string("\0P", 2),
         std::string("\0K", 2), std::string("\0M", 2), std::string("\0G", 2), std::string("\0I", 2),
         std::string("\0O", 2), std::string("\0Q", 2), "\b"},
        20000,
        StretchLimits{},
    };
    // clang-format on
    return lorim;
}

}  // namespace fuzz
