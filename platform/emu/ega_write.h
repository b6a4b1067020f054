// EGA write mode 0 over a run of bytes of the four planes, telling whether
// anything changed (so that a store of what is already there changes
// nothing on screen).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace emu {

// The registers that write mode 0 reads.
struct EgaWriteState {
    uint8_t map_mask;
    uint8_t set_reset;
    uint8_t enable_set_reset;
    uint8_t data_rotate;  // bits 0-2 rotate count, bits 3-4 logical operation
    uint8_t bit_mask;
    uint8_t latches[4];
};

// Where a run is stored: its first byte in plane 0, each further plane
// plane_bytes on.
struct PlanesAt {
    uint8_t* first;
    size_t plane_bytes;

    uint8_t* plane(int p) const { return first + static_cast<size_t>(p) * plane_bytes; }
};

// Stores count bytes in each plane as the adapter does, byte by byte:
// Set/Reset where enabled, else the rotated CPU byte; the logical operation
// and the Bit Mask against the latches; only where the Map Mask allows.
// True when any byte took a new value.
bool ega_store_plain(const EgaWriteState& state, PlanesAt planes, const uint8_t* bytes, int count);

template <typename Word>
Word load_word(const uint8_t* from)
{
    Word word;
    std::memcpy(&word, from, sizeof word);
    return word;
}

// Where the bytes stored come from: a run of bytes, or one byte repeated.
struct FromBytes {
    const uint8_t* bytes;
    template <typename Word>
    Word word(int i) const
    {
        return load_word<Word>(bytes + i);
    }
};
struct FromByte {
    uint8_t value;
    template <typename Word>
    Word word(int) const
    {
        return static_cast<Word>(0x0101010101010101u * value);
    }
};

// Stores one word at target + i; its bits that changed.
template <typename Word, typename From>
uint64_t replace_word(uint8_t* target, From from, int i)
{
    const Word old = load_word<Word>(target + i);
    const Word now = from.template word<Word>(i);
    std::memcpy(target + i, &now, sizeof now);
    return static_cast<uint64_t>(old ^ now);
}

// Stores count (below 8) bytes from i on in at most three words.
template <typename From>
uint64_t replace_short_run(uint8_t* target, From from, int count, int i)
{
    uint64_t changed = 0;
    if ((count & 4) != 0) {
        changed |= replace_word<uint32_t>(target, from, i);
        i += 4;
    }
    if ((count & 2) != 0) {
        changed |= replace_word<uint16_t>(target, from, i);
        i += 2;
    }
    if ((count & 1) != 0) {
        changed |= replace_word<uint8_t>(target, from, i);
    }
    return changed;
}

// Kept out of line, so that the short runs the programs mostly store do
// not pay for setting up its loop.
template <typename From>
[[gnu::noinline]] uint64_t replace_long_run(uint8_t* target, From from, int count)
{
    uint64_t changed = 0;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        changed |= replace_word<uint64_t>(target, from, i);
    }
    return changed | replace_short_run(target, from, count - i, i);
}

// Stores count bytes a word at a time; true when any differed. What changes
// is as random as the pictures drawn, so there is no branch per byte.
// Always inline: a call costs more than the few words of a short run.
template <typename From>
[[gnu::always_inline]] inline bool replace_run(uint8_t* target, From from, int count)
{
    const uint64_t changed =
        count >= 8 ? replace_long_run(target, from, count) : replace_short_run(target, from, count, 0);
    return changed != 0;
}

inline bool copy_changed(uint8_t* target, const uint8_t* source, int count)
{
    return replace_run(target, FromBytes{source}, count);
}

inline bool fill_changed(uint8_t* target, uint8_t value, int count)
{
    return replace_run(target, FromByte{value}, count);
}

// Where the CPU bytes go unchanged into one plane and nowhere else, as a
// picture is drawn plane by plane (one plane in the Map Mask, no Set/Reset
// for it, no rotation, no logical operation, Bit Mask FFh): that plane;
// else null.
inline uint8_t* single_plane_target(const EgaWriteState& state, PlanesAt planes)
{
    const unsigned selected = state.map_mask;
    if (state.data_rotate != 0 || state.bit_mask != 0xFF || selected == 0 || (selected & (selected - 1)) != 0 ||
        (state.enable_set_reset & selected) != 0) {
        return nullptr;
    }
    return planes.plane(__builtin_ctz(selected));
}

// The same result, plane by plane over the whole run when every bit of
// every byte is written unchanged (no rotation, no logical operation, Bit
// Mask FFh: the latches then play no part), which is how the programs
// draw; otherwise byte by byte as above.
inline bool ega_store(const EgaWriteState& state, PlanesAt planes, const uint8_t* bytes, int count)
{
    // One plane taking the CPU bytes: what the loop below would do, without
    // its setup.
    if (uint8_t* target = single_plane_target(state, planes)) {
        return copy_changed(target, bytes, count);
    }
    if (state.data_rotate != 0 || state.bit_mask != 0xFF) {
        return ega_store_plain(state, planes, bytes, count);
    }
    bool changed = false;
    // Only the planes that the Map Mask selects, lowest first.
    for (unsigned left = state.map_mask; left != 0; left &= left - 1) {
        const int plane = __builtin_ctz(left);
        if (((state.enable_set_reset >> plane) & 1) != 0) {
            const uint8_t colour = ((state.set_reset >> plane) & 1) != 0 ? 0xFF : 0x00;
            changed |= fill_changed(planes.plane(plane), colour, count);
        } else {
            changed |= copy_changed(planes.plane(plane), bytes, count);
        }
    }
    return changed;
}

}  // namespace emu
