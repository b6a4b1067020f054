// The mouse driver (interrupt 33h): detection, the press and release
// counts, the position in each mode and its ranges, and a PC without one.

#include <tuple>

#include "emu_fixture.h"

namespace {

// Each test gets a fresh machine from EmuTest and drives it from two sides: pointer_moved,
// pointer_pressed and pointer_released act as the hand on the mouse, and the helpers here ask the
// driver what a program would see.
class Mouse : public EmuTest {
protected:
    PcMouseRegisters request(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
    {
        return pc.int33(PcMouseRegisters{ax, bx, cx, dx});
    }
    // Presses (service 5) or releases (6) of a button: {count, x, y}.
    std::tuple<int, int, int> log(uint16_t service, uint16_t button)
    {
        // Asking also clears the count, so a second call for the same button gives 0 with the same
        // place. The button state in AX is dropped here; a test that needs it calls request
        // itself.
        const PcMouseRegisters answer = request(service, button);
        return {answer.bx, answer.cx, answer.dx};
    }
    std::tuple<int, int, int> position()
    {
        // Service 3 answers the held buttons as bits in BX, 1 for the left and 2 for the right,
        // and only reads: it leaves the press and release counts alone.
        const PcMouseRegisters answer = request(3);
        return {answer.bx, answer.cx, answer.dx};
    }
};

TEST_F(Mouse, ResetFindsADriverWithTwoButtonsAndThePointerHiddenInTheMiddle)
{
    const PcMouseRegisters answer = request(0);
    EXPECT_EQ(answer.ax, 0xFFFF);
    EXPECT_EQ(answer.bx, 2);
    EXPECT_FALSE(pc.mouse_cursor_shown());
    EXPECT_EQ(position(), std::make_tuple(0, 320, 96));  // text mode: the cell at 320, 100
    set_mode(0x10);
    request(0);
    EXPECT_EQ(position(), std::make_tuple(0, 320, 175));
}

TEST_F(Mouse, WithoutADriverEveryRequestComesBackAsItWent)
{
    pc.set_mouse_installed(false);
    pc.pointer_moved(100, 100);
    pc.pointer_pressed(emu::pointer_left);
    for (int service : {0, 1, 3, 5, 6, 7}) {
        // BX, CX and DX go in as 1, 2 and 3, all different and none zero, so a register that was
        // cleared, swapped or filled with an answer shows up.
        const PcMouseRegisters answer = request(static_cast<uint16_t>(service), 1, 2, 3);
        EXPECT_EQ(std::make_tuple(int{answer.ax}, int{answer.bx}, int{answer.cx}, int{answer.dx}),
                  std::make_tuple(service, 1, 2, 3))
            << "service " << service;
    }
    pc.reset();
    EXPECT_EQ(request(0).ax, 0xFFFF) << "the power-on machine has its driver again";
}

TEST_F(Mouse, PressesAndReleasesAreCountedWithThePlaceOfTheLastUntilAsked)
{
    set_mode(0x10);
    pc.pointer_moved(10, 20);
    pc.pointer_pressed(emu::pointer_left);
    pc.pointer_moved(30, 40);
    pc.pointer_released(emu::pointer_left);
    pc.pointer_moved(50, 60);
    pc.pointer_pressed(emu::pointer_left);
    pc.pointer_pressed(emu::pointer_left);  // already down: not a second press
    // This request takes the count of two presses with it, which is why the next one finds 0 but
    // still the place of the last press, 50, 60.
    EXPECT_EQ(request(5, 0).ax, 1) << "the left button is held";
    EXPECT_EQ(log(5, 0), std::make_tuple(0, 50, 60)) << "the count starts again once asked";
    EXPECT_EQ(log(6, 0), std::make_tuple(1, 30, 40));
    EXPECT_EQ(log(6, 0), std::make_tuple(0, 30, 40));
    EXPECT_EQ(log(5, 1), std::make_tuple(0, 0, 0)) << "the right button did nothing";
    EXPECT_EQ(log(5, 2), std::make_tuple(0, 0, 0)) << "a button the mouse lacks";
}

TEST_F(Mouse, ATapBetweenTwoLooksIsCountedThoughTheButtonIsUpAgain)
{
    set_mode(0x0E);
    pc.pointer_moved(200, 100);
    pc.pointer_pressed(emu::pointer_right);
    pc.pointer_released(emu::pointer_right);
    EXPECT_EQ(position(), std::make_tuple(0, 200, 100));
    EXPECT_EQ(log(5, 1), std::make_tuple(1, 200, 100));
    EXPECT_EQ(log(6, 1), std::make_tuple(1, 200, 100));
    pc.pointer_pressed(emu::pointer_right);
    EXPECT_EQ(position(), std::make_tuple(2, 200, 100));
}

// A pixel of the screen as drawn, and where a PC driver puts it.
struct Place {
    uint8_t mode;
    int x, y;
    int driver_x, driver_y;
};

TEST_F(Mouse, ThePositionIsInTheDriversSpaceOfEachMode)
{
    // In text mode the drawn screen has 400 lines and the driver's 200, so y is halved before both
    // are rounded down to a multiple of 8: 100, 50 becomes 100, 25 and then 96, 24.
    const Place places[] = {
        // Text mode: 640 x 200, the top left of the character cell.
        {3, 0, 0, 0, 0},
        {3, 100, 50, 96, 24},
        {3, 639, 399, 632, 192},
        // The graphics modes: their own pixels.
        {6, 639, 199, 639, 199},
        {0x0E, 321, 123, 321, 123},
        {0x10, 639, 349, 639, 349},
        // Beyond the screen: its edge.
        {0x10, -5, 1000, 0, 349},
        {6, 2000, -1, 639, 0},
    };
    for (const Place& place : places) {
        set_mode(place.mode);
        pc.pointer_moved(place.x, place.y);
        pc.pointer_pressed(emu::pointer_left);
        pc.pointer_released(emu::pointer_left);
        const auto where = std::make_tuple(place.driver_x, place.driver_y);
        const auto [buttons, x, y] = position();
        EXPECT_EQ(std::make_tuple(x, y), where)
            << "mode " << int{place.mode} << " at " << place.x << ", " << place.y;
        // Reading the press count in each pass also empties it, so the next mode expects 1 again.
        const auto [presses, press_x, press_y] = log(5, 0);
        EXPECT_EQ(std::make_tuple(presses, press_x, press_y),
                  std::make_tuple(1, place.driver_x, place.driver_y));
        EXPECT_EQ(buttons, 0);
    }
}

TEST_F(Mouse, RangesHoldThePointerAndAModeSetGivesTheWholeScreenAgain)
{
    set_mode(0x10);
    request(7, 0, 300, 100);  // given either way round
    request(8, 0, 50, 60);
    pc.pointer_moved(600, 300);
    EXPECT_EQ(position(), std::make_tuple(0, 300, 60));
    // Service 4 places the pointer itself and is held to the ranges as well: 0, 0 ends at their
    // lower corner, 100, 50.
    request(4, 0, 0, 0);
    EXPECT_EQ(position(), std::make_tuple(0, 100, 50));
    set_mode(0x10);
    pc.pointer_moved(600, 300);
    EXPECT_EQ(position(), std::make_tuple(0, 600, 300));
    // No move follows this mode set: 600 fits the 640 columns and stays, while 300 is pulled up to
    // 199, the last of 200 lines.
    set_mode(0x0E);
    EXPECT_EQ(position(), std::make_tuple(0, 600, 199)) << "the pointer is kept within the new screen";
}

TEST_F(Mouse, ThePointerShowsOnlyWhenEveryHideWasMatchedByAShow)
{
    request(0);
    request(1);
    EXPECT_TRUE(pc.mouse_cursor_shown());
    request(1);
    request(2);
    EXPECT_FALSE(pc.mouse_cursor_shown()) << "a show beyond shown counts for nothing";
    // This is the second hide in a row, so the first show after it still leaves the pointer hidden
    // and only the second brings it back.
    request(2);
    request(1);
    EXPECT_FALSE(pc.mouse_cursor_shown());
    request(1);
    EXPECT_TRUE(pc.mouse_cursor_shown());
    request(0);
    EXPECT_FALSE(pc.mouse_cursor_shown());
}

}  // namespace
