// A gamepad as the keys it stands for: the D-pad and the left stick are the
// keypad's directions (NumLock on: the digits 1 to 9 around 5), the face
// and menu buttons Enter, SPACE, ESC and dynamite. Told by the buttons'
// places (a south button is A on one pad and a cross on another), so that
// the window and the page share one table.
#pragma once

#include <cstdint>

#include "frontend/core/pc_key.h"

namespace frontcore {

enum class PadButton : uint8_t {
    south,  // A: Enter (place a piece or stone)
    east,   // B: SPACE (go on, start a game)
    west,   // X: d (dynamite in skarn)
    north,  // Y: nothing
    back,   // Back or Select: ESC
    start,  // Start: SPACE
    up,     // the D-pad
    down,
    left,
    right,
    other,
};

// The key a button other than the D-pad stands for; false for none.
bool pad_button_key(PadButton button, PcKey& key);

// What the pad's directions are: the D-pad's buttons held, and the left
// stick's axes (-32768 to 32767, down and right positive).
struct PadDirections {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    int stick_x = 0;
    int stick_y = 0;
};

// The keypad digit ('1' to '9', not '5') of the direction held, 0 for
// none: the D-pad's, with two neighbouring buttons a diagonal; else the
// stick's, pushed past half way, to the nearest of eight directions.
uint8_t pad_direction_digit(const PadDirections& pad);

// What a front end holds keys down with: a key pressed (typed now and
// repeated while held, under the number host_key) and released.
class KeyHolder {
public:
    virtual ~KeyHolder() = default;
    virtual void press_key(int host_key, PcKey key) = 0;
    virtual void release_key(int host_key) = 0;
};

// A gamepad as keys held: each button that stands for a key is that key,
// pressed and held while the button is; the D-pad and the stick together
// are one keypad direction, held until it changes or ends. The host keys
// it holds them under are negative, apart from a host's own key numbers.
class PadKeys {
public:
    explicit PadKeys(KeyHolder& keys) : keys_(keys) {}

    void button(PadButton button, bool down);
    // The left stick's axes (-32768 to 32767, down and right positive).
    void stick(int x, int y);
    // The D-pad and the stick at once, for a host that reads the whole pad
    // at a time: two D-pad buttons that went down together are one
    // diagonal, not a step each way first.
    void set_directions(const PadDirections& now);
    // The pad unplugged: its direction ends.
    void unplugged();
    const PadDirections& directions() const { return pad_; }

private:
    void type_direction();

    KeyHolder& keys_;
    PadDirections pad_;
    uint8_t digit_ = 0;  // the keypad digit the direction types, 0 none
};

}  // namespace frontcore
