// Delays and tones, timed by the fake host's clock.
#include <gtest/gtest.h>

#include <cmath>

#include "fake_pc.h"
#include "toolkit/timer.h"

namespace {

// Ticks that a delay lasts, measured on the tick count itself.
uint32_t measured_delay(int16_t n, uint32_t start_ticks)
{
    // Both readings are taken inside the run, directly around the wait, so that the set-up of the
    // machine does not count.
    TestHost host;
    uint32_t before = 0;
    uint32_t after = 0;
    run_on_fresh_pc(
        host,
        [&] {
            before = read_ticks();
            wait_ticks(n);
            after = read_ticks();
        },
        start_ticks);
    // The tick count restarts from 0 at midnight. A start at ticks_per_day - 3 and an end at 8
    // give 8 + 3 = 11 ticks. This is right for one restart at most.
    return after >= before ? after - before : after + emu::ticks_per_day - before;
}

TEST(WaitTicks, LastsBetweenNMinusOneAndNTicks)
{
    // With nothing to wait for, one tick may still fall between the two readings. For a positive n
    // the count must advance by n or n + 1.
    EXPECT_LE(measured_delay(0, 100), 1u);
    EXPECT_LE(measured_delay(-5, 100), 1u);
    EXPECT_GE(measured_delay(1, 100), 1u);
    EXPECT_LE(measured_delay(1, 100), 2u);
    EXPECT_GE(measured_delay(20, 100), 20u);
    EXPECT_LE(measured_delay(20, 100), 21u);
}

TEST(WaitTicks, EndsOnTimeAcrossMidnight)
{
    // Starts three ticks before the count restarts from 0.
    uint32_t ticks = measured_delay(10, emu::ticks_per_day - 3);
    // The wait ends at a count of 7 or 8, below the count at which it began, so a plain comparison
    // with start + 10 would not do.
    EXPECT_GE(ticks, 10u);
    EXPECT_LE(ticks, 11u);
}

TEST(WaitTicks, ReturnsAtOnceForZeroOrLess)
{
    // Taken as unsigned, -1 would be 65535 ticks, about an hour, and the host's clock would show
    // it.
    for (int16_t n : {int16_t{0}, int16_t{-1}, int16_t{-32768}}) {
        TestHost host;
        run_on_fresh_pc(host, [n] { wait_ticks(n); });
        EXPECT_LT(host.now, 1.0) << n;
    }
}

TEST(SetTone, DividesTheToneConstantByThePitch)
{
    // The divisor is 1331000 / f with the fraction cut off: 1331000 / 750 = 1774.67 gives 1774.
    // Pitch 21 gives 63380, close to the top of the 16-bit range.
    const std::pair<int16_t, uint16_t> cases[] = {{500, 2662}, {1000, 1331}, {750, 1774},
                                                  {200, 6655}, {1700, 782},  {21, 63380}};
    for (auto [f, divisor] : cases) {
        TestHost host;
        run_on_fresh_pc(host, [f = f] { set_tone(f); });
        EXPECT_EQ(emu::machine().timer2_divisor(), divisor) << f;
    }
}

TEST(Beep, SoundsForItsTicksAndRestoresThePort)
{
    TestHost host;
    uint8_t before = 0;
    run_on_fresh_pc(host, [&] {
        pc_out8(0x61, 0x30);
        // Reads the port back, so the later comparison is with what the port reports and not with
        // the value written.
        before = pc_in8(0x61);
        beep(1000, 2);
    });
    EXPECT_EQ(emu::machine().port61(), before);
    // One entry for the start of the tone and one for the silence after it. Each holds the time
    // first and the pitch second.
    ASSERT_EQ(host.tones.size(), 2u);
    EXPECT_NEAR(host.tones[0].second, 1193182.0 / 1331, 0.01);  // about 896.5 Hz
    EXPECT_EQ(host.tones[1].second, 0);
    double length = host.tones[1].first - host.tones[0].first;
    EXPECT_GE(length, 1.0);
    EXPECT_LE(length, 2.1);
}

// Plays one tune on a fresh machine and returns the pitches the host heard, rounded to whole
// hertz, with 0 for silence.
std::vector<double> sounded_pitches(void (*tune)(), int16_t jingle_notes)
{
    TestHost host;
    ProgramSettings settings = FakeProgram::settings;
    settings.jingle_notes = jingle_notes;
    static void (*current)();
    current = tune;
    run_on_fresh_pc(host, [&] {
        toolkit.program = &settings;
        set_tone(500);  // as an earlier sound would have left it
        current();
    });
    std::vector<double> hz;
    for (auto [when, f] : host.tones) {
        hz.push_back(std::round(f));
    }
    return hz;
}

TEST(Tunes, SweepRisesInFiveStepsWithTheSpeakerOnThroughout)
{
    // The single 0 at the end shows that the speaker stays on between steps; the jingle has a 0
    // after each note.
    auto hz = sounded_pitches(play_sweep, 3);
    // 1193182 / (1331000 / f) for f = 500, 800, 1100, 1400, 1700, then silence.
    EXPECT_EQ(hz, (std::vector<double>{448, 717, 986, 1256, 1526, 0}));
}

TEST(Tunes, JingleHasThreeNotesOrFourWithTheExtraNote)
{
    EXPECT_EQ(sounded_pitches(play_jingle, 3), (std::vector<double>{448, 0, 896, 0, 673, 0}));
    // The extra note is the third one, and it repeats the first pitch.
    EXPECT_EQ(sounded_pitches(play_jingle, 4), (std::vector<double>{448, 0, 896, 0, 448, 0, 673, 0}));
}

}  // namespace
