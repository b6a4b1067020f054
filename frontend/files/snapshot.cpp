/*
 * Turns the machine's screen into files: the pixels go through encode_png into a PNG held in
 * memory, and only finished bytes are handed on to be written. Errors travel back as text, with an
 * empty string for success, so each step returns early on a message.
 */
#include "frontend/files/snapshot.h"

#include <png.h>

#include "frontend/files/output_file.h"
#include "platform/emu/machine.h"

namespace pcfiles {

std::string encode_png(int width, int height, const std::vector<uint32_t>& pixels, std::vector<uint8_t>& png)
{
    // The signs are checked before the casts, which would turn a negative size into a huge one.
    // The count must match because libpng reads width times height pixels from the buffer.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        return "no picture to write";
    }
    std::vector<png_byte> rgb;
    rgb.reserve(pixels.size() * 3);
    for (uint32_t pixel : pixels) {
        // The top byte is dropped: 0x00123456 becomes the bytes 0x12, 0x34, 0x56.
        rgb.push_back(static_cast<png_byte>(pixel >> 16));
        rgb.push_back(static_cast<png_byte>(pixel >> 8));
        rgb.push_back(static_cast<png_byte>(pixel));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
        png.resize(size);
        if (png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr)) {
            // size now holds the bytes really written, so any surplus from the measuring call is
            // cut off.
            png.resize(size);
            return "";
        }
    }
    const std::string message = std::string("cannot make the picture: ") + image.message;
    png_image_free(&image);
    return message;
}

std::string write_png(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels)
{
    std::vector<uint8_t> png;
    const std::string problem = encode_png(width, height, pixels, png);
    return problem.empty() ? write_whole_file(path, png.data(), png.size()) : problem;
}

std::string write_snapshot(const emu::Machine& machine, const std::string& dir, const std::string& name)
{
    const std::string base = dir + "/" + name;
    std::vector<uint32_t> pixels;
    machine.render(pixels);
    std::vector<uint8_t> png;
    const std::string problem = encode_png(machine.screen_width(), machine.screen_height(), pixels, png);
    if (!problem.empty()) {
        return problem;
    }
    const std::string text = machine.text_snapshot();
    const std::vector<uint8_t> vram = machine.vram_dump();
    // The entries point into text, png and vram, which must stay alive and unchanged until
    // write_files_together returns.
    const FileContent contents[] = {
        {base + ".txt", text.data(), text.size()},
        {base + ".png", png.data(), png.size()},
        {base + ".vram", vram.data(), vram.size()},
    };
    return write_files_together(contents, 3, Placing::replace).error;
}

}  // namespace pcfiles
