// The BIOS keyboard buffer: keys typed and not yet read wait here, in order,
// up to 16 of them; a key typed into a full buffer is lost, as on a PC.
#pragma once

#include <array>
#include <cstddef>

#include "frontend/core/pc_key.h"

namespace frontcore {

class TypeAheadBuffer {
public:
    static constexpr size_t capacity = 16;

    // Adds a key; false when the buffer was full and the key was dropped.
    bool push(PcKey key);
    // The next code for DOS console input: a character code, or 0 and then
    // the scan code of an extended key on the following call; -1 when no key
    // is waiting.
    int next_code();
    // The key whose first code next_code() gives next; false when that is
    // the second half of an extended key, or nothing waits.
    bool next_key_starts(PcKey& key) const;
    // True while next_code() has a code to give.
    bool has_code() const { return second_half_pending_ || count_ > 0; }

private:
    std::array<PcKey, capacity> keys_{};
    size_t head_ = 0;
    size_t count_ = 0;
    bool second_half_pending_ = false;
    uint8_t second_half_ = 0;
};

}  // namespace frontcore
