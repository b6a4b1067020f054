// The emulated PC's host in real time, for a front end that shows the
// program to a person: it keeps the program's clock paced against real
// time, the type-ahead buffer and the speaker's state, and pauses while
// the front end is away. A front end derives from it and supplies its
// events, its frames and its sound through the hooks below.
//
// The program's clock (ProgramClock, idle jumps on) moves only at the
// program's calls, so that a recording of the keys taken and the pointer's
// events handed over, each at the time of its call, and of the clock's
// jumps replays the very same run. Real time paces it:
// - the tick count a call shows is never ahead of real time: a call whose
//   tick is not yet due sleeps until it is (the idle policy's sleeps are
//   such calls). A keyboard read that would find nothing sleeps until the
//   time the empty read moves the clock to, unless a key or a pointer
//   event comes first: then it hands that out at once;
// - a program that computed for longer than its calls account for falls
//   behind real time; once behind by more than most_behind, its clock
//   jumps to real time at its next call (clock_jumped), which a recording
//   notes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "frontend/core/clock.h"
#include "frontend/core/pc_key.h"
#include "frontend/core/pointer_input.h"
#include "frontend/core/program_clock.h"
#include "frontend/core/tick_clock.h"
#include "frontend/core/type_ahead.h"
#include "platform/emu/machine.h"

namespace frontcore {

class PacedHost : public emu::Host {
public:
    // How far the program's clock may fall behind real time before it
    // jumps: a quarter tick, so that the tick count the program reads is
    // late by at most that.
    static constexpr uint64_t most_behind = ProgramClock::units_per_tick / 4;
    // More pointer events than a program that looks at the keyboard at all
    // leaves waiting.
    static constexpr size_t pointer_queue_limit = 64;

    // pause_when_away: stop the clock and the sound while the front end is
    // not in front (see set_in_front).
    PacedHost(Clock& clock, bool pause_when_away);

    double elapsed_ticks() override;
    int next_key() override;
    void speaker_changed(double freq_hz) override;
    // The program's clock takes the hint: its next wait sleeps until then,
    // or until a key or a pointer event comes.
    void idle_hinted(uint16_t ticks) override { program_.hint_idle(ticks); }

    // Starts real time and the program's clock from 0; call just before
    // the program starts.
    void start_clock();
    // Goes on from the program's clock as it stands (its time and its idle
    // policy), with real time started there: for a host that has replayed
    // a recording at full speed up to now and takes live input from here.
    void start_clock(const ProgramClock& from);
    // Real time: ticks since start_clock, pauses left out.
    double ticks_now() { return ticks_.ticks(); }
    // The program's time (ProgramClock units): the time of its call under
    // way, or of its last one.
    uint64_t call_time() const { return call_time_; }

    // Puts a key typed into the type-ahead buffer; false when it was full
    // and the key was lost.
    bool queue_key(PcKey key) { return keys_.push(key); }
    // Puts what the hand did with the pointer in line for the mouse driver.
    // Like a key, it reaches the driver at the program's next keyboard
    // read, one event a read, a read that finds no key (so the program
    // looks at the mouse next) and costs what a read with a key costs: a
    // replay of the recording then hands it over at the same read. A move
    // follows a move waiting before it instead of queueing behind it. An
    // empty read sleeping for its answer wakes for it and hands it over.
    // A program that leaves more than pointer_queue_limit waiting gets the
    // oldest of them at once at its next read, with the one it would have
    // got, so that the buttons stay close to what the hand holds.
    void queue_pointer(const PointerEvent& event);

    // The window or page is in front (shown and with the focus) or not.
    // Away, when pausing is on, the program sees no ticks pass and the
    // speaker is silent; back in front, both go on where they stopped.
    // set_focused and set_shown tell the two halves apart, for a front end
    // whose events come separately (a window minimised keeps no focus, but
    // regaining the focus does not always restore it); set_in_front sets
    // both at once.
    void set_in_front(bool in_front);
    void set_focused(bool focused);
    void set_shown(bool shown);
    bool paused() const { return ticks_.paused(); }

protected:
    // Takes in the front end's waiting input, presents a frame when one is
    // due, and ends the program (emu::stop_program) when the user closed it.
    virtual void service() = 0;
    // The longest the front end may sleep before service() has work to do
    // (a frame, a cursor blink, a repeated key); TickClock::never for none.
    virtual uint32_t ms_until_service() = 0;
    // Plays the speaker at freq_hz, or silence for 0.
    virtual void play_speaker(double freq_hz) = 0;
    // The pause began or ended (to say so in a title).
    virtual void pause_changed(bool now_paused) { (void)now_paused; }
    // The program takes the first code of key at its keyboard read at
    // program time `at`: the moment the key enters the game, which a
    // recording notes.
    virtual void key_taken(uint64_t at, PcKey key)
    {
        (void)at;
        (void)key;
    }
    // The program's clock jumped from `from` to `to` at the start of a
    // call, the program having fallen behind real time.
    virtual void clock_jumped(uint64_t from, uint64_t to)
    {
        (void)from;
        (void)to;
    }
    // The mouse driver gets event at the program's keyboard read at time
    // `at`, which finds no key: a recording notes it there.
    virtual void pointer_taken(uint64_t at, const PointerEvent& event)
    {
        (void)at;
        (void)event;
    }

private:
    void serve();
    // What every call does first: the front end's work once a millisecond
    // (always, with every_call), and the jump of a clock behind real time.
    void begin_call(bool every_call);
    // Sleeps until real time reaches the tick of units, or, with
    // ends_on_input, until a key or a pointer event waits.
    void sleep_until_due(uint64_t units, bool ends_on_input);
    // A pointer event waits and no key is half handed out.
    bool pointer_due();
    uint64_t real_units();
    void update_pause();
    // Hands the pointer's waiting event to the mouse driver at this
    // keyboard read, with the oldest beyond pointer_queue_limit.
    void hand_over_pointer();

    Clock& clock_;
    TickClock ticks_;
    ProgramClock program_{true};
    uint64_t call_time_ = 0;
    TypeAheadBuffer keys_;
    std::deque<PointerEvent> pointer_;
    bool pause_when_away_;
    bool focused_ = true;
    bool shown_ = true;
    double speaker_hz_ = 0;
    long long last_service_ms_ = -1;
};

}  // namespace frontcore
