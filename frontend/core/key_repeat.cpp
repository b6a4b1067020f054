#include "frontend/core/key_repeat.h"

namespace frontcore {

void KeyRepeat::press(int host_key, uint32_t now_ms)
{
    held_ = true;
    has_key_ = false;
    host_key_ = host_key;
    next_ms_ = now_ms + delay_ms;
}

void KeyRepeat::set_key(PcKey key)
{
    if (held_) {
        key_ = key;
        has_key_ = true;
    }
}

void KeyRepeat::release(int host_key)
{
    if (host_key == host_key_) {
        held_ = false;
    }
}

int KeyRepeat::take_due(uint32_t now_ms)
{
    if (!repeating()) {
        return 0;
    }
    int due = 0;
    // The difference is taken unsigned so that the 49-day wrap of the
    // millisecond counter does not matter.
    while (static_cast<int32_t>(now_ms - next_ms_) >= 0) {
        ++due;
        next_ms_ += interval_ms;
    }
    return due;
}

bool KeyRepeat::next_due(uint32_t& due_ms) const
{
    if (!repeating()) {
        return false;
    }
    due_ms = next_ms_;
    return true;
}

}  // namespace frontcore
