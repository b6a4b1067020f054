// Where the picture goes in the window: 4:3 or square pixels, letterboxed,
// and the window's size at start.
#include <gtest/gtest.h>

#include "frontend/window/geometry.h"

namespace pcwindow {
namespace {

struct PictureCase {
    const char* what;
    Size window;
    Size screen;
    bool aspect;
    Rect expected;
};

const PictureCase picture_cases[] = {
    {"mode 10h fills a 4:3 window", {1280, 960}, {640, 350}, true, {0, 0, 1280, 960}},
    {"mode 6 fills the same picture", {1280, 960}, {640, 200}, true, {0, 0, 1280, 960}},
    {"text mode too", {640, 480}, {640, 400}, true, {0, 0, 640, 480}},
    {"a wide window gets bars left and right", {1920, 1080}, {640, 350}, true, {240, 0, 1440, 1080}},
    {"a tall window gets bars above and below", {800, 1000}, {640, 200}, true, {0, 200, 800, 600}},
    {"square pixels: 640 x 200 in 4:3", {1280, 960}, {640, 200}, false, {0, 280, 1280, 400}},
    {"square pixels: 640 x 350 in a wide window", {1920, 1080}, {640, 350}, false, {0, 15, 1920, 1050}},
    {"an odd size is centred", {1001, 601}, {640, 480}, true, {100, 0, 801, 601}},
    {"a window of no size shows nothing", {0, 480}, {640, 350}, true, {0, 0, 0, 0}},
};

TEST(PictureRect, KeepsTheShapeAndCentres)
{
    for (const PictureCase& c : picture_cases) {
        EXPECT_EQ(picture_rect(c.window, c.screen, c.aspect), c.expected) << c.what;
    }
}

TEST(WindowSize, LargestWholeMultipleThatFitsTheDesktop)
{
    EXPECT_EQ(largest_scale_fitting({1920, 1040}, base_window_size(true)), 2);
    EXPECT_EQ(largest_scale_fitting({2560, 1400}, base_window_size(true)), 2);
    EXPECT_EQ(largest_scale_fitting({3840, 2120}, base_window_size(true)), 4);
    EXPECT_EQ(largest_scale_fitting({1920, 1200}, base_window_size(false)), 3);
    // A desktop smaller than the picture still gets scale 1.
    EXPECT_EQ(largest_scale_fitting({600, 400}, base_window_size(true)), 1);
}

struct PlaceCase {
    const char* what;
    Rect usable;
    int scale;
    Rect inside;  // where the window goes
    int placed;   // the scale it gets
};

constexpr FrameRoom frame{4, 32, 4, 8};

// The room for the window is the usable area less the frame: 1912 x 1040 on
// a 1920 x 1080 desktop, 1016 x 728 on a 1024 x 768 one. A window as wide as
// the desktop goes without the side borders: 1280 x 960 on 1280 x 1024.
// clang-format off
const PlaceCase place_cases[] = {
    // what, the usable area, the scale asked; where the window goes, the scale it gets
    {"no scale asked: the largest that fits",        {0, 0, 1920, 1080},    0,  {320, 72, 1280, 960},  2},
    {"a scale that fits is kept",                    {0, 0, 1920, 1080},    1,  {640, 312, 640, 480},  1},
    {"--scale 3 on 1920 x 1080 is lowered to 2",     {0, 0, 1920, 1080},    3,  {320, 72, 1280, 960},  2},
    {"--scale 16 on 1024 x 768 is lowered to 1",     {0, 0, 1024, 768},     16, {192, 156, 640, 480},  1},
    {"exactly the room: no margin",                  {0, 0, 1288, 1000},    2,  {4, 32, 1280, 960},    2},
    {"a panel above: the window stays below it",     {0, 27, 1920, 1053},   0,  {320, 85, 1280, 960},  2},
    {"1280 x 1024, no scale asked: twice",           {0, 0, 1280, 1024},    0,  {0, 44, 1280, 960},    2},
    {"1280 x 1024, --scale 2 is kept",               {0, 0, 1280, 1024},    2,  {0, 44, 1280, 960},    2},
    {"1280 x 1024, --scale 3 is lowered to 2",       {0, 0, 1280, 1024},    3,  {0, 44, 1280, 960},    2},
    {"1280 x 1024, --scale 1: borders and all",      {0, 0, 1280, 1024},    1,  {320, 284, 640, 480},  1},
    {"too narrow for the side borders: centred",     {0, 0, 1286, 1024},    0,  {3, 44, 1280, 960},    2},
    {"a second monitor to the right",                {1920, 0, 1280, 1024}, 0,  {1920, 44, 1280, 960}, 2},
    {"1280 x 800 is too low for twice",              {0, 0, 1280, 800},     2,  {320, 172, 640, 480},  1},
    {"a desktop smaller than the picture: top left", {0, 0, 600, 400},      0,  {0, 32, 640, 480},     1},
};
// clang-format on

TEST(WindowPlace, FitsTheUsableDesktopWithItsFrame)
{
    for (const PlaceCase& c : place_cases) {
        const WindowPlace place = place_window(c.usable, base_window_size(true), c.scale, frame);
        EXPECT_EQ(place.inside, c.inside) << c.what;
        EXPECT_EQ(place.scale, c.placed) << c.what;
    }
    // The room a scale must fit, as the message on a lowered scale quotes it.
    EXPECT_EQ(place_window({0, 0, 1280, 1024}, base_window_size(true), 3, frame).room, (Size{1280, 984}));
    // Square pixels: 640 x 400 a step.
    EXPECT_EQ(place_window({0, 0, 1920, 1080}, base_window_size(false), 4, frame).scale, 2);
}

TEST(WindowPlace, OnAHighDpiDesktopTheScaleCountsTheDisplaysPixels)
{
    // A 3840 x 2160 display that the desktop counts as 1920 x 1080: four
    // times 640 x 480 of its pixels fit, a window of 1280 x 960 units.
    WindowPlace place = place_window_in_pixels({0, 0, 1920, 1080}, 2, base_window_size(true), 0, frame);
    EXPECT_EQ(place.scale, 4);
    EXPECT_EQ(place.inside, (Rect{320, 72, 1280, 960}));
    // --scale 2 is 1280 x 960 pixels there, a window of half as many units.
    place = place_window_in_pixels({0, 0, 1920, 1080}, 2, base_window_size(true), 2, frame);
    EXPECT_EQ(place.scale, 2);
    EXPECT_EQ(place.inside, (Rect{640, 312, 640, 480}));
    // An odd scale still fills whole pixels: 1920 x 1440 of them.
    place = place_window_in_pixels({0, 0, 1920, 1080}, 2, base_window_size(true), 3, frame);
    EXPECT_EQ(place.inside, (Rect{480, 192, 960, 720}));
    // The room, as the message on a lowered scale quotes it, is in pixels.
    place = place_window_in_pixels({0, 0, 1280, 1024}, 2, base_window_size(true), 8, frame);
    EXPECT_EQ(place.scale, 4);
    EXPECT_EQ(place.room, (Size{2560, 1968}));
    // A ratio of 1 is the plain placing.
    for (const PlaceCase& c : place_cases) {
        EXPECT_EQ(place_window_in_pixels(c.usable, 1, base_window_size(true), c.scale, frame).inside,
                  c.inside)
            << c.what;
    }
}

}  // namespace
}  // namespace pcwindow
