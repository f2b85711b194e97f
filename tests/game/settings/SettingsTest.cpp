// The player's settings: their defaults, stored values that cannot be used, the store read again
// after a restart, and each setting put into effect on the sound device, the audio service's
// channels, the platform and the languages.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Errors.h"
#include "engine/platform/KeyValueStore.h"
#include "game/settings/Settings.h"
#include "game/speech/AudioController.h"
#include "game/speech/Localization.h"
#include "tests/game/GameRig.h"

namespace {

// The player's settings (GameRig::Settings is the rig's own).
using PlayerSettings = Crossway::Settings;

class SettingsTest : public gametest::GameRig, public ::testing::Test {
protected:
    engine::KeyValueStore& Store() { return runner.Platform().Prefs(); }
};

TEST_F(SettingsTest, AnEmptyStoreGivesFullVolumesSoundOnWindowedAndKrioForBoth) {
    const PlayerSettings settings(Store());
    EXPECT_FLOAT_EQ(settings.MasterVolume(), 1);
    EXPECT_FLOAT_EQ(settings.MusicVolume(), 1);
    EXPECT_FLOAT_EQ(settings.SpeechVolume(), 1);
    EXPECT_FALSE(settings.Muted());
    EXPECT_FALSE(settings.Fullscreen());
    EXPECT_EQ(settings.TextLanguage(), Language::Krio);
    EXPECT_EQ(settings.VoiceLanguage(), Language::Krio);
    // Krio is given as the fallback here, and the flag says that nobody picked it.
    EXPECT_FALSE(settings.VoiceLanguageChosen());
    // A missing key is the normal first start, unlike a stored value that cannot be used, so it
    // may not warn.
    EXPECT_EQ(runner.Log().Count(engine::LogLevel::Warning), 0);
}

TEST_F(SettingsTest, AStoredValueThatCannotBeUsedReadsAsItsDefaultWithAWarningNamingTheKey) {
    // One case: the key, a write that puts something unusable under it, and the check that the
    // reading falls back to the default. The write goes straight to the store, since a volume
    // setter would clamp the value before storing it.
    struct Bad {
        const char* key;
        std::function<void(engine::KeyValueStore&)> store;
        std::function<bool(const PlayerSettings&)> isDefault;
    };
    // The values fail in different ways: 101 and -5 lie outside 0 to 100, text stands where a
    // number belongs, 2 is neither off nor on, "english" differs from the stored form "English" in
    // its first letter, and a number stands where a language name belongs.
    const std::vector<Bad> cases = {
        {PlayerSettings::KEY_MASTER_VOLUME, [](auto& s) { s.SetInt(PlayerSettings::KEY_MASTER_VOLUME, 101); },
         [](const PlayerSettings& s) { return s.MasterVolume() == 1; }},
        {PlayerSettings::KEY_MUSIC_VOLUME, [](auto& s) { s.SetInt(PlayerSettings::KEY_MUSIC_VOLUME, -5); },
         [](const PlayerSettings& s) { return s.MusicVolume() == 1; }},
        {PlayerSettings::KEY_SPEECH_VOLUME, [](auto& s) { s.SetString(PlayerSettings::KEY_SPEECH_VOLUME, "loud"); },
         [](const PlayerSettings& s) { return s.SpeechVolume() == 1; }},
        {PlayerSettings::KEY_MUTE, [](auto& s) { s.SetInt(PlayerSettings::KEY_MUTE, 2); }, [](const PlayerSettings& s) { return !s.Muted(); }},
        {PlayerSettings::KEY_FULLSCREEN, [](auto& s) { s.SetString(PlayerSettings::KEY_FULLSCREEN, "yes"); },
         [](const PlayerSettings& s) { return !s.Fullscreen(); }},
        {PlayerSettings::KEY_TEXT_LANGUAGE, [](auto& s) { s.SetString(PlayerSettings::KEY_TEXT_LANGUAGE, "english"); },
         [](const PlayerSettings& s) { return s.TextLanguage() == Language::Krio; }},
        {PlayerSettings::KEY_VOICE_LANGUAGE, [](auto& s) { s.SetInt(PlayerSettings::KEY_VOICE_LANGUAGE, 0); },
         [](const PlayerSettings& s) { return s.VoiceLanguage() == Language::Krio && !s.VoiceLanguageChosen(); }},
    };
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.key);
        // Without this the bad values of earlier cases would still be there and could add their
        // own warnings to the count of one.
        Store().DeleteAll();
        bad.store(Store());
        runner.Log().Clear();
        const PlayerSettings settings(Store());
        EXPECT_TRUE(bad.isDefault(settings));
        // Counted once over all warnings and once over those naming the key: together they say
        // that there is a single warning and that it is about this key.
        EXPECT_EQ(runner.Log().Count(engine::LogLevel::Warning), 1);
        EXPECT_EQ(runner.Log().Count(engine::LogLevel::Warning, bad.key), 1);
    }
}

TEST_F(SettingsTest, WhatWasSetIsReadBackAfterTheStoreIsOpenedAgain) {
    const std::filesystem::path file = runner.Platform().AppDataPath() / "prefs.json";
    {
        // This store is gone at the end of the block, so the second one has to get its values from
        // the file and not from memory.
        engine::KeyValueStore store(file);
        PlayerSettings settings(store);
        settings.SetMasterVolume(0.7f);
        settings.SetMusicVolume(0.234f);  // kept as a whole percent
        settings.SetSpeechVolume(-1);     // clamped
        settings.SetMuted(true);
        settings.SetFullscreen(true);
        settings.SetTextLanguage(Language::English);
        settings.SetVoiceLanguage(Language::Krio);
        // Clamping has no answer for NaN, so it is refused; the 0.7 set before must survive, as
        // the check after reopening shows.
        EXPECT_THROW(settings.SetMasterVolume(NAN), engine::ArgumentError);
    }
    engine::KeyValueStore reopened(file);
    const PlayerSettings settings(reopened);
    EXPECT_FLOAT_EQ(settings.MasterVolume(), 0.7f);
    EXPECT_FLOAT_EQ(settings.MusicVolume(), 0.23f);
    EXPECT_FLOAT_EQ(settings.SpeechVolume(), 0);
    EXPECT_TRUE(settings.Muted());
    EXPECT_TRUE(settings.Fullscreen());
    EXPECT_EQ(settings.TextLanguage(), Language::English);
    EXPECT_EQ(settings.VoiceLanguage(), Language::Krio);
    EXPECT_TRUE(settings.VoiceLanguageChosen()) << "Krio chosen is not the same as never chosen";
    // A volume is stored as a whole number of percent: 0.234 becomes 23, which reads back as 0.23.
    // Languages are stored by name.
    EXPECT_EQ(reopened.GetInt(PlayerSettings::KEY_MUSIC_VOLUME), 23);
    EXPECT_EQ(reopened.GetString(PlayerSettings::KEY_TEXT_LANGUAGE), "English");
}

TEST_F(SettingsTest, EachChangeTakesEffectAtOnceAndApplyPutsBackWhatIsStored) {
    AudioController& service = AddAudioService({{"Music", &AudioController::BackgroundAudio},
                                                {"Speech", &AudioController::SpeakingAudio},
                                                {"PlayerSpeech", &AudioController::MainCharacterSpeakingAudio},
                                                {"Effects", &AudioController::SfxAudio}});
    service.BackgroundAudio->SetVolume(0.6f);  // the channel's own balance
    PlayerSettings settings(Store());
    settings.SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.5f);
    settings.SetMuted(true);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0) << "muted plays at 0, the master level is kept";
    EXPECT_FALSE(audio->Muted()) << "the device's own mute stays the program's (focus, --mute)";
    // The two levels go to MixVolume, beside the channel's own Volume, which stays 0.6, so the
    // player's setting does not overwrite the channel's balance. The speech level reaches both
    // speaking channels.
    settings.SetMusicVolume(0.4f);
    settings.SetSpeechVolume(0.8f);
    EXPECT_FLOAT_EQ(service.BackgroundAudio->MixVolume(), 0.4f);
    EXPECT_FLOAT_EQ(service.BackgroundAudio->Volume(), 0.6f);
    EXPECT_FLOAT_EQ(service.SpeakingAudio->MixVolume(), 0.8f);
    EXPECT_FLOAT_EQ(service.MainCharacterSpeakingAudio->MixVolume(), 0.8f);
    EXPECT_FLOAT_EQ(service.SfxAudio->MixVolume(), 1) << "effects follow the master level only";

    EXPECT_FALSE(runner.Platform().Fullscreen());
    settings.SetFullscreen(true);
    EXPECT_TRUE(runner.Platform().Fullscreen());
    settings.SetTextLanguage(Language::English);
    EXPECT_EQ(Localization::TextLanguage, Language::English);
    EXPECT_EQ(Localization::VoiceOverLanguage, Language::Krio);
    EXPECT_FALSE(Localization::VoiceOverLanguageChosen);
    settings.SetVoiceLanguage(Language::English);
    EXPECT_EQ(Localization::VoiceOverLanguage, Language::English);
    EXPECT_TRUE(Localization::VoiceOverLanguageChosen);

    // A fresh start of the process: everything back to its start, then the stored settings applied.
    audio->SetMasterVolume(1);
    // The player's mix levels are kept apart from any one service, so they need a reset of their
    // own. Otherwise the 0.4 checked below could be left over from before and would not prove that
    // Apply set it.
    AudioController::ResetPlayerMix();
    runner.Platform().SetFullscreen(false);
    Localization::TextLanguage = Localization::VoiceOverLanguage = Language::Krio;
    Localization::VoiceOverLanguageChosen = false;
    PlayerSettings(Store()).Apply();
    // Mute was stored as on, so the device gets 0 and not the stored master level of 0.5.
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0);
    EXPECT_FLOAT_EQ(service.BackgroundAudio->MixVolume(), 0.4f);
    EXPECT_TRUE(runner.Platform().Fullscreen());
    EXPECT_EQ(Localization::TextLanguage, Language::English);
    EXPECT_TRUE(Localization::VoiceOverLanguageChosen);
}

TEST_F(SettingsTest, ApplyLeavesTheProgramsFullscreenAloneUntilThePlayerHasSetIt) {
    runner.Platform().SetFullscreen(true);  // --fullscreen
    // Nothing is stored yet and the setting would read as false, so Apply has to tell a missing
    // value from a stored false, or it would undo the program's fullscreen start.
    PlayerSettings(Store()).Apply();
    EXPECT_TRUE(runner.Platform().Fullscreen());
    PlayerSettings(Store()).SetFullscreen(false);
    runner.Platform().SetFullscreen(true);
    // The false stored above equals the default, but now it is the player's choice and wins over
    // the program's fullscreen.
    PlayerSettings(Store()).Apply();
    EXPECT_FALSE(runner.Platform().Fullscreen());
}

// The e2e chapter play reads this line to see the volume reach the sound device; each scene's
// Apply of an unchanged level must not repeat it.
TEST_F(SettingsTest, AChangeOfTheDevicesLevelIsLoggedOnceWithWhatAFullVolumeSoundPlaysAt) {
    PlayerSettings settings(Store());
    settings.SetMasterVolume(0.7f);
    // Neither Apply with the same level nor a change of the music level alters the device's level,
    // so the count of this line stays at one.
    settings.Apply();
    settings.SetMusicVolume(0.5f);
    EXPECT_EQ(runner.Log().Count(engine::LogLevel::Info, "master level is now 70%: a sound at full volume plays at 70%"), 1);
    // The two figures part here: the player's level is 40%, but the muted device plays at 0%. The
    // player's own mute further down makes the level itself 0%.
    audio->SetMuted(true);  // the program's own mute, while the window has no focus
    settings.SetMasterVolume(0.4f);
    EXPECT_EQ(runner.Log().Count(engine::LogLevel::Info, "master level is now 40%: a sound at full volume plays at 0%"), 1);
    audio->SetMuted(false);
    settings.SetMuted(true);
    EXPECT_EQ(runner.Log().Count(engine::LogLevel::Info, "master level is now 0%"), 1);
}

TEST_F(SettingsTest, AnAudioServiceThatRegistersLaterTakesThePlayersLevels) {
    // No service has been added yet, so the level has to be kept until one registers. Speech was
    // not set and stays at 1.
    PlayerSettings(Store()).SetMusicVolume(0.3f);
    AudioController& service = AddAudioService({{"Music", &AudioController::BackgroundAudio},
                                                {"Speech", &AudioController::SpeakingAudio}});
    EXPECT_FLOAT_EQ(service.BackgroundAudio->MixVolume(), 0.3f);
    EXPECT_FLOAT_EQ(service.SpeakingAudio->MixVolume(), 1);
}

}  // namespace
