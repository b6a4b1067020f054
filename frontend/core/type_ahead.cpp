/*
 * Keeps the keys in a ring and hands an extended key out as two codes over two calls.
 */
#include "frontend/core/type_ahead.h"

namespace frontcore {

bool TypeAheadBuffer::push(PcKey key)
{
    if (count_ == capacity) {
        return false;
    }
    // The first free slot, wrapping round: head 14 with 3 keys waiting gives 17 % 16 = 1.
    keys_[(head_ + count_) % capacity] = key;
    ++count_;
    return true;
}

bool TypeAheadBuffer::next_key_starts(PcKey& key) const
{
    if (second_half_pending_ || count_ == 0) {
        return false;
    }
    key = keys_[head_];
    return true;
}

int TypeAheadBuffer::next_code()
{
    // This half comes before any waiting key, since its own key has already left the ring.
    if (second_half_pending_) {
        second_half_pending_ = false;
        return second_half_;
    }
    if (count_ == 0) {
        return -1;
    }
    const PcKey key = keys_[head_];
    head_ = (head_ + 1) % capacity;
    --count_;
    if (key.is_extended()) {
        // The key leaves the buffer now; its scan code is the next read.
        second_half_pending_ = true;
        second_half_ = key.scan;
    }
    return key.ascii;
}

}  // namespace frontcore
