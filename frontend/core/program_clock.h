// The program's own clock. Whatever a program does depends on the answers
// to its own calls: the tick count it reads and the key each keyboard read
// gives. This clock moves only at those calls, so that two runs that give
// the same answers at the same calls run the same program, call for call:
// a window played live and the headless replay of its recording alike.
//
// It counts in integer units of 1/1024 tick, which a double holds exactly.
// Each call costs the program time:
//
//   tick-count read            1/16 tick: a busy wait_ticks(n) ends after about 16n reads
//   keyboard read, no key      1/2 tick:  a polling loop (one key read and one tick read per
//                                          pass) sees a new 4-tick blink phase every 7 passes
//   keyboard read, a key       1/16 tick: typed text arrives almost at once
//
// and every call moves the clock on, so a time names one call of a run.
// With idle jumps on, a call after which the idle policy would sleep moves
// the clock to the sleep's end instead (the next tick), as it is when the
// sleep is over: a front end sleeps meanwhile in real time, the headless
// replay does not. A program that says how long it expects nothing but
// input (pc_hint_idle) sleeps that long: its next keyboard read that finds
// nothing, or its next tick read, moves the clock to the tick it named
// (a keyboard read that hands out a code takes the hint back). The front ends also move it forward themselves, where a
// recording notes it (jump_to): when the program fell behind real time.
#pragma once

#include <cstdint>

#include "frontend/core/idle_policy.h"

namespace frontcore {

class ProgramClock {
public:
    static constexpr uint64_t units_per_tick = 1024;
    static constexpr uint64_t tick_read_cost = units_per_tick / 16;
    static constexpr uint64_t idle_key_read_cost = units_per_tick / 2;
    static constexpr uint64_t key_read_cost = units_per_tick / 16;

    // idle_jumps: the idle policy's sleeps move the clock to their end (a
    // window, a page, the replay of their recordings); without, only the
    // costs move it (a hand-written key script).
    explicit ProgramClock(bool idle_jumps) : idle_jumps_(idle_jumps) {}

    // Units since the start: the time of the program's next call.
    uint64_t now() const { return now_; }
    double ticks() const { return static_cast<double>(now_) / units_per_tick; }

    // A read of the tick count: its cost, and the jump to the next tick of
    // a program that waits for it. Returns the time the read shows.
    uint64_t read_ticks();
    // A keyboard read that hands out a code.
    void key_read();
    // A keyboard read that finds none: its cost, and the jump to the next
    // tick when the program cannot see anything new before then, or to
    // the tick its hint named, but not past input due at
    // input_due (a script's key after a wait).
    void empty_key_read(uint64_t input_due = UINT64_MAX);
    // The time that empty_key_read would move the clock to, without moving
    // it: a live front end waits for it in real time, unless a key comes.
    uint64_t after_empty_key_read() const;
    // The program expects nothing but input until `ticks` ticks after the
    // tick of its last tick read. Only with idle jumps on, and once the
    // program has read the tick count.
    void hint_idle(uint16_t ticks);

    // Moves the clock on to units, when later than now.
    void jump_to(uint64_t units);

private:
    // The time of the next call after a wait of the program: the idle
    // policy's, or the hint's (hint_woke), which is used up here.
    uint64_t wait_end(const Idle& idle, uint64_t input_due, bool& hint_woke);

    uint64_t now_ = 0;
    bool idle_jumps_;
    IdlePolicy policy_;
    uint64_t last_tick_read_ = 0;
    bool tick_read_ = false;
    uint64_t hinted_until_ = 0;  // 0: no hint
};

// The first unit of the tick that units falls in.
constexpr uint64_t tick_start(uint64_t units)
{
    return units - units % ProgramClock::units_per_tick;
}

}  // namespace frontcore
