// The BIOS tick count and the speaker driven by timer channel 2.

#include "emu_fixture.h"

namespace {

struct TickCase {
    uint32_t start;
    double elapsed;
    uint32_t expected;
};

TEST_F(EmuTest, TickCountCountsWholeTicksAndRestartsAtMidnight)
{
    const uint32_t day = emu::ticks_per_day;
    const TickCase cases[] = {
        {0, 0.0, 0},
        {0, 0.999, 0},
        {0, 1.0, 1},
        {1000, 17.5, 1017},
        {day - 2, 1.5, day - 1},
        {day - 2, 2.0, 0},
        {day - 2, 3.99, 1},
        {0, 3.0 * day + 5, 5},
        {7, -3.0, 7},  // a clock before its start counts as no time
    };
    for (const auto& c : cases) {
        pc.reset(c.start);
        host.now = c.elapsed;
        EXPECT_EQ(pc.read_tick_count(), c.expected) << c.start << " + " << c.elapsed;
    }
}

TEST_F(EmuTest, TickCountWithoutHostIsTheStart)
{
    pc.set_host(nullptr);
    pc.reset(12345);
    EXPECT_EQ(pc.read_tick_count(), 12345u);
    pc.reset(emu::ticks_per_day + 3);
    EXPECT_EQ(pc.read_tick_count(), 3u);
}

// The toolkit's way of setting a pitch: control word, then the divisor.
void program_divisor(emu::Machine& pc, uint16_t divisor)
{
    pc.out8(0x43, 0xB6);
    pc.out8(0x42, static_cast<uint8_t>(divisor & 0xFF));
    pc.out8(0x42, static_cast<uint8_t>(divisor >> 8));
}

TEST_F(EmuTest, SpeakerSoundsWhileBothGateBitsAreSet)
{
    program_divisor(pc, 2662);
    EXPECT_TRUE(host.tones.empty());  // a pitch alone is silent
    EXPECT_EQ(pc.timer2_divisor(), 2662);

    struct Step {
        uint8_t port61;
        double hz;
    };
    const double tone = 1193182.0 / 2662;
    const Step steps[] = {{0x01, 0}, {0x03, tone}, {0x02, 0}, {0x4B, tone}, {0x48, 0}};
    for (const auto& step : steps) {
        pc.out8(0x61, step.port61);
        EXPECT_EQ(pc.in8(0x61), step.port61);
        EXPECT_NEAR(pc.speaker_hz(), step.hz, 1e-9) << int{step.port61};
    }
    ASSERT_EQ(host.tones.size(), 4u);  // only the changes are reported
    EXPECT_NEAR(host.tones[0], 448.2, 0.05);
    EXPECT_EQ(host.tones[1], 0);
    EXPECT_NEAR(host.tones[2], 448.2, 0.05);
    EXPECT_EQ(host.tones[3], 0);
}

TEST_F(EmuTest, NewPitchWhileSoundingChangesTheToneOnceComplete)
{
    program_divisor(pc, 2662);
    pc.out8(0x61, 0x03);
    pc.out8(0x43, 0xB6);
    pc.out8(0x42, 0x00);
    EXPECT_NEAR(pc.speaker_hz(), 1193182.0 / 2662, 1e-9);  // half a count changes nothing
    pc.out8(0x42, 0x05);
    EXPECT_EQ(pc.timer2_divisor(), 0x0500);
    EXPECT_NEAR(pc.speaker_hz(), 1193182.0 / 0x0500, 1e-9);
    program_divisor(pc, 0x0500);  // the same pitch again: no change to report
    ASSERT_EQ(host.tones.size(), 2u);
}

TEST_F(EmuTest, DivisorZeroCountsAs65536)
{
    program_divisor(pc, 0);
    pc.out8(0x61, 0x03);
    EXPECT_NEAR(pc.speaker_hz(), 1193182.0 / 65536, 1e-9);
}

TEST_F(EmuTest, OtherTimerChannelsDoNotTouchTheSpeaker)
{
    program_divisor(pc, 1000);
    pc.out8(0x43, 0x36);  // channel 0, the system clock
    pc.out8(0x40, 0x00);
    pc.out8(0x40, 0x00);
    pc.out8(0x42, 0x10);  // still channel 2's low then high byte
    pc.out8(0x42, 0x00);
    EXPECT_EQ(pc.timer2_divisor(), 0x10);
}

TEST_F(EmuTest, ResetSilencesTheSpeaker)
{
    program_divisor(pc, 2662);
    pc.out8(0x61, 0x03);
    pc.reset();
    EXPECT_EQ(pc.speaker_hz(), 0);
    EXPECT_EQ(pc.port61(), 0);
    ASSERT_EQ(host.tones.size(), 2u);
    EXPECT_EQ(host.tones[1], 0);
}

}  // namespace
