// Where the emulated screen goes in the window: the picture keeps the shape
// of a PC monitor (4:3) or, without aspect correction, square pixels, and is
// centred with black bars on the sides or above and below.
#pragma once

namespace pcwindow {

struct Rect {
    int x, y, w, h;
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

struct Size {
    int w, h;
    bool operator==(const Size& o) const { return w == o.w && h == o.h; }
};

// The shape of the picture: 4:3 with aspect correction, else the screen's
// own pixel count.
Size picture_shape(Size screen, bool aspect);

// The largest rectangle of the picture's shape that fits the window, centred.
Rect picture_rect(Size window, Size screen, bool aspect);

// The window's size at scale 1: 640 x 480 with aspect correction, else the
// text screen's 640 x 400.
Size base_window_size(bool aspect);

// The largest whole multiple (at least 1) of base that fits in the area.
int largest_scale_fitting(Size area, Size base);

// The room the window manager's frame takes around a window: the title bar
// above, the borders.
struct FrameRoom {
    int left, top, right, bottom;
};

struct WindowPlace {
    Rect inside;  // the window without its frame, in desktop coordinates
    int scale;    // the multiple of the base size it got
    Size room;    // the most a window may take: the usable area less the
                  // frame's height
};

// Where the window opens on a desktop whose usable area (without its panels)
// is usable: at the scale asked for, or the largest that fits with its frame
// when none is asked (0) or the one asked does not fit; centred in the room
// that the frame leaves, and never above or left of it. The frame's height
// always counts; its side borders only where the width leaves room for them,
// since window managers draw thin side borders or none, and a window as wide
// as the desktop (1280 on a 1280 x 1024 one) keeps its whole multiple.
WindowPlace place_window(Rect usable, Size base, int scale, FrameRoom frame);

// The same on a display of pixel_ratio pixels to a unit of the desktop's
// coordinates (2 on a high-DPI desktop that counts in units of 2 x 2
// pixels): usable and frame are in the desktop's units, as is the inside
// given back, while the scale and the room count the display's pixels, so
// that a window of scale 2 shows 1280 x 960 of them on any desktop.
WindowPlace place_window_in_pixels(Rect usable, int pixel_ratio, Size base, int scale, FrameRoom frame);

}  // namespace pcwindow
