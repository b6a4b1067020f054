/*
 * Scales the screen's pixels into a canvas of the window's size, using tables worked out once per
 * layout. layout must come before draw: it calls axis_steps for the columns and the rows, so that
 * draw only looks up which screen pixels to mix and in what shares. draw uses picture_span to turn
 * the changed screen area into a range of picture pixels, redraws those and returns their place on
 * the canvas. The rest of the canvas keeps what earlier draws left there.
 */
#include "frontend/window/scaler.h"

#include <algorithm>

namespace pcwindow {
namespace {

constexpr int share_one = 256;

uint32_t mix(uint32_t a, uint32_t b, int share)
{
    if (share == 0) {
        return a;
    }
    const auto keep = static_cast<uint32_t>(share_one - share);
    const auto take = static_cast<uint32_t>(share);
    // Red and blue are mixed in one multiplication, as the empty byte between them takes blue's
    // overflow. keep and take add up to 256, so each sum is at most 255 * 256 and red still fits
    // in 32 bits.
    const uint32_t red_blue = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * take) >> 8) & 0xFF00FFu;
    const uint32_t green = (((a & 0x00FF00u) * keep + (b & 0x00FF00u) * take) >> 8) & 0x00FF00u;
    return red_blue | green;
}

// The picture pixels along one axis whose screen pixels lie in first..last.
void picture_span(const std::vector<AxisStep>& steps, int first, int last, int& from, int& to)
{
    // When no step matches, from stays above to, which draw takes as an empty span.
    from = static_cast<int>(steps.size());
    to = -1;
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
        const AxisStep& step = steps[i];
        // A step that mixes shows two screen pixels and must be redrawn when either changes.
        const int reach = step.next_share > 0 ? step.source + 1 : step.source;
        if (reach >= first && step.source <= last) {
            from = std::min(from, i);
            to = std::max(to, i);
        }
    }
}

}  // namespace

std::vector<AxisStep> axis_steps(int picture_len, int screen_len)
{
    std::vector<AxisStep> steps(static_cast<size_t>(std::max(0, picture_len)));
    for (int d = 0; d < picture_len; ++d) {
        // The middle of the picture pixel picks the source: 4 screen pixels shown on 2 give
        // sources 1 and 3.
        if (picture_len < screen_len) {
            // Shrinking: the nearest screen pixel.
            steps[d] = AxisStep{static_cast<int>((2LL * d + 1) * screen_len / (2LL * picture_len)), 0};
            continue;
        }
        // Picture pixel d covers screen positions d * s / p to (d + 1) * s / p.
        const auto source = static_cast<int>(static_cast<long long>(d) * screen_len / picture_len);
        // Both ends are scaled by picture_len to stay in whole numbers. For 2 screen pixels on 5,
        // d = 2 has source 0, end 6 and border 5, so share is 1 * 256 / 2 = 128, half of each. end
        // - border stays below screen_len, so share never reaches 256.
        const long long end = static_cast<long long>(d + 1) * screen_len;
        const long long border = static_cast<long long>(source + 1) * picture_len;
        int share = 0;
        if (end > border && source + 1 < screen_len) {
            share = static_cast<int>((end - border) * share_one / screen_len);
        }
        steps[d] = AxisStep{source, share};
    }
    return steps;
}

void Scaler::layout(Size canvas, Size screen, Rect picture)
{
    canvas_size_ = canvas;
    screen_ = screen;
    picture_ = picture;
    columns_ = axis_steps(picture.w, screen.w);
    rows_ = axis_steps(picture.h, screen.h);
    canvas_.assign(static_cast<size_t>(std::max(0, canvas.w)) * static_cast<size_t>(std::max(0, canvas.h)),
                   0);
}

Rect Scaler::draw(const std::vector<uint32_t>& screen_pixels, Rect changed)
{
    if (changed.w <= 0 || changed.h <= 0 || picture_.w <= 0 || picture_.h <= 0 ||
        screen_pixels.size() < static_cast<size_t>(screen_.w) * static_cast<size_t>(screen_.h)) {
        return Rect{0, 0, 0, 0};
    }
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    picture_span(columns_, changed.x, changed.x + changed.w - 1, x0, x1);
    picture_span(rows_, changed.y, changed.y + changed.h - 1, y0, y1);
    if (x1 < x0 || y1 < y0) {
        return Rect{0, 0, 0, 0};
    }
    for (int y = y0; y <= y1; ++y) {
        const AxisStep& row = rows_[y];
        // No bounds are tested here: the picture must lie inside the canvas, as picture_rect
        // places it.
        uint32_t* out = &canvas_[static_cast<size_t>(picture_.y + y) * canvas_size_.w + picture_.x];
        // The test y > y0 comes first because rows_[y - 1] does not exist for row 0.
        if (y > y0 && row.source == rows_[y - 1].source && row.next_share == rows_[y - 1].next_share) {
            // Blown up, a screen row fills several picture rows alike.
            const uint32_t* above = out - canvas_size_.w;
            std::copy(above + x0, above + x1 + 1, out + x0);
            continue;
        }
        const uint32_t* upper = &screen_pixels[static_cast<size_t>(row.source) * screen_.w];
        // With no share there may be no next row, as on the last one, so lower then stays on the
        // same row.
        const uint32_t* lower = row.next_share > 0 ? upper + screen_.w : upper;
        for (int x = x0; x <= x1; ++x) {
            const AxisStep& column = columns_[x];
            const int next = column.next_share > 0 ? column.source + 1 : column.source;
            const uint32_t top = mix(upper[column.source], upper[next], column.next_share);
            const uint32_t bottom = mix(lower[column.source], lower[next], column.next_share);
            out[x] = mix(top, bottom, row.next_share);
        }
    }
    return Rect{picture_.x + x0, picture_.y + y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace pcwindow
