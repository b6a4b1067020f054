// Blows the emulated screen up to the window's picture on the CPU, sharply:
// each picture pixel shows one screen pixel, except a pixel that straddles
// the border between two screen pixels, which mixes the two by how much of
// each it covers. Only the area that changed since the last frame is
// redrawn, so a blinking cursor costs a few hundred pixels, not the whole
// window.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/window/geometry.h"

namespace pcwindow {

// For each picture pixel along one axis: the screen pixel it shows and the
// share (0..255 of 256) of the next screen pixel mixed into it.
struct AxisStep {
    int source;
    int next_share;
};
std::vector<AxisStep> axis_steps(int picture_len, int screen_len);

class Scaler {
public:
    // Sets the picture's place in a black canvas of the window's size; the
    // picture needs drawing whole afterwards.
    void layout(Size canvas, Size screen, Rect picture);
    // Draws the part of the picture that shows the screen area changed and
    // returns the canvas rectangle it covers (w = 0 for none).
    Rect draw(const std::vector<uint32_t>& screen_pixels, Rect changed);
    const std::vector<uint32_t>& canvas() const { return canvas_; }
    Size canvas_size() const { return canvas_size_; }

private:
    Size canvas_size_{0, 0};
    Size screen_{0, 0};
    Rect picture_{0, 0, 0, 0};
    std::vector<AxisStep> columns_;
    std::vector<AxisStep> rows_;
    std::vector<uint32_t> canvas_;
};

}  // namespace pcwindow
