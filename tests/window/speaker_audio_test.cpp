// The speaker's audio device on SDL's dummy driver, which runs its callback
// thread as a sound card would: paused while silent, playing while a tone
// sounds.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "frontend/window/speaker_audio.h"

namespace pcwindow {
namespace {

// Asks the device to pause until it does; false if it never does within
// a generous bound (the callback must first play a block of silence).
bool pauses(SpeakerAudio& audio)
{
    for (int i = 0; i < 400 && !audio.paused(); ++i) {
        audio.pause_while_silent();
        SDL_Delay(5);
    }
    return audio.paused();
}

TEST(SpeakerAudio, PausesWhileSilentAndPlaysFromTheNextToneOn)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SpeakerAudio audio;
    ASSERT_TRUE(audio.open(false));
    EXPECT_TRUE(pauses(audio));

    audio.set_frequency(440.0);
    EXPECT_FALSE(audio.paused());
    SDL_Delay(50);
    audio.pause_while_silent();
    EXPECT_FALSE(audio.paused()) << "paused while the tone sounds";

    // A change of pitch is no silence; the end of the tone is.
    audio.set_frequency(880.0);
    audio.pause_while_silent();
    EXPECT_FALSE(audio.paused());
    audio.set_frequency(0.0);
    EXPECT_TRUE(pauses(audio));

    // Muted, a tone keeps the device playing, so that unmuting is heard at
    // once.
    audio.set_muted(true);
    audio.set_frequency(440.0);
    SDL_Delay(50);
    audio.pause_while_silent();
    EXPECT_FALSE(audio.paused());
    audio.set_muted(false);
    audio.set_frequency(0.0);
    EXPECT_TRUE(pauses(audio));
    audio.close();
}

TEST(SpeakerAudio, ClosesAfterALongerSilenceAndOpensAgainForTheNextTone)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SpeakerAudio audio;
    ASSERT_TRUE(audio.open(false));
    ASSERT_TRUE(pauses(audio));
    for (int i = 0; i < 100 && !audio.resting(); ++i) {
        SDL_Delay(50);
        audio.pause_while_silent();
    }
    EXPECT_TRUE(audio.resting());
    EXPECT_TRUE(audio.is_open());
    audio.set_frequency(440.0);
    EXPECT_FALSE(audio.resting());
    EXPECT_FALSE(audio.paused());
    EXPECT_TRUE(audio.is_open());
    SDL_Delay(50);
    audio.set_frequency(0.0);
    EXPECT_TRUE(pauses(audio));
    audio.close();
}

}  // namespace
}  // namespace pcwindow
