// Frames at most once per display frame: a program may change the screen
// thousands of times a second, the display shows it only so often.
#pragma once

#include <cstdint>

namespace frontcore {

// Milliseconds from now_ms until due_ms on a wrapping millisecond counter,
// 0 once it has passed.
inline uint32_t ms_until(uint32_t due_ms, uint32_t now_ms)
{
    const auto left = static_cast<int32_t>(due_ms - now_ms);
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

class FramePacer {
public:
    void set_frame_ms(uint32_t frame_ms) { frame_ms_ = frame_ms; }
    // A frame may be presented at now_ms.
    bool due(uint32_t now_ms) const { return now_ms - last_frame_ms_ >= frame_ms_; }
    uint32_t ms_until_due(uint32_t now_ms) const { return ms_until(last_frame_ms_ + frame_ms_, now_ms); }
    void presented(uint32_t now_ms) { last_frame_ms_ = now_ms; }

private:
    uint32_t frame_ms_ = 16;
    uint32_t last_frame_ms_ = 0;
};

}  // namespace frontcore
