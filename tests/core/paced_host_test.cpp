// PacedHost and its idle policy on a fake clock. Time moves only when the
// host sleeps or the "program" spends it: every call into the host costs
// a microsecond, as a program's loop would, so a host that spins instead
// of sleeping shows as thousands of calls.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "frontend/core/paced_host.h"
#include "tests/support/fake_clock.h"

namespace frontcore {
namespace {

constexpr double ms_per_tick = emu::seconds_per_tick * 1000.0;
constexpr double call_cost_ms = 0.001;

using test_support::FakeClock;

class TestHost : public PacedHost {
public:
    TestHost(FakeClock& clock, bool pause_when_away) : PacedHost(clock, pause_when_away), clock_(clock) {}

    // The program's calls, each costing it a little time.
    double read_ticks()
    {
        ++calls;
        clock_.advance(call_cost_ms);
        return elapsed_ticks();
    }
    int poll_key()
    {
        ++calls;
        clock_.advance(call_cost_ms);
        return next_key();
    }

    int calls = 0;
    int services = 0;
    uint32_t service_every_ms = TickClock::never;
    std::vector<double> speaker;
    std::vector<bool> pauses;

private:
    void service() override { ++services; }
    uint32_t ms_until_service() override { return service_every_ms; }
    void play_speaker(double freq_hz) override { speaker.push_back(freq_hz); }
    void pause_changed(bool now_paused) override { pauses.push_back(now_paused); }
    void key_taken(uint64_t at, PcKey key) override
    {
        taken.push_back({static_cast<double>(at) / ProgramClock::units_per_tick, key});
    }
    void pointer_taken(uint64_t at, const PointerEvent& event) override
    {
        pointer_taken_at.push_back(at);
        pointer_events.push_back(event);
    }

public:
    struct Taken {
        double ticks;
        PcKey key;
    };
    std::vector<Taken> taken;
    std::vector<uint64_t> pointer_taken_at;
    std::vector<PointerEvent> pointer_events;

private:
    FakeClock& clock_;
};

// A host on its own fake clock, started.
struct Rig {
    explicit Rig(bool pause_when_away = true) : host(clock, pause_when_away) { host.start_clock(); }

    // A delay as the toolkit makes one: reads the tick count until n ticks
    // have passed, never polling the keyboard. Returns the real time at
    // which each new tick was seen.
    std::vector<double> wait_ticks(int n) { return wait_ticks_on(host, clock, n); }
    static std::vector<double> wait_ticks_on(TestHost& host, FakeClock& clock, int n)
    {
        std::vector<double> seen;
        auto tick = static_cast<long long>(host.read_ticks());
        const long long end = tick + n;
        while (tick < end) {
            const auto now = static_cast<long long>(host.read_ticks());
            if (now != tick) {
                seen.push_back(clock.now_ms());
                tick = now;
            }
        }
        return seen;
    }

    // A screen waiting for a key: polls, and reads the tick count for its
    // blink, until a key comes or `ticks` ticks have passed. Returns the
    // key, or -1.
    int wait_for_key(int ticks)
    {
        const double end = host.read_ticks() + ticks;
        while (host.read_ticks() < end) {
            const int key = host.poll_key();
            if (key != -1) {
                return key;
            }
        }
        return -1;
    }

    FakeClock clock;
    TestHost host;
};

// Each tick of a delay is seen within a millisecond of when it is due, with
// a handful of calls per tick, whether keys wait in the buffer or arrive
// during the delay: the program is not reading them, so they change
// nothing about when it may sleep.
TEST(PacedHost, DelaySleepsUntilEachTickWithOrWithoutKeysTyped)
{
    enum class Keys { none, queued_before, typed_during };
    for (const Keys keys : {Keys::none, Keys::queued_before, Keys::typed_during}) {
        SCOPED_TRACE(static_cast<int>(keys));
        Rig rig;
        if (keys == Keys::queued_before) {
            rig.host.queue_key(PcKey::extended(72));
        } else if (keys == Keys::typed_during) {
            rig.clock.at(2.5 * ms_per_tick, [&] { rig.host.queue_key(PcKey::extended(72)); });
        }
        const std::vector<double> seen = rig.wait_ticks(10);
        ASSERT_EQ(seen.size(), 10u);
        for (size_t i = 0; i < seen.size(); ++i) {
            const double due = static_cast<double>(i + 1) * ms_per_tick;
            EXPECT_GE(seen[i], due);
            EXPECT_LT(seen[i], due + 1.0) << "tick " << i + 1 << " seen late";
        }
        EXPECT_LE(rig.host.calls, 10 * (IdlePolicy::busy_wait_reads + 3)) << "spun instead of sleeping";
        // The key typed ahead is still there for the program's next poll.
        if (keys != Keys::none) {
            EXPECT_EQ(rig.host.poll_key(), 0);
            EXPECT_EQ(rig.host.poll_key(), 72);
        }
    }
}

// A key typed while the program waits for one ends the sleep at once and is
// the very next code handed out; without one, the polls sleep to each tick.
TEST(PacedHost, KeyPollSleepsUntilTheKeyOrTheNextTick)
{
    Rig rig;
    FakeClock& clock = rig.clock;
    TestHost& host = rig.host;
    const double typed_at = 3.3 * ms_per_tick;
    clock.at(typed_at, [&] { host.queue_key(PcKey::character('y')); });
    EXPECT_EQ(rig.wait_for_key(100), 'y');
    EXPECT_LT(clock.now_ms() - typed_at, 0.01) << "the key was taken late";
    // Three ticks of waiting: a few calls a tick, not thousands.
    EXPECT_LE(host.calls, 4 * 8);

    host.calls = 0;
    const double before = clock.now_ms();
    EXPECT_EQ(rig.wait_for_key(20), -1);
    EXPECT_GE(clock.now_ms() - before, 19 * ms_per_tick);
    EXPECT_LE(host.calls, 21 * 8);
    for (const uint32_t sleep : clock.sleeps) {
        EXPECT_LE(sleep, static_cast<uint32_t>(std::ceil(ms_per_tick)));
    }
}

// Keys typed before a poll are handed out without any sleep, in order,
// extended keys as two codes.
TEST(PacedHost, KeysWaitingAreHandedOutWithoutSleeping)
{
    Rig rig;
    FakeClock& clock = rig.clock;
    TestHost& host = rig.host;
    host.queue_key(PcKey::character('a'));
    host.queue_key(PcKey::extended(80));
    host.poll_key();  // nothing slept so far
    EXPECT_EQ(host.poll_key(), 0);
    EXPECT_EQ(host.poll_key(), 80);
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_EQ(host.poll_key(), -1);  // the first empty poll of a tick answers at once
    EXPECT_TRUE(clock.sleeps.empty());
}

// A key counts as taken, for a recording, when the program reads its first
// code, on the program's clock: keys typed during a delay when the delay
// is over, each once however many codes it has; one still in the buffer
// not at all.
TEST(PacedHost, TellsWhenTheProgramTakesEachKey)
{
    Rig rig;
    TestHost& host = rig.host;
    rig.clock.at(2.5 * ms_per_tick, [&] {
        host.queue_key(PcKey::extended(72));
        host.queue_key(PcKey::character('x'));
        host.queue_key(PcKey::character('y'));
    });
    rig.wait_ticks(10);
    EXPECT_TRUE(host.taken.empty());
    EXPECT_EQ(host.poll_key(), 0);
    EXPECT_EQ(host.poll_key(), 72);
    rig.wait_ticks(3);
    EXPECT_EQ(host.poll_key(), 'x');
    ASSERT_EQ(host.taken.size(), 2u);
    EXPECT_EQ(host.taken[0].key.scan, 72);
    EXPECT_EQ(host.taken[1].key.ascii, 'x');
    EXPECT_EQ(static_cast<int>(host.taken[0].ticks), 10);
    EXPECT_EQ(static_cast<int>(host.taken[1].ticks), 13);
}

// The front end's own work (frames, blinks) goes on during a long sleep:
// no sleep is longer than it asks for, and it is served after each.
TEST(PacedHost, SleepsNoLongerThanTheFrontEndsNextDuty)
{
    Rig rig;
    FakeClock& clock = rig.clock;
    TestHost& host = rig.host;
    host.service_every_ms = 5;
    rig.wait_ticks(3);
    ASSERT_FALSE(clock.sleeps.empty());
    for (const uint32_t sleep : clock.sleeps) {
        EXPECT_LE(sleep, 5u);
    }
    EXPECT_GE(host.services, static_cast<int>(clock.sleeps.size()));
}

// Away from the front, the program sees no tick pass and the speaker is
// silent; a delay under way sleeps (no spin) until the window is back, and
// ends after the ticks it had left, the paused time not counted.
TEST(PacedHost, PauseStopsTheClockAndTheSpeakerWithoutSpinning)
{
    Rig rig;
    FakeClock& clock = rig.clock;
    TestHost& host = rig.host;
    host.speaker_changed(440);
    const double away_at = 1.5 * ms_per_tick;
    const double away_ms = 60000;
    clock.at(away_at, [&] { host.set_in_front(false); });
    clock.at(away_at + away_ms, [&] { host.set_in_front(true); });

    const std::vector<double> seen = rig.wait_ticks(4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_LT(seen[0], 1 * ms_per_tick + 1);
    EXPECT_GE(seen[1], away_at + away_ms);  // tick 2 came only after the pause
    EXPECT_LT(seen[1], away_at + away_ms + 0.5 * ms_per_tick + 1);
    EXPECT_LT(seen[3], away_ms + 4 * ms_per_tick + 1);
    EXPECT_LE(host.calls, 4 * (IdlePolicy::busy_wait_reads + 3) + 8) << "spun while paused";
    EXPECT_EQ(host.speaker, (std::vector<double>{440, 0, 440}));
    EXPECT_EQ(host.pauses, (std::vector<bool>{true, false}));

    // A tone that starts while paused is heard only once back in front.
    host.set_in_front(false);
    host.speaker_changed(880);
    host.speaker_changed(0);
    host.speaker_changed(660);
    host.set_in_front(true);
    EXPECT_EQ(host.speaker, (std::vector<double>{440, 0, 440, 0, 660}));
}

// In front means both shown and focused: the focus back on a window that is
// still minimised does not end the pause, nor does showing it again while
// another window has the keyboard.
TEST(PacedHost, PausedUntilBothShownAndFocused)
{
    Rig rig;
    TestHost& host = rig.host;
    struct Step {
        void (PacedHost::*change)(bool);
        bool value;
        bool paused_after;
    };
    const Step steps[] = {
        {&PacedHost::set_focused, false, true},  {&PacedHost::set_shown, false, true},
        {&PacedHost::set_focused, true, true},   {&PacedHost::set_shown, true, false},
        {&PacedHost::set_shown, false, true},    {&PacedHost::set_shown, true, false},
        {&PacedHost::set_in_front, false, true}, {&PacedHost::set_focused, true, true},
        {&PacedHost::set_shown, true, false},
    };
    int n = 0;
    for (const Step& step : steps) {
        (host.*step.change)(step.value);
        EXPECT_EQ(host.paused(), step.paused_after) << "after step " << ++n;
    }
    EXPECT_EQ(host.pauses, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST(PacedHost, WithoutPausingTheClockRunsOnAway)
{
    Rig rig(false);
    rig.host.speaker_changed(440);
    rig.host.set_in_front(false);
    rig.clock.advance(10 * ms_per_tick);
    EXPECT_NEAR(rig.host.ticks_now(), 10, 1e-9);
    EXPECT_FALSE(rig.host.paused());
    EXPECT_EQ(rig.host.speaker, (std::vector<double>{440}));
    EXPECT_TRUE(rig.host.pauses.empty());
}

// A host that replayed a recording at full speed takes over live: the
// program's clock goes on as the replay left it, and real time with it,
// so that no jump marks the change and the next tick comes when due.
TEST(PacedHost, TakesOverFromAReplayedClock)
{
    ProgramClock replayed(true);
    for (int i = 0; i < 5000; ++i) {
        replayed.read_ticks();
        replayed.empty_key_read();
    }
    FakeClock clock;
    clock.advance(123456);  // the page has been open a while
    TestHost host(clock, true);
    host.start_clock(replayed);
    EXPECT_NEAR(host.ticks_now(), replayed.ticks(), 1e-9);
    EXPECT_EQ(host.call_time(), replayed.now());
    const double tick = std::floor(host.read_ticks());
    EXPECT_GE(tick, std::floor(replayed.ticks()));
    EXPECT_LE(host.call_time(), replayed.now() + ProgramClock::units_per_tick);
    // The next tick is seen when real time reaches it, not at once and not
    // a replay's worth of time later.
    const std::vector<double> seen = Rig::wait_ticks_on(host, clock, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_LE(seen[0] - 123456, ms_per_tick + 1);
}

PointerEvent press_at(int x, int y)
{
    return PointerEvent{PointerAction::press, emu::pointer_left, x, y};
}

// A press while the program waits for a key ends the sleep at once and
// reaches the driver at that poll, which finds no key; it is taken at the
// poll's time on the program's clock.
TEST(PacedHost, APressEndsAWaitingPollsSleepAndReachesTheDriverThere)
{
    emu::machine().reset();
    Rig rig;
    const double pressed_at = 2.5 * ms_per_tick;
    rig.clock.at(pressed_at, [&] { rig.host.queue_pointer(press_at(100, 50)); });
    PcMouseRegisters presses{};
    uint64_t poll_time = 0;
    for (int poll = 0; poll < 1000 && presses.bx == 0; ++poll) {
        EXPECT_EQ(rig.host.poll_key(), -1);
        poll_time = rig.host.call_time();
        presses = emu::machine().int33({5, 0, 0, 0});
    }
    EXPECT_EQ(presses.bx, 1);
    EXPECT_EQ(presses.cx, 96) << "text mode: the character cell (12, 3)";
    EXPECT_EQ(presses.dx, 24);
    EXPECT_LT(rig.clock.now_ms() - pressed_at, 0.01) << "the press was taken late";
    EXPECT_EQ(rig.host.pointer_taken_at, std::vector<uint64_t>{poll_time});
    EXPECT_GE(poll_time, 2 * ProgramClock::units_per_tick);
    EXPECT_LE(poll_time, 2.5 * ProgramClock::units_per_tick);
    EXPECT_EQ(rig.host.pointer_events, std::vector<PointerEvent>{press_at(100, 50)});
}

// One event a poll, before the keys waiting, but never between the two
// codes of an extended key; moves in a row are one move to the last place.
TEST(PacedHost, PointerEventsComeOneAPollAndMovesInARowAsOne)
{
    emu::machine().reset();
    Rig rig;
    TestHost& host = rig.host;
    host.queue_key(PcKey::extended(72));
    EXPECT_EQ(host.poll_key(), 0);
    host.queue_pointer(press_at(1, 2));
    host.queue_pointer(PointerEvent{PointerAction::move, 0, 3, 4});
    host.queue_pointer(PointerEvent{PointerAction::move, 0, 5, 6});
    host.queue_pointer(PointerEvent{PointerAction::release, emu::pointer_left, 7, 8});
    host.queue_key(PcKey::character('k'));
    std::vector<int> codes;
    for (int i = 0; i < 5; ++i) {
        codes.push_back(host.poll_key());
    }
    EXPECT_EQ(codes, (std::vector<int>{72, -1, -1, -1, 'k'}));
    EXPECT_EQ(host.pointer_events,
              (std::vector<PointerEvent>{press_at(1, 2), PointerEvent{PointerAction::move, 0, 5, 6},
                                         PointerEvent{PointerAction::release, emu::pointer_left, 7, 8}}));
}

// A program that polls too seldom for the hand leaves no more than the
// queue holds waiting after its next read: that read gives the driver the
// oldest at once, all at its one time, so a press and its release both
// count; the rest come one a read.
TEST(PacedHost, AQueueOverflowingHandsTheOldestToTheDriverAtTheNextRead)
{
    emu::machine().reset();
    Rig rig;
    for (int i = 0; i < 100; ++i) {
        rig.host.queue_pointer(press_at(i, 0));
        rig.host.queue_pointer(PointerEvent{PointerAction::release, emu::pointer_left, i, 0});
    }
    EXPECT_TRUE(rig.host.pointer_events.empty()) << "given to the driver before a keyboard read";
    EXPECT_EQ(rig.host.poll_key(), -1);
    const size_t at_once = 200 - PacedHost::pointer_queue_limit + 1;
    ASSERT_EQ(rig.host.pointer_events.size(), at_once);
    EXPECT_EQ(rig.host.pointer_taken_at, std::vector<uint64_t>(at_once, rig.host.call_time()));
    EXPECT_EQ(emu::machine().int33({5, 0, 0, 0}).bx, 69);
    for (size_t i = 1; i < PacedHost::pointer_queue_limit; ++i) {
        rig.host.poll_key();
    }
    EXPECT_EQ(rig.host.pointer_events.size(), 200u);
    EXPECT_EQ(emu::machine().int33({5, 0, 0, 0}).bx, 31);
    EXPECT_EQ(emu::machine().int33({3, 0, 0, 0}).bx, 0) << "no button left held";
}

TEST(TickClock, LeavesEveryPauseOutAndRoundsItsWaitsUp)
{
    FakeClock clock;
    clock.advance(1000);  // the clock's own start is not the program's
    TickClock ticks(clock);
    ticks.start();
    EXPECT_EQ(ticks.ticks(), 0);
    clock.advance(2 * ms_per_tick);
    ticks.pause();
    ticks.pause();  // a second pause changes nothing
    clock.advance(5000);
    EXPECT_NEAR(ticks.ticks(), 2, 1e-9);
    EXPECT_EQ(ticks.ms_until(3), TickClock::never);
    ticks.resume();
    EXPECT_NEAR(ticks.ticks(), 2, 1e-9);
    EXPECT_EQ(ticks.ms_until(3), static_cast<uint32_t>(std::ceil(ms_per_tick)));
    EXPECT_EQ(ticks.ms_until(1), 0u);
    clock.advance(0.5 * ms_per_tick);
    EXPECT_NEAR(ticks.ticks(), 2.5, 1e-9);
    // A second pause is left out as well, the first staying out.
    ticks.pause();
    clock.advance(7000);
    ticks.resume();
    EXPECT_NEAR(ticks.ticks(), 2.5, 1e-9);
    clock.advance(0.5 * ms_per_tick);
    EXPECT_NEAR(ticks.ticks(), 3, 1e-9);
}

}  // namespace
}  // namespace frontcore
