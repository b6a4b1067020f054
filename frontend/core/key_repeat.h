// The PC keyboard's typematic repeat: a key held down repeats after half a
// second, about 10.9 times a second, until it is released or another key is
// pressed. The host's own key repeat is ignored, so that a held key behaves
// the same on every desktop.
#pragma once

#include <cstdint>

#include "frontend/core/pc_key.h"

namespace frontcore {

class KeyRepeat {
public:
    static constexpr uint32_t delay_ms = 500;
    static constexpr uint32_t interval_ms = 92;  // 10.9 characters a second

    // A key went down at now_ms; its PC key may follow with set_key() when
    // it comes from a text event. Any key, a Shift too, ends the previous
    // key's repeat.
    void press(int host_key, uint32_t now_ms);
    // The PC key that the held key gives, once known.
    void set_key(PcKey key);
    void release(int host_key);
    void release_all() { held_ = false; }

    // The number of repeats due up to now_ms (each gives key()), counting
    // them as delivered.
    int take_due(uint32_t now_ms);
    PcKey key() const { return key_; }
    // When the next repeat is due, or false when none is coming.
    bool next_due(uint32_t& due_ms) const;

private:
    bool repeating() const { return held_ && has_key_; }

    bool held_ = false;
    bool has_key_ = false;
    int host_key_ = 0;
    PcKey key_{0, 0};
    uint32_t next_ms_ = 0;
};

}  // namespace frontcore
