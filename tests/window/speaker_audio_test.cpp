// The speaker's audio device on SDL's dummy driver, which runs its callback
// thread as a sound card would: held while silent, playing while a tone
// sounds.
#include <gtest/gtest.h>

#include <SDL.h>
#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "frontend/window/speaker_audio.h"

namespace pcwindow {
namespace {

// How often SDL's audio threads (named SDLAudio...) have slept and woken
// so far, all of them together.
long audio_thread_switches()
{
    long switches = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) {
        return -1;
    }
    while (const dirent* task = readdir(tasks)) {
        const std::string dir = std::string("/proc/self/task/") + task->d_name;
        std::string name;
        std::getline(std::ifstream(dir + "/comm"), name);
        if (name.rfind("SDLAudio", 0) != 0) {
            continue;
        }
        std::ifstream status(dir + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.find("ctxt_switches:") != std::string::npos) {
                switches += std::atol(line.substr(line.find(':') + 1).c_str());
            }
        }
    }
    closedir(tasks);
    return switches;
}

// Waits for the search for the device to end; false if it never does
// within a generous bound.
bool sought(SpeakerAudio& audio)
{
    for (int i = 0; i < 400 && audio.device() == SpeakerAudio::Device::seeking; ++i) {
        SDL_Delay(5);
    }
    return audio.device() != SpeakerAudio::Device::seeking;
}

// Asks the device to be held until it is; false if it never is within a
// generous bound (the callback must first play a block of silence).
bool holds(SpeakerAudio& audio)
{
    for (int i = 0; i < 400 && !audio.held(); ++i) {
        audio.hold_while_silent();
        SDL_Delay(5);
    }
    return audio.held();
}

class SpeakerAudioTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(SpeakerAudioTest, HoldsTheDeviceWhileSilentAndPlaysFromTheNextToneOn)
{
    SpeakerAudio audio;
    audio.start(false);
    ASSERT_TRUE(sought(audio));
    ASSERT_EQ(audio.device(), SpeakerAudio::Device::open);
    EXPECT_TRUE(holds(audio));

    audio.set_frequency(440.0);
    EXPECT_FALSE(audio.held());
    SDL_Delay(50);
    audio.hold_while_silent();
    EXPECT_FALSE(audio.held()) << "held while the tone sounds";

    // A change of pitch is no silence; the end of the tone is.
    audio.set_frequency(880.0);
    audio.hold_while_silent();
    EXPECT_FALSE(audio.held());
    audio.set_frequency(0.0);
    EXPECT_TRUE(holds(audio));

    // Muted, a tone keeps the device playing, so that unmuting is heard at
    // once.
    audio.set_muted(true);
    audio.set_frequency(440.0);
    SDL_Delay(50);
    audio.hold_while_silent();
    EXPECT_FALSE(audio.held());
    audio.set_muted(false);
    audio.set_frequency(0.0);
    EXPECT_TRUE(holds(audio));
    audio.close();
}

// Paused, SDL's audio thread would still wake for every block (about 90
// times a second here); held, it sleeps until the next tone.
TEST_F(SpeakerAudioTest, TheAudioThreadSleepsWhileTheDeviceIsHeldAndWakesForATone)
{
    SpeakerAudio audio;
    audio.start(false);
    ASSERT_TRUE(sought(audio));
    ASSERT_TRUE(holds(audio));
    const long before = audio_thread_switches();
    ASSERT_GE(before, 0);
    SDL_Delay(300);
    const long held = audio_thread_switches() - before;
    EXPECT_LE(held, 2) << "the audio thread woke while silent";
    audio.set_frequency(440.0);
    SDL_Delay(300);
    EXPECT_GT(audio_thread_switches() - before - held, 10) << "no blocks played for the tone";
    audio.set_frequency(0.0);
    EXPECT_TRUE(holds(audio));
    audio.close();
}

// A tone that starts while the device is still sought sounds once it is
// found: the device is not held while it lasts.
TEST_F(SpeakerAudioTest, AToneBeforeTheDeviceIsFoundSoundsOnceItIs)
{
    SpeakerAudio audio;
    audio.start(false);
    audio.set_frequency(440.0);
    ASSERT_TRUE(sought(audio));
    SDL_Delay(50);
    audio.hold_while_silent();
    EXPECT_FALSE(audio.held());
    audio.set_frequency(0.0);
    EXPECT_TRUE(holds(audio));
}

TEST_F(SpeakerAudioTest, WithoutADeviceEverythingIsSilentlyNothing)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SpeakerAudio audio;
    testing::internal::CaptureStderr();
    audio.start(true);
    audio.set_frequency(440.0);
    ASSERT_TRUE(sought(audio));
    EXPECT_EQ(audio.device(), SpeakerAudio::Device::none);
    audio.set_frequency(0.0);
    audio.hold_while_silent();
    audio.set_muted(false);
    EXPECT_FALSE(audio.held());
    audio.close();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO)) << "the audio subsystem was left running";
}

TEST_F(SpeakerAudioTest, NeverStartedItClosesAndIgnoresTones)
{
    SpeakerAudio audio;
    audio.set_frequency(440.0);
    audio.hold_while_silent();
    EXPECT_EQ(audio.device(), SpeakerAudio::Device::not_sought);
    audio.close();
}

}  // namespace
}  // namespace pcwindow
