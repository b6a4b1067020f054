// screenshot: turns a snapshot of the headless runner, the screen at its
// mode's own resolution, into the picture the window shows at scale 2: the
// 4:3 shape of a PC monitor, 1280 x 960, drawn by the window's own scaler.
//
//   screenshot SNAPSHOT.png OUTPUT.png
//
// Exit status: 0 done, 1 a file that cannot be read or written, 2 bad
// command line.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/files/snapshot.h"
#include "frontend/window/geometry.h"
#include "frontend/window/scaler.h"

namespace {

constexpr pcwindow::Size picture{1280, 960};

// The snapshot's pixels as 0xRRGGBB, row by row; false with a reason.
bool read_snapshot(const char* path, pcwindow::Size& size, std::vector<uint32_t>& pixels, std::string& error)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path) == 0) {
        error = image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
        error = image.message;
        return false;
    }
    size = {int(image.width), int(image.height)};
    pixels.resize(size_t(size.w) * size_t(size.h));
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: screenshot SNAPSHOT.png OUTPUT.png\n");
        return 2;
    }
    pcwindow::Size screen{0, 0};
    std::vector<uint32_t> pixels;
    std::string error;
    if (!read_snapshot(argv[1], screen, pixels, error)) {
        std::fprintf(stderr, "screenshot: cannot read %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    pcwindow::Scaler scaler;
    scaler.layout(picture, screen, pcwindow::picture_rect(picture, screen, true));
    scaler.draw(pixels, {0, 0, screen.w, screen.h});
    error = pcfiles::write_png(argv[2], picture.w, picture.h, scaler.canvas());
    if (!error.empty()) {
        std::fprintf(stderr, "screenshot: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
