/*
 * Builds the audio service from its bundled template and checks that it is ready to use. The
 * template and the audio folder go into a small pack, the instantiated object is stepped so that
 * the service starts, and the live component is then examined. The checks go from wiring to sound:
 * channels first, then every clip the tables name, then playback over simulated time. The last
 * part uses the static calls, which act on the registered instance, so the instance is checked
 * before them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/data/ContentPack.h"
#include "engine/data/Instantiate.h"
#include "engine/testing/HeadlessRunner.h"
#include "game/GameTypes.h"
#include "game/speech/AudioController.h"
#include "tests/game/ContentSubset.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

// The bundled service template, loaded from a pack of its own with the bundled sounds, so that
// other content of the demo pack does not take part.
TEST(AudioControllerTemplateTest, TheBundledServiceHasItsChannelsAndRealClips) {
    engine::RegisterAudioTypes();
    RegisterGameTypes();
    engine::HeadlessRunner runner;
    engine::AudioSystem audio;
    const fs::path content = gametest::ContentSubset::BundledContent();
    // Both files are checked up front, so that a missing one stops the test with its path or the
    // script to run instead of a long load report.
    ASSERT_TRUE(fs::exists(content / "templates/managers/audio_controller.json")) << content;
    ASSERT_TRUE(fs::exists(content / "audio/music/map.ogg")) << "run tools/make_audio.sh";

    engine::ContentReport report;
    auto loaded = gametest::ContentSubset(runner.Platform().AppDataPath() / "pack", "Audio")
                      .Template("managers/audio_controller")
                      .Media("audio")
                      .Load(report);
    // A pack that loaded but reported something fails as well, and the report's text is printed
    // with the failure.
    ASSERT_TRUE(loaded && report.Empty()) << report.Format();
    engine::SceneObject& object = engine::Instantiate(*loaded->FindTemplate("managers/audio_controller"));
    runner.Step();
    AudioController* controller = object.GetComponent<AudioController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(AudioController::Instance.Get(), controller);

    // The table points at the Ref fields rather than at the sources, so an unset field can be
    // tested and named before it is followed.
    const std::pair<const char*, engine::Ref<engine::AudioSource>*> channels[] = {
        {"BackgroundAudio", &controller->BackgroundAudio},   {"SpeakingAudio", &controller->SpeakingAudio},
        {"MainCharacterSpeakingAudio", &controller->MainCharacterSpeakingAudio},
        {"SfxAudio", &controller->SfxAudio},                 {"UIAudio", &controller->UIAudio},
        {"VideoAudio", &controller->VideoAudio},             {"WalkingAudio", &controller->WalkingAudio}};
    // Two fields that lead to the same source collapse into one entry here, so a shared channel
    // gives 6 instead of 7.
    std::set<engine::AudioSource*> distinct;
    for (const auto& [name, channel] : channels) {
        ASSERT_TRUE(*channel) << name;
        distinct.insert(channel->Get());
    }
    EXPECT_EQ(distinct.size(), 7u) << "each kind of sound has a channel of its own";

    std::vector<engine::AudioClip*> named;
    std::set<SfxSound> effects;
    for (const auto& pair : controller->SfxSoundRefs) {
        named.push_back(pair.Sound);
        effects.insert(pair.SfxSound);
    }
    for (const auto& pair : controller->UISoundRefs) named.push_back(pair.Sound);
    for (const auto& pair : controller->BackgroundMusicRefs) named.push_back(pair.Sound);
    for (const auto* clips : {&controller->ChickenHellos, &controller->ChickenBocks, &controller->ChickenFeatherCluck}) {
        // An empty array would add nothing to the list and slip through the decoding loop below.
        EXPECT_FALSE(clips->empty());
        named.insert(named.end(), clips->begin(), clips->end());
    }
    for (engine::AudioClip* clip : named) {
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(audio.LengthOf(*clip), 0.0) << clip->Name() << " decodes to sound";
    }
    // Only these effects are required; pairs for others are allowed, and the set ignores repeated
    // pairs.
    for (SfxSound effect : {SfxSound::ValueIncrease, SfxSound::ValueDecrease, SfxSound::GameStart,
                            SfxSound::CelebrateCharacter, SfxSound::Walking, SfxSound::Jump, SfxSound::Crash,
                            SfxSound::Fireworks}) {
        EXPECT_TRUE(effects.count(effect)) << engine::EnumName(effect);
    }

    // Music and the walking sound keep going past the end of their clips; a one-shot does not.
    ASSERT_NE(controller->WalkingAudio->Clip(), nullptr);
    EXPECT_EQ(controller->WalkingAudio->Clip()->Name(), "audio/sfx/walking.ogg");
    AudioController::ChangeBackgroundMusic(BackgroundMusic::Map);
    AudioController::PlayWalkingSound();
    AudioController::PlaySound(SfxSound::Jump, 1);
    // Keep this longer than the clips: only then does a channel that still plays prove that it
    // loops, and a silent effects channel that the jump ran out.
    runner.RunFor(12);
    EXPECT_TRUE(controller->BackgroundAudio->IsPlaying());
    EXPECT_TRUE(controller->WalkingAudio->IsPlaying());
    EXPECT_FALSE(controller->SfxAudio->IsPlaying());
    EXPECT_EQ(runner.Log().Count(LogLevel::Warning), 0);
}

}  // namespace
