// The speaker's synthesis: pitch, silence, no clicks when switched, and the
// timing of changes within a block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend/window/square_wave.h"

namespace pcwindow {
namespace {

constexpr int rate = 48000;

std::vector<float> render(SquareWave& wave, int count)
{
    std::vector<float> out(static_cast<size_t>(count));
    wave.render(out.data(), count);
    return out;
}

int sign_changes(const std::vector<float>& samples, size_t from)
{
    int changes = 0;
    for (size_t i = from + 1; i < samples.size(); ++i) {
        if ((samples[i - 1] < 0) != (samples[i] < 0)) {
            ++changes;
        }
    }
    return changes;
}

float largest_step(const std::vector<float>& samples, size_t from, size_t to)
{
    float step = 0;
    for (size_t i = from + 1; i < to; ++i) {
        step = std::max(step, std::fabs(samples[i] - samples[i - 1]));
    }
    return step;
}

TEST(SquareWave, SoundsAtTheProgrammedFrequency)
{
    for (const double freq : {448.2, 896.5, 1524.6}) {
        SquareWave wave(rate);
        wave.set_frequency(freq);
        const std::vector<float> one_second = render(wave, rate);
        // Two sign changes per period, give or take the edges of the second.
        EXPECT_NEAR(sign_changes(one_second, 0), 2 * freq, 3) << freq;
        const float peak = *std::max_element(one_second.begin(), one_second.end());
        EXPECT_NEAR(peak, SquareWave::amplitude, 0.01) << freq;
    }
}

TEST(SquareWave, IsSilentWhenOffAndAboveHalfTheSampleRate)
{
    for (const double freq : {0.0, rate / 2.0, 30000.0}) {
        SquareWave wave(rate);
        wave.set_frequency(freq);
        const std::vector<float> out = render(wave, 4800);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; })) << freq;
    }
}

TEST(SquareWave, EdgesAreBandLimited)
{
    // A naive square wave jumps straight between the two levels; the
    // band-limited one passes through values between them at each edge.
    SquareWave wave(rate);
    wave.set_frequency(1234.5);
    const std::vector<float> out = render(wave, 4800);
    const auto between = std::count_if(out.begin() + 200, out.end(), [](float s) {
        return std::fabs(s) < 0.9f * SquareWave::amplitude && std::fabs(s) > 0.0f;
    });
    EXPECT_GT(between, 100);
}

TEST(SquareWave, SwitchingOnAndOffFadesInsteadOfClicking)
{
    // A 20 Hz tone is flat for 1200 samples at a time; switch it on and off
    // within a flat part, where a hard switch would jump by the whole
    // amplitude in one sample.
    SquareWave wave(rate);
    wave.set_frequency(20.0);
    std::vector<float> out = render(wave, 200);
    // At most a thirtieth of the level per sample: a fade of at least 0.6 ms.
    const float click_free_step = SquareWave::amplitude / 30;
    EXPECT_LE(largest_step(out, 0, out.size()), click_free_step);
    EXPECT_FLOAT_EQ(out.back(), SquareWave::amplitude);

    wave.set_frequency(0.0);
    const std::vector<float> off = render(wave, 200);
    out.insert(out.end(), off.begin(), off.end());
    EXPECT_LE(largest_step(out, 150, out.size()), click_free_step);
    // Silent within 4 ms of the switch.
    EXPECT_EQ(off[192], 0.0f);
    EXPECT_EQ(out.back(), 0.0f);
}

TEST(SquareWave, ChangingThePitchKeepsTheWaveGoing)
{
    // The sweep changes pitch with the speaker on: no fade, no gap.
    SquareWave wave(rate);
    wave.set_frequency(500.0);
    std::vector<float> out = render(wave, 1000);
    wave.set_frequency(800.0);
    const std::vector<float> more = render(wave, 1000);
    out.insert(out.end(), more.begin(), more.end());
    // Only the two samples at each edge lie below half the level; a fade
    // would add a hundred more.
    const auto low = std::count_if(out.begin() + 200, out.end(),
                                   [](float s) { return std::fabs(s) < SquareWave::amplitude / 2; });
    EXPECT_LE(low, 2 * sign_changes(out, 200) + 2);
    EXPECT_NEAR(sign_changes(more, 0), 2 * 800 * 1000 / rate, 2);
}

TEST(SpeakerStream, AppliesChangesAtTheirOffsetsAndHonoursMute)
{
    SpeakerStream stream(rate);
    std::vector<float> out(4800);
    // A note from sample 1000 to sample 3640 (55 ms, one tick).
    stream.render(out.data(), 4800, {{1000, 440.0}, {3640, 0.0}});
    auto sounding = [&](size_t from, size_t to) {
        return std::any_of(out.begin() + static_cast<long>(from), out.begin() + static_cast<long>(to),
                           [](float s) { return s != 0.0f; });
    };
    EXPECT_FALSE(sounding(0, 1000));
    EXPECT_TRUE(sounding(1000, 1010));
    EXPECT_TRUE(sounding(3630, 3640));
    EXPECT_FALSE(sounding(3640 + 100, 4800));  // faded out within 2 ms

    stream.set_muted(true);
    stream.render(out.data(), 4800, {{0, 440.0}});
    EXPECT_FALSE(sounding(200, 4800));
    // Unmuting brings back the tone that the program still holds.
    stream.set_muted(false);
    stream.render(out.data(), 4800, {});
    EXPECT_TRUE(sounding(200, 4800));
}

TEST(ChangeOffset, SpreadsTheTimeBetweenCallbacksOverTheBlock)
{
    EXPECT_EQ(change_offset(1000, 1000, 2000, 512), 0);
    EXPECT_EQ(change_offset(1500, 1000, 2000, 512), 256);
    EXPECT_EQ(change_offset(1999, 1000, 2000, 512), 511);
    // Late or early stamps stay inside the block.
    EXPECT_EQ(change_offset(500, 1000, 2000, 512), 0);
    EXPECT_EQ(change_offset(2600, 1000, 2000, 512), 511);
    EXPECT_EQ(change_offset(1500, 2000, 2000, 512), 0);
}

}  // namespace
}  // namespace pcwindow
