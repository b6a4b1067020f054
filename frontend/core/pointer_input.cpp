/*
 * Turns host points and touches into mouse events in machine pixels, and passes such events to the
 * emulated machine. machine_pixel scales each axis on its own and keeps the result on the screen.
 * TouchButtons tracks two fingers by id as the left and right buttons, both placed at the first
 * finger's last position; when it returns false, event is left as it was.
 */
#include "frontend/core/pointer_input.h"

#include <algorithm>
#include <cmath>

#include "platform/emu/machine.h"

namespace frontcore {

namespace {

int pixel_along(double host, double start, double length, int pixels)
{
    if (!(length > 0) || pixels <= 0) {
        return 0;
    }
    // For a picture 640 wide at 10 that shows 320 pixels, host 651 gives 320.5, floored to 320 and
    // clamped to 319. The clamp precedes the cast because converting an out-of-range double to int
    // is undefined.
    const double at = std::floor((host - start) * pixels / length);
    return static_cast<int>(std::clamp(at, 0.0, static_cast<double>(pixels - 1)));
}

}  // namespace

void hand_to_driver(const PointerEvent& event)
{
    emu::Machine& machine = emu::machine();
    // The position goes first, since the button calls carry none.
    machine.pointer_moved(event.x, event.y);
    if (event.action == PointerAction::press) {
        machine.pointer_pressed(event.button);
    } else if (event.action == PointerAction::release) {
        machine.pointer_released(event.button);
    }
}

void machine_pixel(const PictureOnHost& picture, double host_x, double host_y, int& x, int& y)
{
    x = pixel_along(host_x, picture.x, picture.w, picture.screen_w);
    y = pixel_along(host_y, picture.y, picture.h, picture.screen_h);
}

bool TouchButtons::finger_down(int64_t finger, int x, int y, PointerEvent& event)
{
    if (!first_.down) {
        first_ = Finger{true, finger};
        x_ = x;
        y_ = y;
        event = PointerEvent{PointerAction::press, emu::pointer_left, x, y};
        return true;
    }
    if (!second_.down) {
        second_ = Finger{true, finger};
        event = PointerEvent{PointerAction::press, emu::pointer_right, x_, y_};
        return true;
    }
    return false;
}

bool TouchButtons::finger_moved(int64_t finger, int x, int y, PointerEvent& event)
{
    if (!first_.down || finger != first_.id) {
        return false;
    }
    x_ = x;
    y_ = y;
    event = PointerEvent{PointerAction::move, emu::pointer_left, x, y};
    return true;
}

bool TouchButtons::finger_up(int64_t finger, int x, int y, PointerEvent& event)
{
    if (first_.down && finger == first_.id) {
        first_.down = false;
        x_ = x;
        y_ = y;
        event = PointerEvent{PointerAction::release, emu::pointer_left, x, y};
        return true;
    }
    if (second_.down && finger == second_.id) {
        second_.down = false;
        // x_ and y_ outlast the first finger, so this release has a position even when that finger
        // lifted earlier.
        event = PointerEvent{PointerAction::release, emu::pointer_right, x_, y_};
        return true;
    }
    return false;
}

}  // namespace frontcore
