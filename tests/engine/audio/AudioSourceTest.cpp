#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/MediaAsset.h"
#include "engine/testing/HeadlessRunner.h"

namespace engine {
namespace {

// A mono 16-bit PCM WAV of a 440 Hz tone, written for the test.
std::filesystem::path WriteTone(const std::filesystem::path& folder, const char* name, double seconds) {
    const int rate = 22050;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataBytes = samples * 2;
    std::filesystem::path file = folder / name;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate))));
    return file;
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        half.SetIdentity("half.wav", "AudioClip");
        half.SetFullPath(WriteTone(runner.Platform().AppDataPath(), "half.wav", 0.5));
        short_.SetIdentity("short.wav", "AudioClip");
        short_.SetFullPath(WriteTone(runner.Platform().AppDataPath(), "short.wav", 0.2));
        source = &runner.CreateWith<AudioSource>("speaker");
    }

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
    runner.RunFor(0.45);
    EXPECT_TRUE(source->IsPlaying());
    runner.RunFor(0.1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, LoopingPlaysUntilStoppedAndRemovingTheClipSilencesIt) {
    source->SetClip(&short_);
    source->SetLoop(true);
    source->Play();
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
    EXPECT_FLOAT_EQ(audio.EffectiveVolume(0.8f), 0.4f);
    audio.SetMuted(true);
    EXPECT_FLOAT_EQ(audio.EffectiveVolume(0.8f), 0.0f);
    source->SetClip(&half);
    source->Play();
    EXPECT_TRUE(source->IsPlaying()) << "muted sound still keeps its play state";
}

TEST_F(AudioSourceTest, AMissingFileWarnsOnceAndPlaysNothing) {
    AudioClip missing;
    missing.SetIdentity("gone.ogg", "AudioClip");
    missing.SetFullPath(runner.Platform().AppDataPath() / "gone.ogg");
    source->SetClip(&missing);
    source->Play();
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(runner.Log().Count(LogLevel::Warning, "Cannot play the sound gone.ogg"), 1);
}

}  // namespace
}  // namespace engine
