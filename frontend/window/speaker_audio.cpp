#include "frontend/window/speaker_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

namespace pcwindow {
namespace {

constexpr int wanted_sample_rate = 48000;
// About 11 ms a block: short enough that a one-tick note (55 ms) keeps its
// length and starts without a noticeable delay.
constexpr Uint16 wanted_block_samples = 512;

// Sound libraries print their complaints to the console when they find no
// device; no sound is not an error here, so they are kept quiet while the
// device is sought.
class QuietStderr {
public:
    QuietStderr() : saved_(dup(STDERR_FILENO))
    {
        const int null_fd = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null_fd >= 0) {
            dup2(null_fd, STDERR_FILENO);
        }
        if (null_fd >= 0) {
            ::close(null_fd);
        }
    }
    ~QuietStderr()
    {
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

}  // namespace

SpeakerAudio::~SpeakerAudio()
{
    close();
}

bool SpeakerAudio::open(bool muted)
{
    muted_ = muted;
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    int sample_rate = 0;
    if (!open_device(sample_rate)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    stream_ = std::make_unique<SpeakerStream>(sample_rate);
    changes_.reserve(max_pending);
    stream_->set_muted(muted);
    sample_rate_ = sample_rate;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool SpeakerAudio::open_device(int& sample_rate)
{
    SDL_AudioSpec wanted{};
    wanted.freq = wanted_sample_rate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = wanted_block_samples;
    wanted.callback = &SpeakerAudio::callback;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    sample_rate = got.freq;
    return device_ != 0;
}

void SpeakerAudio::close()
{
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (stream_ != nullptr) {
        stream_.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    resting_ = false;
}

void SpeakerAudio::set_frequency(double freq_hz)
{
    if (!is_open()) {
        return;
    }
    tone_hz_ = freq_hz;
    const TimedChange change{SDL_GetPerformanceCounter(), freq_hz};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (pending_count_ == max_pending) {
            // The device has stalled: keep the latest state rather than the
            // oldest.
            pending_[max_pending - 1] = change;
        } else {
            pending_[pending_count_++] = change;
        }
    }
    if (freq_hz > 0) {
        resume();
    }
}

void SpeakerAudio::set_muted(bool muted)
{
    muted_ = muted;
    if (!muted && tone_hz_ > 0) {
        resume();
    }
}

// The last block played ended in silence (the wave fades out within a
// block), so stopping the device here cannot click.
void SpeakerAudio::pause_while_silent()
{
    if (paused_ && !resting_ && SDL_GetTicks() - paused_ms_ >= rest_after_ms) {
        // Even paused, SDL's audio thread wakes for every block: after a
        // longer silence the device is closed.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        resting_ = true;
        return;
    }
    if (device_ == 0 || paused_ || tone_hz_ > 0 || !faded_out_.load()) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (pending_count_ != 0) {
            return;
        }
    }
    // Returns once no callback runs any more.
    SDL_PauseAudioDevice(device_, 1);
    paused_ = true;
    paused_ms_ = SDL_GetTicks();
}

void SpeakerAudio::resume()
{
    if (!paused_) {
        return;
    }
    faded_out_ = false;
    restart_clock_ = true;
    if (resting_) {
        // Opened again as it was; should the device be gone, the sound is.
        resting_ = false;
        const QuietStderr quiet;
        int sample_rate = 0;
        if (!open_device(sample_rate) || sample_rate != sample_rate_) {
            close();
            return;
        }
    }
    SDL_PauseAudioDevice(device_, 0);
    paused_ = false;
}

void SpeakerAudio::callback(void* self, Uint8* stream, int len)
{
    auto* audio = static_cast<SpeakerAudio*>(self);
    audio->fill(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}

void SpeakerAudio::fill(float* out, int count)
{
    const uint64_t now = SDL_GetPerformanceCounter();
    if (prev_callback_ == 0 || restart_clock_.exchange(false)) {
        // Nothing was played since the changes waiting were made: they take
        // effect from the first sample on instead of being spread over a
        // pause that no block covered.
        prev_callback_ = now;
    }
    changes_.clear();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (size_t i = 0; i < pending_count_; ++i) {
            changes_.push_back(SpeakerChange{change_offset(pending_[i].time, prev_callback_, now, count),
                                             pending_[i].freq_hz});
        }
        pending_count_ = 0;
    }
    prev_callback_ = now;
    if (stream_->muted() != muted_.load()) {
        stream_->set_muted(muted_.load());
    }
    stream_->render(out, count, changes_);
    faded_out_ = stream_->silent();
}

}  // namespace pcwindow
