// Real time as a front end sees it, and a way to wait in it. The window
// reads the performance counter and waits for SDL events; a browser page
// reads its own clock and yields to the page; the tests use a fake.
#pragma once

#include <cstdint>

namespace frontcore {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since a fixed start, with a fraction; never goes back.
    virtual double now_ms() = 0;
    // Waits up to ms milliseconds. It may return earlier when input arrived
    // (the front end takes that input in before it returns); a front end
    // that cannot be woken by input waits in slices short enough for keys.
    virtual void sleep_ms(uint32_t ms) = 0;
};

}  // namespace frontcore
