// A front end's real time for tests: a clock whose time moves only when
// asked, with things scheduled at a time (a key typed, the window leaving
// the front) that happen when it gets there and end a sleep early, as
// input does.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "frontend/core/clock.h"

namespace test_support {

class FakeClock : public frontcore::Clock {
public:
    double now_ms() override { return now_; }
    void sleep_ms(uint32_t ms) override
    {
        sleeps.push_back(ms);
        advance(ms);
    }

    // Moves time on by ms, stopping early at the first scheduled event.
    void advance(double ms)
    {
        const double until = now_ + ms;
        auto next = events_.begin();
        if (next != events_.end() && next->first <= until) {
            now_ = std::max(now_, next->first);
            auto action = next->second;
            events_.erase(next);
            action();
            return;
        }
        now_ = until;
    }
    void at(double ms, std::function<void()> action) { events_.emplace(ms, std::move(action)); }

    std::vector<uint32_t> sleeps;

private:
    double now_ = 0;
    std::multimap<double, std::function<void()>> events_;
};

}  // namespace test_support
