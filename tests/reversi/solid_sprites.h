// A kelda.spr whose four pictures are solid fills, so that a test can tell
// the cells apart from one byte of video memory: on EGA empty is colour 8,
// White 1, Black 2 and blocked 4 (the marker, cell 4, is always 15); on CGA
// the four are the bytes 00, 0F, F0 and 3C.
#pragma once

#include <cstdint>

namespace kelda_test {

constexpr int sprite_file_length = 4900;

void build_solid_sprites(uint8_t* buffer);
// The EGA colour of cell n (0..4).
int solid_sprite_colour(int n);

}  // namespace kelda_test
