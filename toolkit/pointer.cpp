/*
 * Turns the mouse driver's answers into key codes, board squares and walking steps. The state
 * lives in toolkit: detect_pointer must run first, because pointer_present decides whether later
 * calls reach the driver, and pointer_shown records whether the pointer is drawn. A poll reads the
 * keyboard first; presses are then fetched through take_presses, and each press counted by the
 * driver is handed out once. A held press is remembered between polls as its start tick and the
 * number of repeats made.
 */
#include "toolkit/pointer.h"

#include "platform/pc.h"
#include "toolkit/keyboard.h"
#include "toolkit/state.h"
#include "toolkit/timer.h"

namespace {

constexpr uint16_t driver_found = 0xFFFF;
constexpr int16_t screen_columns = 640;
constexpr int16_t tall_mode = 0x10;
constexpr int16_t tall_mode_rows = 350;
constexpr int16_t other_mode_rows = 200;
constexpr int16_t pixels_per_byte = 8;
// A held key repeats after half a second, about 10.9 times a second: in
// ticks, first after 9, then 3 every 5.
constexpr uint32_t first_repeat_ticks = 9;
constexpr uint32_t repeat_ticks = 5;
constexpr uint32_t repeats_per_period = 3;

PcMouseRegisters mouse(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
{
    return pc_int33(PcMouseRegisters{ax, bx, cx, dx});
}

// The driver counts hides against shows, so a second show in a row would need two hides;
// pointer_shown keeps the calls in pairs.
void show_pointer()
{
    if (toolkit.pointer_present != 0 && toolkit.pointer_shown == 0) {
        mouse(0x01);
        toolkit.pointer_shown = 1;
    }
}

int32_t magnitude(int32_t v)
{
    return v < 0 ? -v : v;
}

int16_t sign(int32_t v)
{
    return static_cast<int16_t>(v > 0 ? 1 : v < 0 ? -1 : 0);
}

// The direction nearest the bearing of (x, y) from the middle of `from`, on
// a screen of 640 columns and pointer_rows rows shown at 4:3: a pixel is
// 480 / rows times as tall as it is wide. Within 22.5 degrees of an axis
// (tan 22.5 = 0.4142, near 29 / 70) the step runs along it.
int16_t direction_toward(const PointerArea& from, int16_t x, int16_t y)
{
    if (x >= from.left && x < from.left + from.width && y >= from.top && y < from.top + from.height) {
        return -1;
    }
    // Doubled, so that the middle of an even-sized area is a whole number.
    const int32_t dx = 2 * x - (2 * from.left + from.width);
    const int32_t dy = 2 * y - (2 * from.top + from.height);
    // Multiplying by rows and by 480 puts both distances on one scale without fractions. With 350
    // rows, dx = 200 and dy = 40 give 70000 and 19200; 19200 * 70 is less than 70000 * 29, so the
    // step is purely to the right, direction 4. With dy = 100 neither test holds and the step is
    // diagonal, direction 2.
    const int32_t across = magnitude(dx) * toolkit.pointer_rows;
    const int32_t down = magnitude(dy) * (screen_columns * 3 / 4);
    const int16_t step_x = across * 70 < down * 29 ? 0 : sign(dx);
    const int16_t step_y = down * 70 < across * 29 ? 0 : sign(dy);
    for (int16_t direction = 0; direction < 8; ++direction) {
        if (direction_dx[direction] == step_x && direction_dy[direction] == step_y) {
            return direction;
        }
    }
    return -1;
}

// The ticks after the press at which the held press takes its next step.
uint32_t held_step_due()
{
    // Multiplied before dividing, so the thirds are not lost: steps fall due at ticks 9, 10, 12,
    // 14, 15 and so on.
    return first_repeat_ticks + toolkit.hold_repeats * repeat_ticks / repeats_per_period;
}

}  // namespace

void detect_pointer()
{
    // The reset also leaves the pointer hidden, which is why pointer_shown starts again at 0.
    toolkit.pointer_present = mouse(0x00).ax == driver_found ? 1 : 0;
    toolkit.pointer_shown = 0;
}

void fit_pointer_to_mode(int16_t mode)
{
    // Set even without a driver; direction_toward scales by it.
    toolkit.pointer_rows = mode == tall_mode ? tall_mode_rows : other_mode_rows;
    if (toolkit.pointer_present == 0) {
        return;
    }
    mouse(0x07, 0, 0, screen_columns - 1);
    mouse(0x08, 0, 0, static_cast<uint16_t>(toolkit.pointer_rows - 1));
}

void hide_pointer()
{
    if (toolkit.pointer_shown != 0) {
        mouse(0x02);
        toolkit.pointer_shown = 0;
    }
}

int16_t read_player_key()
{
    show_pointer();
    return read_key();
}

int16_t take_presses(int16_t button, int16_t& x, int16_t& y)
{
    if (toolkit.pointer_present == 0) {
        return 0;
    }
    // Asking clears the driver's count for this button, so a caller that drops the answer loses
    // the press. Without a driver x and y stay unset.
    const PcMouseRegisters answer = mouse(0x05, static_cast<uint16_t>(button));
    x = static_cast<int16_t>(answer.cx);
    y = static_cast<int16_t>(answer.dx);
    return static_cast<int16_t>(answer.bx);
}

int16_t read_key_or_click()
{
    const int16_t key = read_player_key();
    if (key != 0 || toolkit.pointer_present == 0) {
        return key;
    }
    int16_t x, y;
    // Both buttons are read before either is tested, so that no press is left over for a later
    // screen.
    const int16_t left = take_presses(pointer_left, x, y);
    const int16_t right = take_presses(pointer_right, x, y);
    if (left == 0 && right == 0) {
        return 0;
    }
    toolkit.pointer_holding = 0;
    return key_space;
}

void wait_for_space()
{
    pc_hint_screen(pc_screen_continue);
    do {
        hint_idle(idle_until_input);
    } while (read_key_or_click() != key_space);
}

bool take_square_click(int16_t columns, int16_t rows, int16_t& x, int16_t& y)
{
    int16_t px, py, ignored;
    take_presses(pointer_right, ignored, ignored);
    if (take_presses(pointer_left, px, py) == 0 || toolkit.cell_width <= 0 || toolkit.cell_height <= 0) {
        return false;
    }
    const int16_t byte_column = static_cast<int16_t>(px / pixels_per_byte - toolkit.cell_origin_x);
    const int16_t pixel_row = static_cast<int16_t>(py - toolkit.cell_origin_y);
    // Tested before the division, which rounds toward zero: a byte column of -1 would otherwise
    // land in square 1.
    if (byte_column < 0 || pixel_row < 0) {
        return false;
    }
    const int16_t square_x = static_cast<int16_t>(byte_column / toolkit.cell_width + 1);
    const int16_t square_y = static_cast<int16_t>(pixel_row / toolkit.cell_height + 1);
    if (square_x > columns || square_y > rows) {
        return false;
    }
    x = square_x;
    y = square_y;
    return true;
}

int16_t take_held_step(const PointerArea& from)
{
    int16_t x, y;
    // The count is looked at before the button's state, so a press already released between two
    // polls still gives one step.
    if (take_presses(pointer_left, x, y) > 0) {
        toolkit.pointer_holding = 1;
        toolkit.hold_start = read_ticks();
        toolkit.hold_repeats = 0;
        return direction_toward(from, x, y);
    }
    if (toolkit.pointer_holding == 0) {
        return -1;
    }
    const PcMouseRegisters now = mouse(0x03);
    if ((now.bx & 1) == 0) {
        toolkit.pointer_holding = 0;
        return -1;
    }
    // Measured from the press, not from the last step, so late polls catch up: a first poll 14
    // ticks on finds four steps due, one for each call.
    const uint32_t held = ticks_between(toolkit.hold_start, read_ticks());
    if (held < held_step_due()) {
        return -1;
    }
    ++toolkit.hold_repeats;
    return direction_toward(from, static_cast<int16_t>(now.cx), static_cast<int16_t>(now.dx));
}

uint32_t ticks_to_held_step()
{
    if (toolkit.pointer_holding == 0) {
        return idle_until_input;
    }
    return ticks_left(toolkit.hold_start, held_step_due());
}
