#include "frontend/window/square_wave.h"

#include <algorithm>
#include <cmath>

namespace pcwindow {
namespace {

// The polynomial band-limited step's correction near an edge at phase 0;
// t is the phase, dt the phase advance per sample.
double band_limited_step(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

constexpr double start_phase = 0.25;

}  // namespace

SquareWave::SquareWave(int sample_rate)
    : sample_rate_(sample_rate),
      fade_samples_(std::max(1, static_cast<int>(std::lround(sample_rate * fade_seconds)))),
      phase_(start_phase)
{}

void SquareWave::set_frequency(double freq_hz)
{
    if (freq_hz > 0 && freq_hz < sample_rate_ / 2) {
        freq_hz_ = freq_hz;
        target_gain_ = 1.0;
    } else {
        // Fade out at the pitch that was sounding.
        target_gain_ = 0.0;
    }
}

float SquareWave::next_sample()
{
    const double step = 1.0 / fade_samples_;
    if (gain_ < target_gain_) {
        gain_ = std::min(target_gain_, gain_ + step);
    } else if (gain_ > target_gain_) {
        gain_ = std::max(target_gain_, gain_ - step);
    }
    if (gain_ == 0.0) {
        // Silent: the next tone starts in the middle of a half period, away
        // from an edge, and fades in from there.
        phase_ = start_phase;
        return 0.0f;
    }
    const double dt = freq_hz_ / sample_rate_;
    double value = phase_ < 0.5 ? 1.0 : -1.0;
    value += band_limited_step(phase_, dt);
    value -= band_limited_step(std::fmod(phase_ + 0.5, 1.0), dt);
    phase_ += dt;
    if (phase_ >= 1.0) {
        phase_ -= 1.0;
    }
    return static_cast<float>(value * gain_ * amplitude);
}

void SquareWave::render(float* out, int count)
{
    for (int i = 0; i < count; ++i) {
        out[i] = next_sample();
    }
}

void SpeakerStream::apply(double freq_hz)
{
    freq_hz_ = freq_hz;
    wave_.set_frequency(muted_ ? 0.0 : freq_hz_);
}

void SpeakerStream::set_muted(bool muted)
{
    muted_ = muted;
    apply(freq_hz_);
}

void SpeakerStream::render(float* out, int count, const std::vector<SpeakerChange>& changes)
{
    int done = 0;
    for (const SpeakerChange& change : changes) {
        const int until = std::clamp(change.offset, done, count);
        wave_.render(out + done, until - done);
        done = until;
        apply(change.freq_hz);
    }
    wave_.render(out + done, count - done);
}

int change_offset(uint64_t event_time, uint64_t prev_callback, uint64_t this_callback, int count)
{
    if (this_callback <= prev_callback || event_time <= prev_callback) {
        return 0;
    }
    const double part =
        static_cast<double>(event_time - prev_callback) / static_cast<double>(this_callback - prev_callback);
    return std::clamp(static_cast<int>(part * count), 0, count - 1);
}

}  // namespace pcwindow
