// A gamepad as keys held: what a front end's key repeat is told as the
// buttons, the D-pad and the stick change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/core/gamepad.h"

namespace {

using frontcore::PadButton;
using frontcore::PcKey;

// Writes each press as "+host_key:code" (the character, or 0 and the scan
// code) and each release as "-host_key".
struct HeldKeys : frontcore::KeyHolder {
    std::vector<std::string> log;
    void press_key(int host_key, PcKey key) override
    {
        log.push_back("+" + std::to_string(host_key) + ":" +
                      (key.is_extended() ? "0," + std::to_string(key.scan) : std::string(1, static_cast<char>(key.ascii))));
    }
    void release_key(int host_key) override { log.push_back("-" + std::to_string(host_key)); }
};

constexpr int half = 16384;

TEST(PadKeys, ADirectionIsOneKeyHeldUntilItChangesOrEnds)
{
    HeldKeys held;
    frontcore::PadKeys pad(held);
    pad.button(PadButton::up, true);
    pad.button(PadButton::right, true);  // up and right: the diagonal
    pad.button(PadButton::up, false);
    pad.stick(-32768, 0);  // the D-pad still holds right: the stick waits
    pad.button(PadButton::right, false);
    pad.stick(-20000, 100);  // still left: nothing new
    pad.stick(half - 1, 0);  // short of half way: none
    EXPECT_EQ(held.log, (std::vector<std::string>{"+-1:8", "--1", "+-1:9", "--1", "+-1:6", "--1", "+-1:4", "--1"}));
}

TEST(PadKeys, ButtonsAreTheirKeysHeldApartFromTheDirection)
{
    HeldKeys held;
    frontcore::PadKeys pad(held);
    pad.stick(0, 32767);  // down
    pad.button(PadButton::south, true);
    pad.button(PadButton::north, true);  // stands for nothing
    pad.button(PadButton::south, false);
    pad.button(PadButton::west, true);
    pad.button(PadButton::west, false);
    pad.button(PadButton::back, true);
    pad.unplugged();  // the direction ends; the stick's place is forgotten
    pad.button(PadButton::down, true);
    EXPECT_EQ(held.log, (std::vector<std::string>{"+-1:2", "+-100:\r", "--100", "+-102:d", "--102", "+-104:\x1b",
                                                  "--1", "+-1:2"}));
}

TEST(PadKeys, DirectionsReadTogetherTypeOnlyWhereTheyEnd)
{
    HeldKeys held;
    frontcore::PadKeys pad(held);
    frontcore::PadDirections now;
    now.up = true;
    now.right = true;
    pad.set_directions(now);
    now.up = false;
    now.right = false;
    now.stick_x = 30000;
    now.stick_y = 30000;  // down and right
    pad.set_directions(now);
    EXPECT_EQ(held.log, (std::vector<std::string>{"+-1:9", "--1", "+-1:3"}));
}

}  // namespace
