// The pointer and the gamepad as the front ends hand them on: a host point
// as a machine pixel, fingers as buttons, and the pad's keys.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/core/gamepad.h"
#include "frontend/core/pointer_input.h"
#include "platform/emu/machine.h"

namespace frontcore {
namespace {

// Checks how host input becomes machine input, using tables of cases and one scripted touch
// sequence. Host points go through machine_pixel, which scales them to a pixel and holds them
// within the picture's edges. Finger calls share one TouchButtons that remembers which finger came
// first, so their order matters. Pad buttons and pad directions are looked up by separate
// functions, one giving a key and the other a keypad digit.
TEST(MachinePixel, ThePictureScaledBackAndTheBarsAroundItAtItsEdges)
{
    // A 640 x 350 screen shown at 4:3 in the middle of a 1600 x 960 window.
    const PictureOnHost picture{160, 0, 1280, 960, 640, 350};
    // Across, 1280 host units show 640 pixels, so a pixel is 2 wide; down, 960 / 350 makes one
    // about 2.743 high. Fractions are cut off, not rounded: y 2.7 is still row 0, 2.75 is row 1,
    // and 500 / 2.743 = 182.3 gives row 182.
    const struct {
        double x, y;
        int machine_x, machine_y;
    } cases[] = {
        {160, 0, 0, 0},       {161.9, 2.7, 0, 0},        {162, 2.75, 1, 1},
        {800, 480, 320, 175}, {1439.9, 959.9, 639, 349}, {1440, 960, 639, 349},  // past the last pixel
        {50, 500, 0, 182},                                                       // the bar on the left
        {1599, -20, 639, 0},                                                     // a drag beyond the window
    };
    for (const auto& c : cases) {
        // No case expects -1, so a coordinate left unwritten fails the test.
        int x = -1, y = -1;
        machine_pixel(picture, c.x, c.y, x, y);
        EXPECT_EQ(x, c.machine_x) << c.x << ", " << c.y;
        EXPECT_EQ(y, c.machine_y) << c.x << ", " << c.y;
    }
    int x = -1, y = -1;
    // With zero width and height there is no scale to work out, yet both coordinates must still be
    // set to 0.
    machine_pixel(PictureOnHost{0, 0, 0, 0, 640, 200}, 5, 5, x, y);
    EXPECT_EQ(x, 0) << "a window with no picture";
    EXPECT_EQ(y, 0);
}

TEST(TouchButtons, TheFirstFingerIsTheFirstButtonAndASecondOneTheSecond)
{
    TouchButtons touch;
    std::vector<PointerEvent> events;
    // One event object serves every call, so it is recorded only when the call returns true;
    // otherwise a stale event could be logged twice. It is taken by reference so that the lambda
    // sees what the call in the first argument wrote.
    auto take = [&](bool made, const PointerEvent& event) {
        if (made) {
            events.push_back(event);
        }
    };
    PointerEvent event;
    take(touch.finger_down(7, 10, 20, event), event);
    take(touch.finger_moved(7, 30, 40, event), event);
    // The right press is expected at 30, 40, the first finger's last place, not at 300, 100 where
    // this finger landed.
    take(touch.finger_down(9, 300, 100, event), event);   // the second finger: dynamite
    take(touch.finger_moved(9, 310, 110, event), event);  // moves nothing
    take(touch.finger_down(11, 1, 1, event), event);      // a third: nothing
    take(touch.finger_up(7, 50, 60, event), event);
    take(touch.finger_up(11, 1, 1, event), event);
    // The first finger is already up, but its last place, 50, 60, still positions this release.
    take(touch.finger_up(9, 310, 110, event), event);
    take(touch.finger_down(9, 5, 6, event), event);  // the first finger again
    const std::vector<PointerEvent> expected = {
        {PointerAction::press, emu::pointer_left, 10, 20},
        {PointerAction::move, emu::pointer_left, 30, 40},
        {PointerAction::press, emu::pointer_right, 30, 40},
        {PointerAction::release, emu::pointer_left, 50, 60},
        {PointerAction::release, emu::pointer_right, 50, 60},
        {PointerAction::press, emu::pointer_left, 5, 6},
    };
    EXPECT_EQ(events, expected);
}

TEST(Gamepad, ButtonsStandForEnterSpaceEscAndDynamite)
{
    // A D-pad direction has no key here because pad_direction_digit handles it.
    const struct {
        PadButton button;
        bool has_key;
        uint8_t code;
    } cases[] = {
        {PadButton::south, true, 13}, {PadButton::east, true, ' '}, {PadButton::start, true, ' '},
        {PadButton::west, true, 'd'}, {PadButton::back, true, 27},  {PadButton::north, false, 0},
        {PadButton::up, false, 0},    {PadButton::other, false, 0},
    };
    for (const auto& c : cases) {
        PcKey key{0, 0};
        EXPECT_EQ(pad_button_key(c.button, key), c.has_key) << static_cast<int>(c.button);
        if (c.has_key) {
            EXPECT_EQ(key, PcKey::character(c.code)) << static_cast<int>(c.button);
        }
    }
}

TEST(Gamepad, TheDpadAndTheStickAreTheKeypadsDirections)
{
    // The fields run up, down, left, right, stick x, stick y, with positive y pointing down. A
    // digit of 0 is the number, not the character '0', and means no direction. Eight directions
    // get 45 degrees each, so the change from right to up and right falls at 22.5 degrees, between
    // the -12000 and -13000 cases.
    const struct {
        PadDirections pad;
        uint8_t digit;
    } cases[] = {
        {{}, 0},
        {{true, false, false, false, 0, 0}, '8'},
        {{false, true, false, false, 0, 0}, '2'},
        {{false, false, true, false, 0, 0}, '4'},
        {{false, false, false, true, 0, 0}, '6'},
        {{true, false, true, false, 0, 0}, '7'},
        {{true, false, false, true, 0, 0}, '9'},
        {{false, true, true, false, 0, 0}, '1'},
        {{false, true, false, true, 0, 0}, '3'},
        {{true, true, false, false, 0, 0}, 0},             // both ways at once
        {{true, false, false, false, 32767, 32767}, '8'},  // the D-pad wins
        {{false, false, false, false, 16000, 0}, 0},       // within the dead zone
        {{false, false, false, false, 32767, 0}, '6'},
        {{false, false, false, false, -32768, 0}, '4'},
        {{false, false, false, false, 0, -32768}, '8'},
        {{false, false, false, false, 0, 32767}, '2'},
        {{false, false, false, false, 25000, 25000}, '3'},
        {{false, false, false, false, -25000, -25000}, '7'},
        {{false, false, false, false, 30000, -12000}, '6'},  // 21.8 degrees up: right
        {{false, false, false, false, 30000, -13000}, '9'},  // 23.4 degrees: up and right
        {{false, false, false, false, -12000, 30000}, '2'},
        {{false, false, false, false, -13000, 30000}, '1'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pad_direction_digit(c.pad), c.digit) << c.pad.up << c.pad.down << c.pad.left << c.pad.right
                                                       << " " << c.pad.stick_x << ", " << c.pad.stick_y;
    }
}

}  // namespace
}  // namespace frontcore
