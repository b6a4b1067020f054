/*
 * Packs pictures into bit planes and joins them into a sprite file. Forms follow the order of
 * forms_of and cells their number, so a picture's offset depends only on the sizes before it.
 * sprite_file_size adds up the same layouts without needing pictures, and shrink_ega_picture works
 * on pixels before any packing.
 */
#include "tools/sprite_pack.h"

namespace sprc {

namespace {

void append_plane(const Picture& picture, int plane, std::vector<uint8_t>& out)
{
    for (int y = 0; y < picture.height; ++y) {
        for (int x0 = 0; x0 < picture.width; x0 += 8) {
            uint8_t byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                // Takes one bit of the colour number: colour 10 (binary 1010) sets the pixel in
                // planes 1 and 3 only.
                if ((picture.at(x0 + bit, y) >> plane) & 1) {
                    byte = uint8_t(byte | (0x80 >> bit));
                }
            }
            out.push_back(byte);
        }
    }
}

// A 48 x 38 picture in sixteen colours takes 6 * 38 * 4 = 912 bytes.
size_t packed_size(const FormLayout& layout)
{
    return size_t(layout.width / 8) * layout.height * (layout.sixteen_colours ? 4 : 1);
}

}  // namespace

std::vector<uint8_t> pack_picture(const Picture& picture, bool sixteen_colours)
{
    std::vector<uint8_t> out;
    int planes = sixteen_colours ? 4 : 1;
    for (int plane = 0; plane < planes; ++plane) {
        append_plane(picture, plane, out);
    }
    return out;
}

std::vector<uint8_t> pack_sprite_file(const SpriteSet& sprites)
{
    std::vector<uint8_t> out;
    for (Form form : forms_of(sprites.kind)) {
        const FormLayout& layout = form_layout(form);
        for (int cell = 0; cell < cells_per_form(sprites.kind); ++cell) {
            // A missing cell still takes its full size, so the cells after it keep their offsets.
            const Picture* picture = sprites.find(form, cell);
            std::vector<uint8_t> bytes = picture != nullptr ? pack_picture(*picture, layout.sixteen_colours)
                                                            : std::vector<uint8_t>(packed_size(layout), 0);
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
    }
    return out;
}

size_t sprite_file_size(FileKind kind)
{
    size_t size = 0;
    for (Form form : forms_of(kind)) {
        size += packed_size(form_layout(form)) * size_t(cells_per_form(kind));
    }
    return size;
}

Picture shrink_ega_picture(const Picture& picture)
{
    // The height loses one more row: 38 gives 18, so row 36 is not used.
    Picture small(picture.width / 2, picture.height / 2 - 1);
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            // Odd columns match compact_bits, which keeps bits 0, 2, 4 and 6 of a byte: pixels 7,
            // 5, 3 and 1 from the left.
            small.set(x, y, picture.at(2 * x + 1, 2 * y));
        }
    }
    return small;
}

}  // namespace sprc
