// The BIOS fonts, in code page 437 order: one byte per pixel row, the most
// significant bit leftmost. Generated at build time from the VGA console
// fonts of Debian's console-setup-linux (font_embed.cpp).
#pragma once

#include <stdint.h>  // not <cstdint>: the DOS screen test build compiles the fonts too

namespace emu {

extern const uint8_t font_8x8[256][8];    // modes 6 and 0Eh
extern const uint8_t font_8x14[256][14];  // mode 10h
extern const uint8_t font_8x16[256][16];  // text mode 3 as shown on screen

}  // namespace emu
