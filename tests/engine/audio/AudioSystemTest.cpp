// The sound device (SDL's dummy driver, which consumes sound in real time) is paused while nothing
// plays and runs while anything does.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/MediaAsset.h"
#include "engine/testing/HeadlessRunner.h"
#include "tests/engine/audio/WavFile.h"

namespace engine {
namespace {

// Waits on the wall clock (the mixer's thread plays in real time) until the device pauses.
bool PausesWithin(const AudioSystem& audio, Uint32 milliseconds) {
    // Polls every 5 ms and returns at once if the device is already paused. A false answer takes
    // the full wait, so tests that expect false pass short times.
    const Uint64 deadline = SDL_GetTicks64() + milliseconds;
    while (!audio.DevicePaused()) {
        if (SDL_GetTicks64() > deadline) return false;
        SDL_Delay(5);
    }
    return true;
}

// Two clocks matter here. The mixer plays in wall time, while the engine's play state moves when
// the runner is stepped, so waiting for one does not advance the other.
class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can rely on
        // an open device.
        ASSERT_TRUE(audio.HasDevice()) << "the dummy audio driver opens a device";
        tone.SetIdentity("tone.wav", "AudioClip");
        tone.SetFullPath(testsupport::WriteToneWav(runner.Platform().AppDataPath() / "tone.wav", 0.15));
        first = &runner.CreateWith<AudioSource>("first");
        second = &runner.CreateWith<AudioSource>("second");
    }

    HeadlessRunner runner;
    AudioSystem audio;
    AudioClip tone;
    AudioSource* first = nullptr;
    AudioSource* second = nullptr;
};

TEST_F(AudioSystemTest, DeviceIsPausedUntilAClipPlaysAndPausesAgainOnceItHasSounded) {
    EXPECT_TRUE(audio.DevicePaused()) << "nothing plays after opening";
    audio.LengthOf(tone);
    EXPECT_TRUE(audio.DevicePaused()) << "loading a clip plays nothing";

    first->PlayOneShot(&tone);
    EXPECT_FALSE(audio.DevicePaused());
    // The tone lasts 0.15 s; the generous limit is for slow machines, and the wait ends as soon as
    // the device pauses.
    EXPECT_TRUE(PausesWithin(audio, 3000)) << "the clip ended in the mixer";
    EXPECT_TRUE(first->IsPlaying()) << "the engine's play state stays on its own real-time clock";
    // Moves the engine's clock past the 0.15 s tone, which the wall-clock wait above did not do.
    runner.RunFor(0.2);
    EXPECT_FALSE(first->IsPlaying());

    first->PlayOneShot(&tone);
    EXPECT_FALSE(audio.DevicePaused()) << "playing again resumes";
}

TEST_F(AudioSystemTest, LoopsKeepTheDeviceRunningUntilTheLastSoundStops) {
    first->SetClip(&tone);
    first->SetLoop(true);
    first->Play();
    second->PlayOneShot(&tone);
    // 400 ms is more than twice the tone's length, so the one-shot should be over by now and the
    // loop alone keeps the device running.
    EXPECT_FALSE(PausesWithin(audio, 400)) << "a loop runs past its length";

    first->Stop();
    EXPECT_TRUE(PausesWithin(audio, 3000)) << "the one-shot has ended too";

    first->Play();
    second->SetClip(&tone);
    second->SetLoop(true);
    second->Play();
    first->Stop();
    EXPECT_FALSE(audio.DevicePaused()) << "the second loop still plays";
    // Taking the clip away stops the last loop. The device is checked directly, without polling,
    // because this pause must not wait for the mixer to finish anything.
    second->SetClip(nullptr);
    EXPECT_TRUE(audio.DevicePaused()) << "a halt pauses at once";
}

TEST_F(AudioSystemTest, DecodedSamplesRunTheDeviceUntilStoppedOrDisabled) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Mix_QuerySpec returns 0 when no device is open; otherwise it fills in the format needed for
    // the buffer size.
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    // Two seconds of silence in the device's format: far longer than the test waits.
    const size_t bytes = static_cast<size_t>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8) * 2;
    // At 44100 Hz, two channels and 16 bits, for example, the size is 44100 * 2 * 2 * 2 = 352800
    // bytes. The test keeps its own share of the buffer, so the same samples can be played again
    // after Stop.
    auto samples = std::make_shared<const std::vector<std::uint8_t>>(bytes, std::uint8_t{0});

    first->PlaySamples(samples, 2.0);
    EXPECT_FALSE(audio.DevicePaused());
    first->Stop();
    EXPECT_TRUE(audio.DevicePaused()) << "freeing the buffer ends its channel";

    first->PlaySamples(samples, 2.0);
    // Disabling the component must end its sound just as Stop does.
    first->SetEnabled(false);
    EXPECT_TRUE(audio.DevicePaused());
}

TEST_F(AudioSystemTest, MutedSoundStillRunsTheDeviceSoUnmutingMidClipIsHeard) {
    audio.SetMuted(true);
    first->SetClip(&tone);
    first->SetLoop(true);
    first->Play();
    EXPECT_FALSE(audio.DevicePaused());
    EXPECT_TRUE(first->IsPlaying());
    audio.SetMuted(false);
    // 300 ms is twice the tone's length, so the loop is still running after the mute is lifted.
    EXPECT_FALSE(PausesWithin(audio, 300));
}

}  // namespace
}  // namespace engine
