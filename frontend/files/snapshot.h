// Snapshot files of the emulated screen, written by the script runner's
// `snap NAME` command.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace emu {
class Machine;
}

namespace pcfiles {

// Writes dir/NAME.txt (the text screen), dir/NAME.png (the screen at the
// mode's own resolution) and dir/NAME.vram (raw video memory), all three or
// none. Returns what went wrong, or an empty string.
std::string write_snapshot(const emu::Machine& machine, const std::string& dir, const std::string& name);

// 0xRRGGBB pixels, row by row, as the bytes of an 8-bit RGB PNG file into
// png. Returns what went wrong, or an empty string.
std::string encode_png(int width, int height, const std::vector<uint32_t>& pixels, std::vector<uint8_t>& png);

// Writes the pixels as an 8-bit RGB PNG file at path. Returns what went
// wrong, or an empty string.
std::string write_png(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels);

}  // namespace pcfiles
