/*
 * Saves the emulated screen as three files with a common base name: its text, a PNG picture and
 * the raw video memory. Errors travel as strings, empty for success. The first error ends the
 * snapshot, and files written before it stay on disk.
 */
#include "frontend/headless/snapshot.h"

#include <png.h>

#include <cstdio>

#include "platform/emu/machine.h"

namespace headless {

namespace {

std::string write_bytes(const std::string& path, const void* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return "cannot create " + path;
    }
    const bool written = std::fwrite(data, 1, size, file) == size;
    // fclose runs even after a short write, so the file is not left open, and its result counts
    // because buffered bytes may be written out only then.
    const bool closed = std::fclose(file) == 0;
    return written && closed ? "" : "cannot write " + path;
}

}  // namespace

std::string write_png(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels)
{
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        return "no picture to write to " + path;
    }
    std::vector<png_byte> rgb;
    rgb.reserve(pixels.size() * 3);
    for (uint32_t pixel : pixels) {
        // The casts keep the low byte of each shift, so 0x123456 becomes 0x12, 0x34, 0x56 and the
        // top eight bits are dropped.
        rgb.push_back(static_cast<png_byte>(pixel >> 16));
        rgb.push_back(static_cast<png_byte>(pixel >> 8));
        rgb.push_back(static_cast<png_byte>(pixel));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // The row stride of 0 tells libpng that rows follow each other without padding, which holds
    // because rgb has exactly width * height * 3 bytes.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
        const std::string message = "cannot write " + path + ": " + image.message;
        png_image_free(&image);
        return message;
    }
    return "";
}

std::string write_snapshot(const emu::Machine& machine, const std::string& dir, const std::string& name)
{
    const std::string base = dir + "/" + name;
    const std::string text = machine.text_snapshot();
    std::string error = write_bytes(base + ".txt", text.data(), text.size());
    if (error.empty()) {
        std::vector<uint32_t> pixels;
        machine.render(pixels);
        error = write_png(base + ".png", machine.screen_width(), machine.screen_height(), pixels);
    }
    if (error.empty()) {
        const std::vector<uint8_t> vram = machine.vram_dump();
        error = write_bytes(base + ".vram", vram.data(), vram.size());
    }
    return error;
}

}  // namespace headless
