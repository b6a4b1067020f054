// When a program's polling may sleep, and until when. The programs never
// block: they poll the keyboard and read the tick count in loops, and each
// such call comes to the front end. The policy is told what every call saw
// and answers whether the front end may sleep before it answers the call.
//
// - A program that reads the tick count again and again within one tick,
//   with no keyboard poll between, is waiting for the next tick (a delay, a
//   tone, a blink): it sleeps until that tick is due. Keys typed meanwhile
//   do not end the sleep, since the program is not reading them; they wait
//   in the type-ahead buffer.
// - A keyboard poll that finds nothing, in the same tick as the last such
//   poll, cannot see anything new before the next key or the next tick: it
//   sleeps until one of them comes. The first empty poll of a tick answers
//   at once, so the program does its work for the new tick first.
#pragma once

namespace frontcore {

// A sleep the front end may take before it answers the call.
struct Idle {
    bool sleep = false;
    double until_ticks = 0;    // until the tick count reaches this
    bool ends_on_key = false;  // or until a key is waiting
};

class IdlePolicy {
public:
    // Reads of the tick count within one tick, with no keyboard poll
    // between them, after which the program is taken to be busy-waiting.
    static constexpr int busy_wait_reads = 8;

    // The program read the tick count and was shown ticks.
    Idle after_tick_read(double ticks);
    // The program polled the keyboard (before the answer is known).
    void on_key_poll() { same_tick_reads_ = 0; }
    // The keyboard poll found no key waiting at ticks.
    Idle after_empty_key_poll(double ticks);

    // True while the sleep goes on at ticks, with or without a key waiting.
    static bool still_sleeping(const Idle& idle, double ticks, bool key_waiting);

private:
    long long last_read_tick_ = -1;
    int same_tick_reads_ = 0;
    long long last_empty_poll_tick_ = -1;
};

}  // namespace frontcore
