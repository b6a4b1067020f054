// A key as the PC BIOS keeps it in its type-ahead buffer, and the codes that
// DOS console input hands out for it.
#pragma once

#include <cstdint>

namespace frontcore {

struct PcKey {
    uint8_t ascii;  // the character code; 0 for an extended key
    uint8_t scan;   // the scan code, read as the second code of an extended key

    static constexpr PcKey character(uint8_t code) { return PcKey{code, 0}; }
    static constexpr PcKey extended(uint8_t scan_code) { return PcKey{0, scan_code}; }
    constexpr bool is_extended() const { return ascii == 0; }
    constexpr bool operator==(const PcKey& other) const { return ascii == other.ascii && scan == other.scan; }
};

}  // namespace frontcore
