#include "frontend/core/gamepad.h"

#include <cmath>

namespace frontcore {

namespace {

constexpr int stick_dead_zone = 16384;
// The key repeat's numbers for what a pad holds: its direction, and each
// button below that.
constexpr int direction_host_key = -1;
constexpr int button_host_keys = -100;
constexpr double pi = 3.14159265358979323846;

// The keypad digit of a step (dx, dy), each -1, 0 or 1; y grows downward.
uint8_t keypad_digit(int dx, int dy)
{
    if (dx == 0 && dy == 0) {
        return 0;
    }
    return static_cast<uint8_t>('5' + dx - 3 * dy);
}

int sign(double v)
{
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

}  // namespace

bool pad_button_key(PadButton button, PcKey& key)
{
    switch (button) {
    case PadButton::south: key = PcKey::character(13); return true;
    case PadButton::east:
    case PadButton::start: key = PcKey::character(' '); return true;
    case PadButton::west: key = PcKey::character('d'); return true;
    case PadButton::back: key = PcKey::character(27); return true;
    default: return false;
    }
}

uint8_t pad_direction_digit(const PadDirections& pad)
{
    const int dx = (pad.right ? 1 : 0) - (pad.left ? 1 : 0);
    const int dy = (pad.down ? 1 : 0) - (pad.up ? 1 : 0);
    if (dx != 0 || dy != 0) {
        return keypad_digit(dx, dy);
    }
    const double x = pad.stick_x;
    const double y = pad.stick_y;
    if (std::hypot(x, y) < stick_dead_zone) {
        return 0;
    }
    // The nearest of the eight directions 45 degrees apart.
    const double sector = std::round(std::atan2(y, x) / (pi / 4));
    return keypad_digit(sign(std::round(std::cos(sector * pi / 4))),
                        sign(std::round(std::sin(sector * pi / 4))));
}

void PadKeys::button(PadButton button, bool down)
{
    switch (button) {
    case PadButton::up: pad_.up = down; break;
    case PadButton::down: pad_.down = down; break;
    case PadButton::left: pad_.left = down; break;
    case PadButton::right: pad_.right = down; break;
    default: {
        PcKey key{0, 0};
        if (!pad_button_key(button, key)) {
            return;
        }
        const int host_key = button_host_keys - static_cast<int>(button);
        if (down) {
            keys_.press_key(host_key, key);
        } else {
            keys_.release_key(host_key);
        }
        return;
    }
    }
    type_direction();
}

void PadKeys::stick(int x, int y)
{
    pad_.stick_x = x;
    pad_.stick_y = y;
    type_direction();
}

void PadKeys::set_directions(const PadDirections& now)
{
    pad_ = now;
    type_direction();
}

void PadKeys::unplugged()
{
    set_directions(PadDirections{});
}

// A new direction on the pad is a keypad key pressed, held until the
// direction changes or ends.
void PadKeys::type_direction()
{
    const uint8_t digit = pad_direction_digit(pad_);
    if (digit == digit_) {
        return;
    }
    if (digit_ != 0) {
        keys_.release_key(direction_host_key);
    }
    digit_ = digit;
    if (digit != 0) {
        keys_.press_key(direction_host_key, PcKey::character(digit));
    }
}

}  // namespace frontcore
