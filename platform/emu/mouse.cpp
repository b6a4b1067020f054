// The mouse driver (interrupt 33h) as the programs use it: reset and
// detect, show and hide, the position and buttons, the press and release
// counts with the place of the last one, and the ranges of the position.
// A front end moves the pointer and its buttons; the program asks.

#include <algorithm>

#include "platform/emu/machine.h"

namespace emu {

namespace {

constexpr uint16_t driver_installed = 0xFFFF;
constexpr uint16_t button_count = 2;
// The driver's space: 640 wide in every mode; in text mode 200 high, with
// the position a multiple of 8, the top left of a character cell.
constexpr int driver_width = 640;
constexpr int text_driver_height = 200;
constexpr int text_cell = 8;

int16_t as_signed(uint16_t value)
{
    return static_cast<int16_t>(value);
}

}  // namespace

// A mode set gives the driver the new mode's whole screen as its range, as
// DOSBox's driver and the later PC drivers do.
void Machine::fit_mouse_to_mode()
{
    mouse_.min_x = 0;
    mouse_.max_x = driver_width - 1;
    mouse_.min_y = 0;
    mouse_.max_y = (mode_ == 3 ? text_driver_height : screen_height()) - 1;
    place_mouse(mouse_.x, mouse_.y);
}

// Service 0: the pointer hidden in the middle of the screen, no presses or
// releases counted; the buttons stay as the hand holds them.
void Machine::reset_mouse_driver()
{
    mouse_.cursor_level = -1;
    mouse_.log = {};
    fit_mouse_to_mode();
    place_mouse(driver_width / 2, (mouse_.max_y + 1) / 2);
}

void Machine::place_mouse(int x, int y)
{
    if (mode_ == 3) {
        x -= x % text_cell;
        y -= y % text_cell;
    }
    mouse_.x = std::clamp(x, mouse_.min_x, std::max(mouse_.min_x, mouse_.max_x));
    mouse_.y = std::clamp(y, mouse_.min_y, std::max(mouse_.min_y, mouse_.max_y));
}

void Machine::pointer_moved(int x, int y)
{
    x = std::clamp(x, 0, screen_width() - 1);
    y = std::clamp(y, 0, screen_height() - 1);
    if (mode_ == 3) {
        y = y / char_height() * text_cell;
    }
    place_mouse(x * driver_width / screen_width(), y);
}

void Machine::pointer_pressed(int button)
{
    const uint8_t bit = static_cast<uint8_t>(1 << button);
    if (button < 0 || button >= button_count || (mouse_.buttons & bit) != 0) {
        return;
    }
    mouse_.buttons |= bit;
    ButtonLog& log = mouse_.log[static_cast<size_t>(button)];
    log.presses = static_cast<uint16_t>(std::min(log.presses + 1, 0xFFFF));
    log.press_x = mouse_.x;
    log.press_y = mouse_.y;
}

void Machine::pointer_released(int button)
{
    const uint8_t bit = static_cast<uint8_t>(1 << button);
    if (button < 0 || button >= button_count || (mouse_.buttons & bit) == 0) {
        return;
    }
    mouse_.buttons &= static_cast<uint8_t>(~bit);
    ButtonLog& log = mouse_.log[static_cast<size_t>(button)];
    log.releases = static_cast<uint16_t>(std::min(log.releases + 1, 0xFFFF));
    log.release_x = mouse_.x;
    log.release_y = mouse_.y;
}

// Services 5 and 6: the buttons held, then for button BX the presses (or
// releases) since the last such request and where the last one was; the
// count starts again from 0. A button the mouse does not have has none.
void Machine::answer_button_log(uint16_t button, bool releases, PcMouseRegisters& out)
{
    out.ax = mouse_.buttons;
    out.bx = 0;
    out.cx = 0;
    out.dx = 0;
    if (button >= button_count) {
        return;
    }
    ButtonLog& log = mouse_.log[button];
    out.bx = releases ? log.releases : log.presses;
    out.cx = static_cast<uint16_t>(releases ? log.release_x : log.press_x);
    out.dx = static_cast<uint16_t>(releases ? log.release_y : log.press_y);
    (releases ? log.releases : log.presses) = 0;
}

PcMouseRegisters Machine::int33(PcMouseRegisters request)
{
    PcMouseRegisters out = request;
    if (!mouse_.installed) {
        return out;
    }
    switch (request.ax) {
    case 0x00:
        reset_mouse_driver();
        out.ax = driver_installed;
        out.bx = button_count;
        break;
    case 0x01:
        if (mouse_.cursor_level < 0) {
            ++mouse_.cursor_level;
        }
        break;
    case 0x02: mouse_.cursor_level = std::max(mouse_.cursor_level - 1, -32768); break;
    case 0x03:
        out.bx = mouse_.buttons;
        out.cx = static_cast<uint16_t>(mouse_.x);
        out.dx = static_cast<uint16_t>(mouse_.y);
        break;
    case 0x04: place_mouse(as_signed(request.cx), as_signed(request.dx)); break;
    case 0x05: answer_button_log(request.bx, false, out); break;
    case 0x06: answer_button_log(request.bx, true, out); break;
    case 0x07:
        mouse_.min_x = std::min(as_signed(request.cx), as_signed(request.dx));
        mouse_.max_x = std::max(as_signed(request.cx), as_signed(request.dx));
        place_mouse(mouse_.x, mouse_.y);
        break;
    case 0x08:
        mouse_.min_y = std::min(as_signed(request.cx), as_signed(request.dx));
        mouse_.max_y = std::max(as_signed(request.cx), as_signed(request.dx));
        place_mouse(mouse_.x, mouse_.y);
        break;
    default: break;
    }
    return out;
}

}  // namespace emu
