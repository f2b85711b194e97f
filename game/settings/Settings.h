#pragma once
// The player's settings, kept in a persistent key-value store (the platform's Prefs): the master,
// music and speech volumes (0..1, kept as whole percents), mute, fullscreen and the text and voice
// languages (both Krio by default). Values are read once, when the settings are made; a stored value
// of the wrong kind or out of range reads as its default, with one warning naming the key. Each
// setter stores the value and puts it into effect at once; Apply puts them all into effect (each
// scene's pause menu calls it when it wakes, so a restarted game starts as the player left it).
#include <string>

#include "game/speech/Language.h"

namespace engine {
class KeyValueStore;
}

namespace Crossway {

class Settings {
public:
    static constexpr const char* KEY_MASTER_VOLUME = "settings.masterVolume";
    static constexpr const char* KEY_MUSIC_VOLUME = "settings.musicVolume";
    static constexpr const char* KEY_SPEECH_VOLUME = "settings.speechVolume";
    static constexpr const char* KEY_MUTE = "settings.mute";
    static constexpr const char* KEY_FULLSCREEN = "settings.fullscreen";
    static constexpr const char* KEY_TEXT_LANGUAGE = "settings.textLanguage";
    static constexpr const char* KEY_VOICE_LANGUAGE = "settings.voiceLanguage";
    static constexpr float DEFAULT_VOLUME = 1;
    static constexpr ::Language DEFAULT_LANGUAGE = ::Language::Krio;

    // The store must outlive the settings.
    explicit Settings(engine::KeyValueStore& store);
    // The settings in the current platform's Prefs (InvalidOperationError without a platform).
    static Settings FromPlatform();

    float MasterVolume() const { return masterVolume_; }
    float MusicVolume() const { return musicVolume_; }
    float SpeechVolume() const { return speechVolume_; }
    bool Muted() const { return muted_; }
    bool Fullscreen() const { return fullscreen_; }
    ::Language TextLanguage() const { return textLanguage_; }
    ::Language VoiceLanguage() const { return voiceLanguage_; }
    // Whether a voice language is stored: only then does it pick the clip a text speaks with.
    bool VoiceLanguageChosen() const { return voiceLanguageChosen_; }

    // Volumes are clamped to 0..1 and rounded to whole percents; NaN throws ArgumentError.
    void SetMasterVolume(float volume);
    void SetMusicVolume(float volume);
    void SetSpeechVolume(float volume);
    void SetMuted(bool muted);
    void SetFullscreen(bool fullscreen);
    void SetTextLanguage(::Language language);
    void SetVoiceLanguage(::Language language);

    // Mute and the master volume go to the sound device's master level (muted plays at 0, so the
    // program's own mute while the window has no focus stays its own; a change of the level is
    // logged at info level with what a sound at full volume then plays at), music and speech to the
    // audio service, fullscreen to the platform (only once stored: until then the program's option
    // stands), the languages to Localization.
    void Apply() const;

private:
    float ReadVolume(const char* key) const;
    bool ReadFlag(const char* key) const;
    // False, leaving language as it is, when the key is missing or bad (bad also warns).
    bool ReadLanguage(const char* key, ::Language& language) const;
    void WriteVolume(const char* key, float volume, float& field);
    void ApplyAudio() const;
    void ApplyLanguages() const;
    void ApplyFullscreen() const;

    engine::KeyValueStore* store_;
    float masterVolume_ = DEFAULT_VOLUME;
    float musicVolume_ = DEFAULT_VOLUME;
    float speechVolume_ = DEFAULT_VOLUME;
    bool muted_ = false;
    bool fullscreen_ = false;
    bool fullscreenStored_ = false;
    ::Language textLanguage_ = DEFAULT_LANGUAGE;
    ::Language voiceLanguage_ = DEFAULT_LANGUAGE;
    bool voiceLanguageChosen_ = false;
};

}  // namespace Crossway
