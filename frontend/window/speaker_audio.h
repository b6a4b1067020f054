// Plays the emulated PC speaker through an SDL audio device. The program's
// thread reports each change with its time; the device's callback thread
// renders the square wave with the changes at the matching samples. While
// the speaker is silent the device is paused, so that no callback runs,
// and after a longer silence closed, so that SDL's audio thread sleeps
// too; the next tone resumes (or opens) it and starts at the first sample
// played. Without an audio device everything here does nothing, silently.
#pragma once

#include <SDL_audio.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "frontend/window/square_wave.h"

namespace pcwindow {

class SpeakerAudio {
public:
    SpeakerAudio() = default;
    ~SpeakerAudio();
    SpeakerAudio(const SpeakerAudio&) = delete;
    SpeakerAudio& operator=(const SpeakerAudio&) = delete;

    // Opens the default device and starts playing silence; false (and no
    // message) when there is no audio device.
    bool open(bool muted);
    void close();
    bool is_open() const { return device_ != 0 || resting_; }

    // From the program's thread: the speaker's tone changed now.
    void set_frequency(double freq_hz);
    void set_muted(bool muted);
    bool muted() const { return muted_.load(); }
    // From the program's thread, now and then: pauses the device once the
    // last tone has faded out and nothing is waiting to be played, and
    // closes it once paused for rest_after_ms.
    void pause_while_silent();
    bool paused() const { return paused_; }
    bool resting() const { return resting_; }  // paused and closed

private:
    static constexpr uint32_t rest_after_ms = 2000;

    bool open_device(int& sample_rate);
    static void callback(void* self, Uint8* stream, int len);
    void fill(float* out, int count);
    void resume();

    struct TimedChange {
        uint64_t time;  // SDL performance counter
        double freq_hz;
    };
    static constexpr size_t max_pending = 64;

    SDL_AudioDeviceID device_ = 0;
    std::unique_ptr<SpeakerStream> stream_;  // used by the callback thread only
    std::atomic<bool> muted_{false};
    std::mutex mutex_;  // guards pending_ and pending_count_
    std::array<TimedChange, max_pending> pending_{};
    size_t pending_count_ = 0;
    double tone_hz_ = 0;    // program thread: the speaker's tone, 0 silent
    bool paused_ = false;   // program thread
    bool resting_ = false;  // program thread: closed while silent
    uint32_t paused_ms_ = 0;
    int sample_rate_ = 0;
    // Set by the callback when its block ended in silence.
    std::atomic<bool> faded_out_{false};
    // Set on resuming: the changes waiting start the next block.
    std::atomic<bool> restart_clock_{false};
    uint64_t prev_callback_ = 0;          // callback thread only
    std::vector<SpeakerChange> changes_;  // callback thread only
};

}  // namespace pcwindow
