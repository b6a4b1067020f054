// Turning a parsed sprite source into the bytes of a sprite file, and the
// half-size EGA picture that the board programs derive from it.
#pragma once

#include "tools/sprite_source.h"

#include <stdint.h>
#include <vector>

namespace sprc {

// Board files: 4296 bytes (EGA set, large CGA set, small CGA set, four
// cells each). Tile files: 400 bytes, 20 cells of 20; cells the source
// leaves out are zero.
std::vector<uint8_t> pack_sprite_file(const SpriteSet& sprites);

size_t sprite_file_size(FileKind kind);

// One picture in its file form: for each bit plane (four in 16-colour
// forms, plane 0 first, one otherwise) the rows top down, 8 pixels a byte,
// leftmost pixel in the most significant bit.
std::vector<uint8_t> pack_picture(const Picture& picture, bool sixteen_colours);

// What a board of 10 or more shows on EGA and VGA: the even rows 0..34 of
// the 48 x 38 picture, each keeping pixels 1, 3, 5, ... 47 (24 x 18).
Picture shrink_ega_picture(const Picture& picture);

}  // namespace sprc
