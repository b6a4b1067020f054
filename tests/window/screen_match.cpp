/*
 * Checks a window's picture in two passes: one looks up each screen pixel of the area in the
 * window and gathers the differences, the other searches the rest of the window for lit pixels.
 * Both public functions take the picture's place from picture_of, so given the same arguments they
 * judge the same layout.
 */
#include "screen_match.h"

#include <algorithm>

namespace {

using pcwindow::Rect;
using pcwindow::Size;

Rect picture_of(const Picture& window, const Picture& screen, bool aspect)
{
    return pcwindow::picture_rect(Size{window.width, window.height}, Size{screen.width, screen.height},
                                  aspect);
}

// The picture pixel at the centre of screen pixel i's place along an axis.
int centre(int i, int picture_start, int picture_len, int screen_len)
{
    // The centre is (i + 1/2) * picture_len / screen_len, doubled to stay in whole numbers. With
    // 200 rows shown on 960, row 1 covers 4.8 to 9.6 and is read at 2880 / 400 = 7.
    return picture_start + static_cast<int>((2LL * i + 1) * picture_len / (2LL * screen_len));
}

bool inside(const Rect& r, int x, int y)
{
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

bool exact_axis(int picture_len, int screen_len)
{
    return picture_len == screen_len || picture_len >= 2 * screen_len;
}

}  // namespace

ScreenMatch match_screen(const Picture& window, const Picture& screen, bool aspect, Rect area)
{
    ScreenMatch match;
    const Rect picture = picture_of(window, screen, aspect);
    // The bounds start inside out, so the first differing pixel sets all four; they mean nothing
    // until then.
    int left = screen.width, top = screen.height, right = -1, bottom = -1;
    for (int y = std::max(0, area.y); y < std::min(screen.height, area.y + area.h); ++y) {
        const int wy = centre(y, picture.y, picture.h, screen.height);
        for (int x = std::max(0, area.x); x < std::min(screen.width, area.x + area.w); ++x) {
            const int wx = centre(x, picture.x, picture.w, screen.width);
            if (window.at(wx, wy) == screen.at(x, y)) {
                continue;
            }
            ++match.differing;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (match.differing > 0) {
        match.differing_bounds = Rect{left, top, right - left + 1, bottom - top + 1};
    }
    // This pass covers the whole window, whatever area was given.
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            if (!inside(picture, x, y) && window.at(x, y) != 0) {
                ++match.lit_bar_pixels;
            }
        }
    }
    return match;
}

bool exactly_comparable(const Picture& window, const Picture& screen, bool aspect)
{
    const Rect picture = picture_of(window, screen, aspect);
    return exact_axis(picture.w, screen.width) && exact_axis(picture.h, screen.height);
}
