// The virtual clock's tick count as the sound log writes it.
#include <gtest/gtest.h>

#include "frontend/files/virtual_clock.h"

namespace {

TEST(FormatTickCount, WritesTheBiosCountExactlyAndRestartsAtMidnight)
{
    const struct {
        uint32_t start;
        uint64_t elapsed_units;
        const char* text;
    } cases[] = {
        {0, 0, "0"},
        {37, 256, "37.25"},
        {40, 512, "40.5"},
        {0, 64, "0.0625"},
        {0, 1, "0.0009765625"},
        {0, 1023, "0.9990234375"},
        {12, 3 * 1024, "15"},
        {1573039, 1024 + 256, "0.25"},  // one tick and a quarter past the last tick of the day
        {1573039, 512, "1573039.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pcfiles::format_tick_count(c.start, c.elapsed_units), c.text)
            << c.start << " + " << c.elapsed_units;
    }
}

}  // namespace
