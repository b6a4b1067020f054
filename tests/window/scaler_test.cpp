// The sharp blow-up of the screen to the picture and the redrawing of only
// what changed.
#include <gtest/gtest.h>

#include <set>

#include "frontend/window/scaler.h"

namespace pcwindow {
namespace {

TEST(AxisSteps, AWholeFactorRepeatsEachPixelWithoutMixing)
{
    const std::vector<AxisStep> steps = axis_steps(1280, 640);
    for (int d = 0; d < 1280; ++d) {
        EXPECT_EQ(steps[d].source, d / 2);
        EXPECT_EQ(steps[d].next_share, 0);
    }
}

TEST(AxisSteps, APartFactorMixesOnlyAtTheBorders)
{
    // 200 rows to 960: 4.8 picture rows per screen row. Four of every five
    // screen rows' borders fall inside a picture row, which mixes the two.
    const std::vector<AxisStep> steps = axis_steps(960, 200);
    int mixed = 0;
    for (int d = 0; d < 960; ++d) {
        if (steps[d].next_share > 0) {
            ++mixed;
            EXPECT_GT(steps[d + 1].source, steps[d].source) << d;  // the border is right here
        }
    }
    EXPECT_EQ(mixed, 160);
    EXPECT_EQ(steps[0].source, 0);
    EXPECT_EQ(steps[959].source, 199);
    // Picture row 4 covers screen rows 0.833 to 1.042: a fifth of it is row 1.
    EXPECT_EQ(steps[4].source, 0);
    EXPECT_EQ(steps[4].next_share, 256 / 5);
}

TEST(AxisSteps, ShrinkingTakesTheNearestPixel)
{
    const std::vector<AxisStep> steps = axis_steps(320, 640);
    EXPECT_EQ(steps[0].source, 1);
    EXPECT_EQ(steps[319].source, 639);
    EXPECT_EQ(steps[100].next_share, 0);
}

// A 640 x 200 screen of black with a white row 100.
std::vector<uint32_t> striped_screen()
{
    std::vector<uint32_t> pixels(640 * 200, 0);
    std::fill(pixels.begin() + 100 * 640, pixels.begin() + 101 * 640, 0xFFFFFFu);
    return pixels;
}

TEST(Scaler, DrawsSharpPixelsIntoTheLetterboxedPicture)
{
    Scaler scaler;
    scaler.layout({1000, 960}, {640, 200}, Rect{20, 0, 960, 960});  // 1.5 columns per pixel
    const std::vector<uint32_t> screen = striped_screen();
    EXPECT_EQ(scaler.draw(screen, {0, 0, 640, 200}), (Rect{20, 0, 960, 960}));
    const std::vector<uint32_t>& canvas = scaler.canvas();
    std::set<uint32_t> colours(canvas.begin(), canvas.end());
    // Black, white and the two mixed rows' greys at the stripe's edges only.
    EXPECT_LE(colours.size(), 4u);
    int white_rows = 0;
    for (int y = 0; y < 960; ++y) {
        white_rows += canvas[static_cast<size_t>(y) * 1000 + 500] == 0xFFFFFFu;
    }
    EXPECT_GE(white_rows, 3);
    EXPECT_LE(white_rows, 5);
    // The bars stay black.
    EXPECT_EQ(canvas[480 * 1000 + 5], 0u);
    EXPECT_EQ(canvas[480 * 1000 + 995], 0u);
}

TEST(Scaler, RedrawsOnlyTheChangedArea)
{
    Scaler scaler;
    scaler.layout({1280, 960}, {640, 400}, Rect{0, 0, 1280, 960});
    std::vector<uint32_t> before(640 * 400, 0);
    scaler.draw(before, {0, 0, 640, 400});
    std::vector<uint32_t> after = before;
    // A cursor: two lines under the cell at column 10, row 2.
    for (int y = 46; y < 48; ++y) {
        for (int x = 80; x < 88; ++x) {
            after[static_cast<size_t>(y) * 640 + x] = 0xAAAAAAu;
        }
    }
    const Rect changed{80, 46, 8, 2};
    const Rect drawn = scaler.draw(after, changed);
    EXPECT_EQ(drawn.x, 160);
    EXPECT_EQ(drawn.w, 16);
    EXPECT_GE(drawn.y, 110);
    EXPECT_LE(drawn.y + drawn.h, 116);
    EXPECT_EQ(scaler.canvas()[static_cast<size_t>(113) * 1280 + 165], 0xAAAAAAu);
    EXPECT_EQ(scaler.draw(after, Rect{0, 0, 0, 0}).w, 0);
}

}  // namespace
}  // namespace pcwindow
