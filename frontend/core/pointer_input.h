// The pointer as a front end hands it to the emulated PC's mouse driver:
// what the hand did, at a pixel of the machine's screen; where a point of
// the picture on the host lies on that screen; and fingers on a touch
// screen as the mouse's two buttons.
#pragma once

#include <cstdint>

namespace frontcore {

enum class PointerAction : uint8_t {
    move,     // the pointer moved, buttons as they were
    press,    // a button went down at (x, y)
    release,  // a button came up at (x, y)
};

struct PointerEvent {
    PointerAction action = PointerAction::move;
    int button = 0;  // emu::pointer_left or emu::pointer_right
    int x = 0;       // a pixel of the machine's screen
    int y = 0;
    bool operator==(const PointerEvent& o) const
    {
        return action == o.action && button == o.button && x == o.x && y == o.y;
    }
};

// Tells the emulated PC's mouse driver what the hand did.
void hand_to_driver(const PointerEvent& event);

// Where the picture of the machine's screen stands on the host, in the
// host's pixels, and the size of that screen in the machine's pixels.
struct PictureOnHost {
    double x, y, w, h;
    int screen_w, screen_h;
};

// The machine's pixel under a host point; a point beside the picture (on a
// bar around it, or outside the window during a drag) goes to the nearest
// edge of the screen.
void machine_pixel(const PictureOnHost& picture, double host_x, double host_y, int& x, int& y);

// Fingers as buttons: the first finger down is the first button and moves
// the pointer; a second finger while the first is down is the second
// button (dynamite in skarn), pressed where the pointer is. Each button is
// released when its finger lifts; a third finger does nothing.
class TouchButtons {
public:
    // Each gives the pointer event the finger makes, if it makes one.
    bool finger_down(int64_t finger, int x, int y, PointerEvent& event);
    bool finger_moved(int64_t finger, int x, int y, PointerEvent& event);
    bool finger_up(int64_t finger, int x, int y, PointerEvent& event);

private:
    struct Finger {
        bool down = false;
        int64_t id = 0;
    };
    Finger first_;
    Finger second_;
    int x_ = 0;  // where the first finger last was
    int y_ = 0;
};

}  // namespace frontcore
