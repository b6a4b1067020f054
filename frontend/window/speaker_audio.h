// Plays the emulated PC speaker through an SDL audio device. The program's
// thread reports each change with its time; the device's callback thread
// renders the square wave with the changes at the matching samples.
//
// The device is sought on a thread of its own, so that neither the window
// nor the program ever waits for it: not for a sound server to answer, nor
// for SDL's audio subsystem to shut down when there is no device (which
// waits for its device watcher). While the speaker is silent the program's
// thread holds the device's lock, so that SDL's audio thread, which would
// otherwise wake for every block even while paused, sleeps on it until the
// next tone; the next tone starts at the first sample of the next block.
// Without an audio device everything here does nothing, silently.
#pragma once

#include <SDL_audio.h>
#include <SDL_thread.h>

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
    // What is known of the device.
    enum class Device {
        not_sought,  // start() not called yet
        seeking,     // being opened, on the opening thread
        open,
        none,  // there is no audio device: the game is silent
    };

    SpeakerAudio() = default;
    ~SpeakerAudio();
    SpeakerAudio(const SpeakerAudio&) = delete;
    SpeakerAudio& operator=(const SpeakerAudio&) = delete;

    // Starts seeking the default device and returns at once; once open,
    // it plays silence until the program's thread holds it.
    void start(bool muted);
    // Waits for the search to end, closes the device and shuts SDL's audio
    // subsystem down.
    void close();
    Device device() const { return state_.load(); }

    // From the program's thread: the speaker's tone changed now. Tones
    // before the device is open sound from its first block on.
    void set_frequency(double freq_hz);
    void set_muted(bool muted);
    bool muted() const { return muted_.load(); }
    // From the program's thread, now and then: holds the device once the
    // last tone has faded out and nothing is waiting to be played.
    void hold_while_silent();
    bool held() const { return held_; }

private:
    void seek_device();
    static void callback(void* self, Uint8* stream, int len);
    void fill(float* out, int count);
    void release();

    struct TimedChange {
        uint64_t time;  // SDL performance counter
        double freq_hz;
    };
    static constexpr size_t max_pending = 64;

    SDL_Thread* seeker_ = nullptr;
    std::atomic<Device> state_{Device::not_sought};
    bool subsystem_up_ = false;  // the audio subsystem runs (set by the seeker)
    SDL_AudioDeviceID device_ = 0;
    std::unique_ptr<SpeakerStream> stream_;  // used by the callback thread only
    std::atomic<bool> muted_{false};
    std::mutex mutex_;  // guards pending_ and pending_count_
    std::array<TimedChange, max_pending> pending_{};
    size_t pending_count_ = 0;
    double tone_hz_ = 0;  // program thread: the speaker's tone, 0 silent
    bool held_ = false;   // program thread: it holds the device's lock
    // Set by the callback when its block ended in silence.
    std::atomic<bool> faded_out_{false};
    // Set on release: the changes waiting start the next block.
    std::atomic<bool> restart_clock_{false};
    uint64_t prev_callback_ = 0;          // callback thread only
    std::vector<SpeakerChange> changes_;  // callback thread only
};

}  // namespace pcwindow
