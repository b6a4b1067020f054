// Sprite files for the board games whose pictures are solid fills, so that
// a test can tell from one byte of video memory which picture a cell of the
// board shows. Each suite chooses the colours, so that its pictures stand
// apart from what else its game draws.
#pragma once

#include <cstdint>
#include <vector>

namespace test_support {

// The length of a board game's sprite file.
constexpr int board_sprite_file_length = 4900;

// Pictures 0..3 fill their cells; picture 4, the cursor or marker, is the
// toolkit's own solid cell.
struct SolidPictures {
    int ega_colour[5];    // EGA and VGA: the colour of each picture
    uint8_t cga_byte[5];  // CGA: the byte each picture is made of
};

// Writes the sprite file of the four pictures into buffer (at least
// board_sprite_file_length bytes); what the pictures leave is zero.
void fill_solid_pictures(const SolidPictures& pictures, uint8_t* buffer);

// The picture (0..4) of the given EGA colour, -1 for none.
int picture_of_colour(const SolidPictures& pictures, int ega_colour);

// The picture (0..4) that board cell (x, y) shows in the video memory
// dump, for the sprite bank's cell geometry and adapter in toolkit; -1 for
// anything else.
int solid_picture_at(const SolidPictures& pictures, const std::vector<uint8_t>& vram, int x, int y);

}  // namespace test_support
