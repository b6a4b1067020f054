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

void SpeakerAudio::start(bool muted)
{
    muted_ = muted;
    if (state_.load() != Device::not_sought) {
        return;
    }
    state_ = Device::seeking;
    // An SDL thread, so that what SDL keeps for the thread is freed when
    // it ends.
    seeker_ = SDL_CreateThread(
        [](void* self) {
            static_cast<SpeakerAudio*>(self)->seek_device();
            return 0;
        },
        "pcgames sound", this);
    if (seeker_ == nullptr) {
        state_ = Device::none;
    }
}

// On the seeking thread. The program's thread touches nothing of the device
// until the state says open, and the callback runs only once it is started
// here, so what is set before that needs no lock.
void SpeakerAudio::seek_device()
{
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        state_ = Device::none;
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = wanted_sample_rate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = wanted_block_samples;
    wanted.callback = &SpeakerAudio::callback;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        // Here, off the program's thread: without a device, SDL's shutdown
        // waits for its device watcher to notice.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state_ = Device::none;
        return;
    }
    subsystem_up_ = true;
    stream_ = std::make_unique<SpeakerStream>(got.freq);
    changes_.reserve(max_pending);
    stream_->set_muted(muted_.load());
    SDL_PauseAudioDevice(device_, 0);
    state_ = Device::open;
}

void SpeakerAudio::close()
{
    if (seeker_ != nullptr) {
        SDL_WaitThread(seeker_, nullptr);
        seeker_ = nullptr;
    }
    if (state_.load() == Device::open) {
        if (held_) {
            SDL_UnlockAudioDevice(device_);
            held_ = false;
        }
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (subsystem_up_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_up_ = false;
    }
    stream_.reset();
    state_ = Device::none;
}

void SpeakerAudio::set_frequency(double freq_hz)
{
    const Device device = state_.load();
    if (device == Device::none || device == Device::not_sought) {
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
        release();
    }
}

void SpeakerAudio::set_muted(bool muted)
{
    muted_ = muted;
    if (!muted && tone_hz_ > 0) {
        release();
    }
}

// The last block played ended in silence (the wave fades out within a
// block), so stopping the device here cannot click. Paused, SDL's audio
// thread would still wake for every block; waiting for the lock it sleeps.
void SpeakerAudio::hold_while_silent()
{
    if (held_ || tone_hz_ > 0 || !faded_out_.load() || state_.load() != Device::open) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (pending_count_ != 0) {
            return;
        }
    }
    // Returns once the callback running, if any, has returned.
    SDL_LockAudioDevice(device_);
    held_ = true;
}

void SpeakerAudio::release()
{
    if (!held_) {
        return;
    }
    faded_out_ = false;
    restart_clock_ = true;
    SDL_UnlockAudioDevice(device_);
    held_ = false;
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
