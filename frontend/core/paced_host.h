// The emulated PC's host in real time, for a front end that shows the
// program to a person: it keeps the tick clock, the type-ahead buffer and
// the speaker's state, sleeps as the idle policy allows and pauses while
// the front end is away. A front end derives from it and supplies its
// events, its frames and its sound through the hooks below.
#pragma once

#include <cstdint>
#include <deque>

#include "frontend/core/clock.h"
#include "frontend/core/idle_policy.h"
#include "frontend/core/pc_key.h"
#include "frontend/core/pointer_input.h"
#include "frontend/core/tick_clock.h"
#include "frontend/core/type_ahead.h"
#include "platform/emu/machine.h"

namespace frontcore {

class PacedHost : public emu::Host {
public:
    // pause_when_away: stop the clock and the sound while the front end is
    // not in front (see set_in_front).
    PacedHost(Clock& clock, bool pause_when_away);

    double elapsed_ticks() override;
    int next_key() override;
    void speaker_changed(double freq_hz) override;

    // Starts the tick clock from 0; call just before the program starts.
    void start_clock() { ticks_.start(); }
    // The program's time now: ticks since start_clock, pauses left out.
    double ticks_now() { return ticks_.ticks(); }

    // Puts a key typed into the type-ahead buffer; false when it was full
    // and the key was lost.
    bool queue_key(PcKey key) { return keys_.push(key); }
    // Puts what the hand did with the pointer in line for the mouse driver.
    // Like a key, it reaches the driver at the program's next keyboard
    // poll, one event a poll, a poll that finds no key (so the program
    // looks at the mouse next): a replay of the recording then hands it
    // over at the same poll. A move follows a move waiting before it
    // instead of queueing behind it. A sleeping poll wakes for it.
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
    // The program takes the first code of key at ticks_now() == ticks: the
    // moment the key enters the game, which a recording notes.
    virtual void key_taken(double ticks, PcKey key)
    {
        (void)ticks;
        (void)key;
    }
    // The mouse driver gets event at ticks_now() == ticks, at a keyboard
    // poll, as a recording notes it.
    virtual void pointer_taken(double ticks, const PointerEvent& event)
    {
        (void)ticks;
        (void)event;
    }

private:
    void serve();
    void idle(const Idle& idle);
    void update_pause();
    void hand_over(const PointerEvent& event);

    Clock& clock_;
    TickClock ticks_;
    IdlePolicy policy_;
    TypeAheadBuffer keys_;
    std::deque<PointerEvent> pointer_;
    bool pause_when_away_;
    bool focused_ = true;
    bool shown_ = true;
    double speaker_hz_ = 0;
    long long last_service_ms_ = -1;
};

}  // namespace frontcore
