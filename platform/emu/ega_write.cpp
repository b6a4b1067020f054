/*
 * Works out EGA write mode 0 one byte and one plane at a time, for the cases ega_store does not
 * handle by whole runs. Each CPU byte is rotated once, then for each selected plane passes
 * Set/Reset, the logical operation and the Bit Mask in that order. copy_changed stores the result
 * and tells whether it differed.
 */
#include "platform/emu/ega_write.h"

namespace emu {
namespace {

uint8_t rotate_right(uint8_t value, int count)
{
    // The & 7 makes a count of 0 shift by 0 both ways; 0x81 rotated by 1 gives 0xC0.
    return static_cast<uint8_t>((value >> count) | (value << ((8 - count) & 7)));
}

// The graphics controller's logical operation (Data Rotate bits 3-4).
uint8_t combine_with_latch(uint8_t value, uint8_t latch, int operation)
{
    switch (operation) {
    case 1: return value & latch;
    case 2: return value | latch;
    case 3: return value ^ latch;
    default: return value;
    }
}

bool bit_set(uint8_t bits, int plane)
{
    return ((bits >> plane) & 1) != 0;
}

}  // namespace

bool ega_store_plain(const EgaWriteState& state, PlanesAt planes, const uint8_t* bytes, int count)
{
    const int rotation = state.data_rotate & 7;
    const int operation = (state.data_rotate >> 3) & 3;
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        const uint8_t rotated = rotate_right(bytes[i], rotation);
        for (int plane = 0; plane < 4; ++plane) {
            if (!bit_set(state.map_mask, plane)) {
                continue;
            }
            uint8_t data = rotated;
            if (bit_set(state.enable_set_reset, plane)) {
                data = bit_set(state.set_reset, plane) ? 0xFF : 0x00;
            }
            const uint8_t latch = state.latches[plane];
            data = combine_with_latch(data, latch, operation);
            // Masked-out bits come from the latch, not from the target: data 0xFF, latch 0x12 and
            // mask 0x0F store 0x1F.
            const auto value = static_cast<uint8_t>((data & state.bit_mask) | (latch & ~state.bit_mask));
            changed |= copy_changed(planes.plane(plane) + i, &value, 1);
        }
    }
    return changed;
}

}  // namespace emu
