// Snapshot files of the emulated screen, written by the headless runner's
// `snap NAME` command.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace emu {
class Machine;
}

namespace headless {

// Writes dir/NAME.txt (the text screen), dir/NAME.png (the screen at the
// mode's own resolution) and dir/NAME.vram (raw video memory). Returns what
// went wrong, or an empty string.
std::string write_snapshot(const emu::Machine& machine, const std::string& dir, const std::string& name);

// Writes 0xRRGGBB pixels, row by row, as an 8-bit RGB PNG file. Returns what
// went wrong, or an empty string.
std::string write_png(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels);

}  // namespace headless
