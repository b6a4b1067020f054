// A kelda.spr whose four pictures are solid fills, so that a test can tell
// the cells apart from one byte of video memory: on EGA empty is colour 8,
// White 1, Black 2 and blocked 4 (the marker, cell 4, is always 15); on CGA
// the four are the bytes 00, 0F, F0 and 3C.
#pragma once

#include <cstdint>

#include "tests/support/solid_pictures.h"

namespace kelda_test {

constexpr int sprite_file_length = test_support::board_sprite_file_length;

constexpr test_support::SolidPictures solid_pictures = {{8, 1, 2, 4, 15}, {0x00, 0x0F, 0xF0, 0x3C, 0xFF}};

void build_solid_sprites(uint8_t* buffer);
// The EGA colour of cell n (0..4).
int solid_sprite_colour(int n);

}  // namespace kelda_test
