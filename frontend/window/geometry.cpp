/*
 * Works out window and picture positions in whole numbers, keeping no state. picture_rect fits the
 * picture into an existing window, while place_window picks the scale and position of the window
 * itself. place_window_in_pixels wraps place_window, converting units on the way in and out.
 */
#include "frontend/window/geometry.h"

#include <algorithm>

namespace pcwindow {

Size picture_shape(Size screen, bool aspect)
{
    return aspect ? Size{4, 3} : screen;
}

Rect picture_rect(Size window, Size screen, bool aspect)
{
    const Size shape = picture_shape(screen, aspect);
    if (window.w <= 0 || window.h <= 0 || shape.w <= 0 || shape.h <= 0) {
        return Rect{0, 0, 0, 0};
    }
    // Full width is tried first, then full height if that is too tall: 1280 x 720 at 4:3 gives
    // height 960, so it becomes 960 x 720 at x 160. The products are long long so that they cannot
    // overflow int.
    int w = window.w;
    int h = static_cast<int>(static_cast<long long>(w) * shape.h / shape.w);
    if (h > window.h) {
        h = window.h;
        w = static_cast<int>(static_cast<long long>(h) * shape.w / shape.h);
    }
    return Rect{(window.w - w) / 2, (window.h - h) / 2, w, h};
}

Size base_window_size(bool aspect)
{
    return aspect ? Size{640, 480} : Size{640, 400};
}

int largest_scale_fitting(Size area, Size base)
{
    // The scale stays 1 even where base does not fit, so callers must allow for a window larger
    // than the area.
    return std::max(1, std::min(area.w / base.w, area.h / base.h));
}

WindowPlace place_window(Rect usable, Size base, int scale, FrameRoom frame)
{
    const Size room{usable.w, usable.h - frame.top - frame.bottom};
    const int fitting = largest_scale_fitting(room, base);
    if (scale <= 0 || scale > fitting) {
        scale = fitting;
    }
    const Size size{base.w * scale, base.h * scale};
    const bool sides = size.w + frame.left + frame.right <= usable.w;
    const int left = usable.x + (sides ? frame.left : 0);
    const int width = usable.w - (sides ? frame.left + frame.right : 0);
    const int top = usable.y + frame.top;
    // An oversized window would give a negative margin; max keeps its top left corner in place.
    return WindowPlace{Rect{left + std::max(0, (width - size.w) / 2),
                            top + std::max(0, (room.h - size.h) / 2), size.w, size.h},
                       scale, room};
}

WindowPlace place_window_in_pixels(Rect usable, int pixel_ratio, Size base, int scale, FrameRoom frame)
{
    const int r = std::max(1, pixel_ratio);
    const WindowPlace place =
        place_window(Rect{usable.x * r, usable.y * r, usable.w * r, usable.h * r}, base, scale,
                     FrameRoom{frame.left * r, frame.top * r, frame.right * r, frame.bottom * r});
    return WindowPlace{Rect{place.inside.x / r, place.inside.y / r, place.inside.w / r, place.inside.h / r},
                       place.scale, place.room};
}

}  // namespace pcwindow
