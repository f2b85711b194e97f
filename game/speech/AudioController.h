#pragma once
// The one place the game plays sound through: seven channels, each for one kind of sound, and
// three tables from the game's sound names to clips. One registered instance, kept across scene
// loads; every operation is static. Volumes are 0..1.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/MediaAsset.h"
#include "game/character/Sex.h"
#include "game/speech/SoundNames.h"

class TextWithSpeech;

class AudioController : public engine::Behaviour {
public:
    struct SfxSoundRef {
        ::SfxSound SfxSound = ::SfxSound::ValueIncrease;
        engine::AudioClip* Sound = nullptr;
        void Fields(engine::FieldVisitor& visitor);
    };
    struct UISoundRef {
        ::UISound UISound = ::UISound::ButtonClick;
        engine::AudioClip* Sound = nullptr;
        void Fields(engine::FieldVisitor& visitor);
    };
    struct BackgroundRef {
        ::BackgroundMusic BackgroundMusic = ::BackgroundMusic::Menu_CharacterCreation;
        engine::AudioClip* Sound = nullptr;
        void Fields(engine::FieldVisitor& visitor);
    };

    engine::Ref<engine::AudioSource> BackgroundAudio;
    engine::Ref<engine::AudioSource> SpeakingAudio;
    engine::Ref<engine::AudioSource> MainCharacterSpeakingAudio;
    engine::Ref<engine::AudioSource> SfxAudio;
    engine::Ref<engine::AudioSource> UIAudio;
    engine::Ref<engine::AudioSource> VideoAudio;
    engine::Ref<engine::AudioSource> WalkingAudio;
    std::vector<SfxSoundRef> SfxSoundRefs;
    std::vector<UISoundRef> UISoundRefs;
    std::vector<BackgroundRef> BackgroundMusicRefs;
    std::vector<engine::AudioClip*> ChickenHellos;
    std::vector<engine::AudioClip*> ChickenBocks;
    std::vector<engine::AudioClip*> ChickenFeatherCluck;
    static engine::Ref<AudioController> Instance;

    // A volume outside 0..1 is clamped; NaN is refused with ArgumentError. Without a registered
    // instance PlaySound, PlaySpeech and ChangeBackgroundMusic do nothing, StopBackground warns,
    // GetClipLength still answers, and the other operations throw InvalidOperationError. An unset
    // channel is warned about and stays silent.
    static void PlaySound(::SfxSound sfxSound, float volume);
    static void PlaySound(::UISound uiSound, float volume);
    // An answer speaks in the player's voice on MainCharacterSpeakingAudio, any other line in sex's
    // voice (Other: the chosen guide's) on SpeakingAudio; the same clip already sounding goes on.
    // Seconds of the line started, 0 when nothing new plays.
    static float PlaySpeech(TextWithSpeech* speech, float volume, Sex sex);
    // Seconds of the line's own clip (TextWithSpeech::GetAudioClip), 0 without one or a sound device.
    static float GetClipLength(TextWithSpeech* speech);
    static void StopMainSpeech();
    static void StopSpeakingSpeech();
    static bool SpeechPlaying();
    static void ChangeBackgroundMusic(::BackgroundMusic newMusic);
    static void StopBackground();
    static void PlayWalkingSound();
    static void StopWalkingSound();
    static void PlayRandomChicken();
    static void PlayChickenCollison();
    static void PlayChickenFeatherFall();
    static engine::AudioSource* GetVideoAudioChannel();

    // While paused, music plays at this share of its level.
    static constexpr float DUCKED_MUSIC = 0.3f;
    // The player's levels, 0..1 (clamped; NaN throws ArgumentError): music on BackgroundAudio,
    // speech on both speech channels. Process-wide: put on the registered instance's channels at
    // once and on every instance that registers later; the channels' authored volumes stay their
    // balance.
    static void SetPlayerVolumes(float music, float speech);
    static float MusicVolume() { return musicVolume_; }
    static float SpeechVolume() { return speechVolume_; }
    // A paused game holds both speech channels and the walking loop where they are and ducks the
    // music to DUCKED_MUSIC; effects, interface sounds and a video's sound go on. Process-wide like
    // the levels.
    static void SetPaused(bool paused);
    static bool Paused() { return paused_; }
    // Back to full levels and not paused (for tests and a fresh process).
    static void ResetPlayerMix();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;

private:
    // Puts the levels and the pause on this instance's channels.
    void ApplyPlayerMix();
    static float musicVolume_;
    static float speechVolume_;
    static bool paused_;

    // The channel, or nullptr with a warning naming the unset field.
    engine::AudioSource* Channel(const engine::Ref<engine::AudioSource>& channel, const char* field) const;
    // One clip picked uniformly from clips, once on SfxAudio at full volume; cutOthers first stops the channel.
    void PlayChicken(const std::vector<engine::AudioClip*>& clips, const char* field, bool cutOthers);
};
