// A picture sheet for reviewing a sprite source on screen: every picture
// enlarged, and sample boards or fields drawn as the programs draw them,
// each form at its screen's pixel shape (EGA 640 x 350 and CGA or
// skarn's 640 x 200 on a 4:3 display).
#pragma once

#include "tools/sprite_source.h"

#include <stdint.h>
#include <string>
#include <vector>

namespace sprc {

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // three bytes a pixel, rows top down
};

// Board files, one band per cell size, top to bottom: EGA 48 x 38, EGA
// shrunk to 24 x 18, CGA 48 x 22, CGA 24 x 10; each band shows cells 0..3
// enlarged, then a sample board with the cursor block. Tile files: cells
// 0..10 in their EGA colours (and the even-level wall), the same in CGA
// white, then a sample field in both.
Canvas render_preview(const SpriteSet& sprites);

// The program's icon, size x size pixels, drawn from its own pictures as
// its screen shows them (4:3), without smoothing: kelda and lorim a corner
// of a board with two pieces or stones of each colour, skarn Kiro.
Canvas render_icon(const SpriteSet& sprites, int size);

// Writes the canvas as an RGB PNG; on failure returns false with a reason.
bool write_png(const Canvas& canvas, const std::string& path, std::string& error);

}  // namespace sprc
