// The PC speaker's sound, synthesised: a band-limited square wave (each edge
// smoothed with a polynomial band-limited step, so that high tones do not
// alias into noise) that fades in and out over a couple of milliseconds
// when the speaker is switched, so that switching never clicks. A change of
// pitch keeps the wave's phase and needs no fade.
#pragma once

#include <cstdint>
#include <vector>

namespace pcwindow {

class SquareWave {
public:
    static constexpr float amplitude = 0.25f;
    static constexpr double fade_seconds = 0.002;

    explicit SquareWave(int sample_rate);

    // The tone from the next sample on: freq_hz > 0 sounds, 0 is silence. A
    // tone at or above half the sample rate cannot be rendered and is silent.
    void set_frequency(double freq_hz);
    void render(float* out, int count);
    // Faded out to nothing and set to stay so: what follows is silence.
    bool silent() const { return gain_ == 0 && target_gain_ == 0; }

private:
    float next_sample();

    double sample_rate_;
    int fade_samples_;
    double phase_;        // position in the period, 0 <= phase < 1
    double freq_hz_ = 0;  // the wave's frequency, kept while fading out
    double gain_ = 0;     // 0..1
    double target_gain_ = 0;
};

// A change of the speaker at a sample offset within a block being rendered.
struct SpeakerChange {
    int offset;
    double freq_hz;
};

// The speaker as the audio device plays it: the program's tone, unless muted.
class SpeakerStream {
public:
    explicit SpeakerStream(int sample_rate) : wave_(sample_rate) {}

    void set_muted(bool muted);
    bool muted() const { return muted_; }
    bool silent() const { return wave_.silent(); }
    // Renders count samples, applying each change at its offset (ascending,
    // 0 <= offset < count).
    void render(float* out, int count, const std::vector<SpeakerChange>& changes);

private:
    void apply(double freq_hz);

    SquareWave wave_;
    double freq_hz_ = 0;
    bool muted_ = false;
};

// Where, in a block of count samples rendered at this_callback, a change
// made at event_time falls: changes between the previous block's time and
// this one are spread over the block in proportion, so that tones last as
// long as the program held them, one block later. Times are in any one unit.
int change_offset(uint64_t event_time, uint64_t prev_callback, uint64_t this_callback, int count);

}  // namespace pcwindow
