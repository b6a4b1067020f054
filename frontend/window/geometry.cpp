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
    return std::max(1, std::min(area.w / base.w, area.h / base.h));
}

WindowPlace place_window(Rect usable, Size base, int scale, FrameRoom frame)
{
    const Rect room{usable.x + frame.left, usable.y + frame.top, usable.w - frame.left - frame.right,
                    usable.h - frame.top - frame.bottom};
    const int fitting = largest_scale_fitting(Size{room.w, room.h}, base);
    if (scale <= 0 || scale > fitting) {
        scale = fitting;
    }
    const Size size{base.w * scale, base.h * scale};
    return WindowPlace{Rect{room.x + std::max(0, (room.w - size.w) / 2),
                            room.y + std::max(0, (room.h - size.h) / 2), size.w, size.h},
                       scale};
}

}  // namespace pcwindow
