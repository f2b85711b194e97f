/*
 * Checks the play state, volume and pausing of an AudioSource against short generated tones. The
 * fixture writes the tones, wraps them in clips and creates one source. Play state is tested by
 * moving the runner's clock with RunFor just before and just after the moment a sound should end,
 * so no test waits for real sound. Volumes and paused channels are read from SDL_mixer itself,
 * which is why those tests first require a device.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Errors.h"
#include "engine/data/MediaAsset.h"
#include "engine/testing/HeadlessRunner.h"
#include "tests/engine/audio/WavFile.h"

namespace engine {
namespace {

// A mono 16-bit PCM WAV of a 440 Hz tone, written for the test.
std::filesystem::path WriteTone(const std::filesystem::path& folder, const char* name, double seconds) {
    return testsupport::WriteToneWav(folder / name, seconds);
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        half.SetIdentity("half.wav", "AudioClip");
        // The files go into the runner's data folder, so the runner has to exist before the clips
        // can be given a path.
        half.SetFullPath(WriteTone(runner.Platform().AppDataPath(), "half.wav", 0.5));
        short_.SetIdentity("short.wav", "AudioClip");
        short_.SetFullPath(WriteTone(runner.Platform().AppDataPath(), "short.wav", 0.2));
        source = &runner.CreateWith<AudioSource>("speaker");
    }

    // Members are built in this order and destroyed in reverse, so the runner is there before the
    // audio system and outlives it.
    HeadlessRunner runner;
    AudioSystem audio;
    AudioClip half;
    AudioClip short_;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthOnTheRealTimeClock) {
    ASSERT_TRUE(audio.HasDevice()) << "the dummy audio driver opens a device";
    EXPECT_NEAR(audio.LengthOf(half), 0.5, 0.01);
    source->SetClip(&half);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Time::SetTimeScale(0);  // a pause does not stop sound
    // 0.45 s is just short of the half-second clip and the next 0.1 s goes just past it, so the
    // end is pinned to about 0.5 s even with the time scale at 0.
    runner.RunFor(0.45);
    EXPECT_TRUE(source->IsPlaying());
    runner.RunFor(0.1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, LoopingPlaysUntilStoppedAndRemovingTheClipSilencesIt) {
    source->SetClip(&short_);
    source->SetLoop(true);
    source->Play();
    // Five times the length of the 0.2 s clip, so playing on can come from the loop alone.
    runner.RunFor(1.0);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    source->SetClip(nullptr);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();  // nothing to play
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheClipAndStopEndsThemToo) {
    source->SetClip(&short_);
    source->Play();
    source->PlayOneShot(&half, 0.5f);
    runner.RunFor(0.3);  // the clip has ended, the one-shot still sounds
    EXPECT_TRUE(source->IsPlaying());
    // 0.55 s in total, now past the half-second one-shot as well.
    runner.RunFor(0.25);
    EXPECT_FALSE(source->IsPlaying());

    source->PlayOneShot(&half);
    source->PlayOneShot(&short_);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, MuteAndMasterVolumeScaleWhatPlays) {
    EXPECT_FLOAT_EQ(audio.EffectiveVolume(0.8f), 0.8f);
    audio.SetMasterVolume(0.5f);
    // The source volume is multiplied by the master volume, 0.8 * 0.5 = 0.4, and muting brings the
    // result to 0.
    EXPECT_FLOAT_EQ(audio.EffectiveVolume(0.8f), 0.4f);
    audio.SetMuted(true);
    EXPECT_FLOAT_EQ(audio.EffectiveVolume(0.8f), 0.0f);
    source->SetClip(&half);
    source->Play();
    EXPECT_TRUE(source->IsPlaying()) << "muted sound still keeps its play state";
}

// The mixer volume of the one channel that sounds now (-1 when none or several do).
int SoundingChannelVolume() {
    int found = -1;
    // Passing -1 asks for the number of channels without changing it; in the same way -1 makes
    // Mix_Volume read instead of set.
    const int channels = Mix_AllocateChannels(-1);
    for (int channel = 0; channel < channels; ++channel) {
        if (!Mix_Playing(channel)) continue;
        // A second sounding channel makes the answer ambiguous, so the search gives up.
        if (found >= 0) return -1;
        found = Mix_Volume(channel, -1);
    }
    return found;
}

TEST_F(AudioSourceTest, TheMixVolumeScalesTheSourceWithoutChangingItsOwnVolume) {
    ASSERT_TRUE(audio.HasDevice());
    source->SetVolume(0.8f);
    source->SetClip(&half);
    source->Play();
    // MIX_MAX_VOLUME is 128, so 0.8 gives 102.4, rounded to 102. The later factors 0.4 and 0.2
    // give 51 and 26.
    EXPECT_EQ(SoundingChannelVolume(), std::lround(0.8 * MIX_MAX_VOLUME));
    source->SetMixVolume(0.5f);  // applies to what already plays
    EXPECT_EQ(SoundingChannelVolume(), std::lround(0.4 * MIX_MAX_VOLUME));
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f);
    audio.SetMasterVolume(0.5f);
    // A changed master volume is checked after a step, while the mix volume above is checked right
    // after the call. The factors are now 0.8 * 0.5 * 0.5 = 0.2.
    runner.Step();
    EXPECT_EQ(SoundingChannelVolume(), std::lround(0.2 * MIX_MAX_VOLUME));
    // Values above the range are clamped to 1, but NaN is refused with an exception.
    source->SetMixVolume(3);
    EXPECT_FLOAT_EQ(source->MixVolume(), 1);
    EXPECT_THROW(source->SetMixVolume(NAN), ArgumentError);
}

TEST_F(AudioSourceTest, APausedSourceHoldsItsClockAndItsChannelsUntilUnpaused) {
    ASSERT_TRUE(audio.HasDevice());
    source->SetClip(&half);
    source->Play();
    runner.RunFor(0.3);
    source->Pause();
    source->Pause();  // a second pause keeps the first moment
    // With -1, Mix_Paused returns how many channels are paused, so the one-shot added later raises
    // it to 2.
    EXPECT_EQ(Mix_Paused(-1), 1);
    runner.RunFor(2.0);
    EXPECT_TRUE(source->IsPlaying()) << "0.2 s of the clip are left";
    // A one-shot started while paused waits too.
    source->PlayOneShot(&short_);
    EXPECT_EQ(Mix_Paused(-1), 2);
    runner.RunFor(1.0);
    source->UnPause();
    EXPECT_FALSE(source->IsPaused());
    EXPECT_EQ(Mix_Paused(-1), 0);
    // The clip has 0.5 - 0.3 = 0.2 s left, and the one-shot, started during the pause, still has
    // its full 0.2 s. Both must sound at 0.15 s and be over at 0.25 s.
    runner.RunFor(0.15);
    EXPECT_TRUE(source->IsPlaying());
    runner.RunFor(0.1);
    EXPECT_FALSE(source->IsPlaying()) << "both ended about 0.2 s after the pause was lifted";
    source->UnPause();  // nothing to lift
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, AMissingFileWarnsOnceAndPlaysNothing) {
    AudioClip missing;
    missing.SetIdentity("gone.ogg", "AudioClip");
    missing.SetFullPath(runner.Platform().AppDataPath() / "gone.ogg");
    source->SetClip(&missing);
    source->Play();
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    // Play was called twice, so a single warning shows that the failure is remembered.
    EXPECT_EQ(runner.Log().Count(LogLevel::Warning, "Cannot play the sound gone.ogg"), 1);
}

}  // namespace
}  // namespace engine
