// Whether a window's picture shows a given screen: the screen pixels are
// looked for where the window's picture puts them, the bars around the
// picture must be black.
#pragma once

#include "frontend/window/geometry.h"
#include "window_session.h"

struct ScreenMatch {
    int differing = 0;  // screen pixels within the area compared that show otherwise
    pcwindow::Rect differing_bounds{0, 0, 0, 0};  // their bounding box, in screen pixels
    int lit_bar_pixels = 0;                       // pixels outside the picture that are not black
};

// Compares the window's picture with the screen within area (in screen
// pixels). Each screen pixel is read at the centre of the place it covers
// in the picture, which shows it unmixed when the picture is exactly as
// large as the screen or at least twice as large along each axis.
ScreenMatch match_screen(const Picture& window, const Picture& screen, bool aspect, pcwindow::Rect area);

// True when the picture is 1 or at least 2 times the screen along both
// axes, so that match_screen can compare every pixel exactly.
bool exactly_comparable(const Picture& window, const Picture& screen, bool aspect);
