/*
 * Builds a sprite file in which every picture is one repeated value, and turns what the screen
 * shows back into a picture number. The board reading takes the first byte of a cell, so toolkit
 * must hold the geometry and adapter the dump was drawn with. Lookups return the first match, so a
 * suite's five values for an adapter must all differ.
 */
#include "tests/support/solid_pictures.h"

#include "tests/support/screen_reading.h"
#include "toolkit/state.h"

namespace test_support {

namespace {

// The parts of the sprite file: the large EGA cells (four planes of 6 x 38
// bytes each), then the large and the small CGA cells.
constexpr int ega_cell_bytes = 912;
constexpr int ega_plane_bytes = 228;
// The parts adjoin: 4 * 912 = 3648, 3648 + 4 * 132 = 4176, and the small cells end at 4296.
constexpr int cga_large_start = 3648;
constexpr int cga_large_bytes = 132;
constexpr int cga_small_start = 4176;
constexpr int cga_small_bytes = 30;
constexpr int pictures_in_file = 4;

}  // namespace

void fill_solid_pictures(const SolidPictures& pictures, uint8_t* buffer)
{
    for (int i = 0; i < board_sprite_file_length; ++i) {
        buffer[i] = 0;
    }
    for (int n = 0; n < pictures_in_file; ++n) {
        for (int p = 0; p < 4; ++p) {
            // Colour 5 (binary 0101) fills planes 0 and 2 with 0xFF and planes 1 and 3 with 0x00.
            uint8_t fill = (pictures.ega_colour[n] >> p & 1) ? 0xFF : 0x00;
            for (int i = 0; i < ega_plane_bytes; ++i) {
                buffer[n * ega_cell_bytes + p * ega_plane_bytes + i] = fill;
            }
        }
        for (int i = 0; i < cga_large_bytes; ++i) {
            buffer[cga_large_start + n * cga_large_bytes + i] = pictures.cga_byte[n];
        }
        for (int i = 0; i < cga_small_bytes; ++i) {
            buffer[cga_small_start + n * cga_small_bytes + i] = pictures.cga_byte[n];
        }
    }
}

int picture_of_colour(const SolidPictures& pictures, int ega_colour)
{
    // The search includes picture 4, which is not in the file.
    for (int n = 0; n < 5; ++n) {
        if (ega_colour == pictures.ega_colour[n]) {
            return n;
        }
    }
    return -1;
}

int solid_picture_at(const SolidPictures& pictures, const std::vector<uint8_t>& vram, int x, int y)
{
    int column = (x - 1) * toolkit.cell_width + toolkit.cell_origin_x;
    int row = (y - 1) * toolkit.cell_height + toolkit.cell_origin_y;
    if (toolkit.adapter == 0) {
        // CGA has no planes to combine, so the byte itself names the picture.
        uint8_t byte = vram[cga_offset(row, column)];
        for (int n = 0; n < 5; ++n) {
            if (byte == pictures.cga_byte[n]) {
                return n;
            }
        }
        return -1;
    }
    return picture_of_colour(pictures, solid_byte_colour(vram, row, column));
}

}  // namespace test_support
