/*
 * Loads the player's settings from a key-value store, checks them, and puts them into effect on
 * the sound, the languages and the window. The constructor only reads; nothing changes in the game
 * until Apply or a setter runs. Each setter writes the store, updates its field and then applies
 * just its own group. Volumes are stored as whole percents, flags as 0 or 1 and languages by name,
 * and a value that does not fit is reported and replaced by a default in memory.
 */
#include "game/settings/Settings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "game/speech/AudioController.h"
#include "game/speech/Localization.h"

namespace Crossway {

namespace {

// False when the key holds text (GetInt then gives the default).
bool StoredInt(const engine::KeyValueStore& store, const char* key, int& value) {
    // INT_MIN marks a missing or non-numeric entry. It lies outside what the settings accept (0 to
    // 100, or 0 and 1), so no valid value is mistaken for it.
    value = store.GetInt(key, INT_MIN);
    return value != INT_MIN;
}

// What a key holds, for a warning.
std::string Held(const engine::KeyValueStore& store, const char* key) {
    int value = 0;
    if (StoredInt(store, key, value)) return std::to_string(value);
    return "the text \"" + store.GetString(key) + "\"";
}

// The bad entry itself stays in the store, so the warning returns at each load until a setter
// overwrites it.
void WarnBad(const char* key, const std::string& what, const std::string& fallback) {
    engine::Log::Warning("the setting \"" + std::string(key) + "\" holds " + what + "; it is read as " + fallback +
                         " until the player sets it again");
}

int Percent(float volume) {
    // NaN has to be caught here because clamp would let it through and lround has no meaningful
    // result for it. Other values are limited and rounded: 0.456 gives 46, 1.7 gives 100.
    if (std::isnan(volume)) throw engine::ArgumentError("a volume must be a number from 0 to 1, not NaN");
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100));
}

}  // namespace

// Keeps a pointer to the store for later writes, so the store must outlive this object.
Settings::Settings(engine::KeyValueStore& store) : store_(&store) {
    masterVolume_ = ReadVolume(KEY_MASTER_VOLUME);
    musicVolume_ = ReadVolume(KEY_MUSIC_VOLUME);
    speechVolume_ = ReadVolume(KEY_SPEECH_VOLUME);
    muted_ = ReadFlag(KEY_MUTE);
    fullscreen_ = ReadFlag(KEY_FULLSCREEN);
    int stored = 0;
    // A missing or malformed entry also makes fullscreen_ false, so this flag is what tells a
    // stored "off" from no choice at all.
    fullscreenStored_ = StoredInt(store, KEY_FULLSCREEN, stored) && (stored == 0 || stored == 1);
    ReadLanguage(KEY_TEXT_LANGUAGE, textLanguage_);
    voiceLanguageChosen_ = ReadLanguage(KEY_VOICE_LANGUAGE, voiceLanguage_);
}

Settings Settings::FromPlatform() { return Settings(engine::Platform::Current().Prefs()); }

float Settings::ReadVolume(const char* key) const {
    // A missing key is the normal first run and gives the default without a warning.
    if (!store_->HasKey(key)) return DEFAULT_VOLUME;
    int percent = 0;
    if (!StoredInt(*store_, key, percent)) {
        WarnBad(key, Held(*store_, key) + ", not a whole percent from 0 to 100", "100");
        return DEFAULT_VOLUME;
    }
    if (percent < 0 || percent > 100) {
        WarnBad(key, Held(*store_, key) + ", outside 0 to 100 percent", "100");
        return DEFAULT_VOLUME;
    }
    return static_cast<float>(percent) / 100.0f;
}

bool Settings::ReadFlag(const char* key) const {
    if (!store_->HasKey(key)) return false;
    int value = 0;
    if (!StoredInt(*store_, key, value) || (value != 0 && value != 1)) {
        WarnBad(key, Held(*store_, key) + ", not 0 (off) or 1 (on)", "0 (off)");
        return false;
    }
    return value == 1;
}

bool Settings::ReadLanguage(const char* key, ::Language& language) const {
    if (!store_->HasKey(key)) return false;
    const std::string name = store_->GetString(key);
    if (std::optional<::Language> parsed = engine::EnumParse<::Language>(name)) {
        // The caller's variable is written only on success, so on a missing or unknown name it
        // keeps the value it came with.
        language = *parsed;
        return true;
    }
    WarnBad(key, Held(*store_, key) + ", not English or Krio", engine::EnumName(DEFAULT_LANGUAGE));
    return false;
}

void Settings::WriteVolume(const char* key, float volume, float& field) {
    // Converted first, so a NaN throws before the store or the field has changed.
    const int percent = Percent(volume);
    store_->SetInt(key, percent);
    // The field takes the rounded value, not the one passed in, so 0.456 becomes 0.46 now and is
    // still 0.46 after the next load.
    field = static_cast<float>(percent) / 100.0f;
    ApplyAudio();
}

void Settings::SetMasterVolume(float volume) { WriteVolume(KEY_MASTER_VOLUME, volume, masterVolume_); }
void Settings::SetMusicVolume(float volume) { WriteVolume(KEY_MUSIC_VOLUME, volume, musicVolume_); }
void Settings::SetSpeechVolume(float volume) { WriteVolume(KEY_SPEECH_VOLUME, volume, speechVolume_); }

void Settings::SetMuted(bool muted) {
    store_->SetInt(KEY_MUTE, muted ? 1 : 0);
    muted_ = muted;
    ApplyAudio();
}

void Settings::SetFullscreen(bool fullscreen) {
    store_->SetInt(KEY_FULLSCREEN, fullscreen ? 1 : 0);
    fullscreen_ = fullscreen;
    fullscreenStored_ = true;
    ApplyFullscreen();
}

void Settings::SetTextLanguage(::Language language) {
    store_->SetString(KEY_TEXT_LANGUAGE, engine::EnumName(language));
    textLanguage_ = language;
    ApplyLanguages();
}

void Settings::SetVoiceLanguage(::Language language) {
    store_->SetString(KEY_VOICE_LANGUAGE, engine::EnumName(language));
    voiceLanguage_ = language;
    // Set even when the choice equals the default, since the flag records that a choice was made,
    // not which one.
    voiceLanguageChosen_ = true;
    ApplyLanguages();
}

void Settings::ApplyAudio() const {
    if (engine::AudioSystem* audio = engine::AudioSystem::CurrentOrNull()) {
        // Muting sends 0 to the device but leaves masterVolume_ alone, so unmuting brings back the
        // earlier level.
        const float level = muted_ ? 0.0f : masterVolume_;
        // Music and speech changes come through here too; the comparison keeps them from setting
        // and logging an unchanged master level.
        if (level != audio->MasterVolume()) {
            audio->SetMasterVolume(level);
            engine::Log::Info("The sound device's master level is now " +
                              std::to_string(static_cast<int>(std::lround(audio->MasterVolume() * 100))) +
                              "%: a sound at full volume plays at " +
                              std::to_string(static_cast<int>(std::lround(audio->EffectiveVolume(1) * 100))) + "%");
        }
    }
    AudioController::SetPlayerVolumes(musicVolume_, speechVolume_);
}

void Settings::ApplyLanguages() const {
    Localization::TextLanguage = textLanguage_;
    Localization::VoiceOverLanguage = voiceLanguage_;
    Localization::VoiceOverLanguageChosen = voiceLanguageChosen_;
}

void Settings::ApplyFullscreen() const {
    // Without a valid stored choice the window is left in whatever mode it is in.
    if (fullscreenStored_ && engine::Platform::HasCurrent()) engine::Platform::Current().SetFullscreen(fullscreen_);
}

void Settings::Apply() const {
    ApplyAudio();
    ApplyLanguages();
    ApplyFullscreen();
}

}  // namespace Crossway
