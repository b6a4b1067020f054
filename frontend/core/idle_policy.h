// When a program's polling waits, and until when. The programs never
// block: they poll the keyboard and read the tick count in loops, and each
// such call comes to the front end. The policy is told what every call saw,
// on the program's clock, and answers whether the program is waiting for
// the next tick: then its clock moves there (ProgramClock), and a live
// front end sleeps until that tick is due.
//
// - A program that reads the tick count again and again within one tick,
//   with no keyboard poll between, is waiting for the next tick (a delay, a
//   tone, a blink). Keys typed meanwhile do not end the sleep, since the
//   program is not reading them; they wait in the type-ahead buffer.
// - A keyboard poll that finds nothing, in the same tick as the last such
//   poll, cannot see anything new before the next key or the next tick: a
//   live front end sleeps until one of them comes. The first empty poll of
//   a tick answers at once, so the program does its work for the new tick
//   first.
#pragma once

namespace frontcore {

// A wait of the program: whether it waits, and until which tick.
struct Idle {
    bool sleep = false;
    double until_ticks = 0;  // until the tick count reaches this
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
    // The keyboard poll at ticks found no key waiting.
    Idle after_empty_key_poll(double ticks);
    // That poll's wait ended later, in the tick of ticks (the program said
    // it expected nothing but input until then): it counts as that tick's
    // empty poll, as one that the policy put to sleep does, so that the
    // calls after it come as they would after sleeps from tick to tick.
    void empty_poll_woke_in(double ticks) { last_empty_poll_tick_ = static_cast<long long>(ticks); }

private:
    long long last_read_tick_ = -1;
    int same_tick_reads_ = 0;
    long long last_empty_poll_tick_ = -1;
};

}  // namespace frontcore
