/*
 * Plays the game's sounds on the channels of one surviving AudioController. Static calls reach it
 * through Instance, take a clip from the authored tables or lists or from the text itself, and
 * start it on the channel for that kind of sound. The player's levels and the pause flag are
 * static, so they exist without an instance; ApplyPlayerMix lays them over the channels whenever
 * they change and when an instance wakes and starts.
 */
#include "game/speech/AudioController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/math/Random.h"
#include "game/character/MainCharacterController.h"
#include "game/speech/Localization.h"
#include "game/speech/TextWithSpeech.h"

engine::Ref<AudioController> AudioController::Instance;
float AudioController::musicVolume_ = 1;
float AudioController::speechVolume_ = 1;
bool AudioController::paused_ = false;

namespace {

const char* const NO_INSTANCE = "No Instance found for AudioController";

float ClampVolume(float volume) {
    // Checked before the clamp because comparisons with NaN are false, so std::clamp would hand it
    // back unchanged.
    if (std::isnan(volume)) throw engine::ArgumentError("a volume must be a number from 0 to 1, not NaN");
    return std::clamp(volume, 0.0f, 1.0f);
}

float LengthOf(const engine::AudioClip* clip) {
    engine::AudioSystem* audio = engine::AudioSystem::CurrentOrNull();
    return clip && audio ? static_cast<float>(audio->LengthOf(*clip)) : 0.0f;
}

// The clip of the first pair with the name; false when no pair has it.
template <class Pair, class Name>
bool FindClip(const std::vector<Pair>& table, Name Pair::*key, Name name, engine::AudioClip*& clip) {
    // The result tells whether the name is listed, not whether it has a clip: a pair with a null
    // Sound returns true and a null clip. If a name is listed twice, the earlier pair wins.
    for (const Pair& pair : table) {
        if (pair.*key == name) {
            clip = pair.Sound;
            return true;
        }
    }
    return false;
}

// The operations that have no meaning without the service fail loudly instead of going silent.
AudioController& Required(const char* operation) {
    AudioController* controller = AudioController::Instance.Get();
    if (!controller) {
        throw engine::InvalidOperationError(std::string(NO_INSTANCE) + ": " + operation +
                                            " needs an AudioController in a scene loaded before it");
    }
    return *controller;
}

}  // namespace

void AudioController::SfxSoundRef::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("SfxSound", SfxSound);
    visitor.Field("Sound", Sound);
}

void AudioController::UISoundRef::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("UISound", UISound);
    visitor.Field("Sound", Sound);
}

void AudioController::BackgroundRef::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("BackgroundMusic", BackgroundMusic);
    visitor.Field("Sound", Sound);
}

engine::AudioSource* AudioController::Channel(const engine::Ref<engine::AudioSource>& channel, const char* field) const {
    engine::AudioSource* source = channel.Get();
    if (!source) {
        engine::Log::Warning("AudioController on '" + Path() + "': " + field +
                             " is not set; point it at an object with an AudioSource");
    }
    return source;
}

void AudioController::Awake() {
    // A second controller, such as one in a newly loaded scene, gives way to the first. Its whole
    // object goes, with anything else on it, and the return keeps it from being registered or
    // kept.
    if (Instance && Instance.Get() != this) {
        engine::Destroy(Owner());
        return;
    }
    Instance = this;
    Owner().GetWorld().KeepAcrossSceneLoads(Owner());
    ApplyPlayerMix();
}

void AudioController::ApplyPlayerMix() {
    // Unset channels are warned about where they are played, not here.
    if (engine::AudioSource* music = BackgroundAudio.Get()) {
        // The mix volume is separate from the channel's own volume. With music at 0.5, a pause
        // gives 0.5 * 0.3 = 0.15, and lifting it gives 0.5 again.
        music->SetMixVolume(musicVolume_ * (paused_ ? DUCKED_MUSIC : 1.0f));
    }
    for (engine::AudioSource* speech : {SpeakingAudio.Get(), MainCharacterSpeakingAudio.Get()}) {
        if (speech) speech->SetMixVolume(speechVolume_);
    }
    // This runs on every mix change, not just when the pause flips. Holding these channels
    // therefore belongs to paused_: a Pause made elsewhere would be lifted by the next volume
    // change.
    for (engine::AudioSource* held : {SpeakingAudio.Get(), MainCharacterSpeakingAudio.Get(), WalkingAudio.Get()}) {
        if (!held) continue;
        paused_ ? held->Pause() : held->UnPause();
    }
}

void AudioController::SetPlayerVolumes(float music, float speech) {
    musicVolume_ = ClampVolume(music);
    speechVolume_ = ClampVolume(speech);
    // Without an instance the values simply wait in the statics until one wakes.
    if (AudioController* self = Instance.Get()) self->ApplyPlayerMix();
}

void AudioController::SetPaused(bool paused) {
    paused_ = paused;
    if (AudioController* self = Instance.Get()) self->ApplyPlayerMix();
}

void AudioController::ResetPlayerMix() {
    musicVolume_ = 1;
    speechVolume_ = 1;
    paused_ = false;
    if (AudioController* self = Instance.Get()) self->ApplyPlayerMix();
}

void AudioController::Start() {
    // Keeps a duplicate that Awake has given up from touching anything.
    if (Instance.Get() != this) return;
    ApplyPlayerMix();  // channels set between Awake and Start are covered too
    engine::AudioClip* walking = nullptr;
    // The walking clip is set once here, so PlayWalkingSound and StopWalkingSound need only start
    // and stop the channel. If Walking is not listed, the channel keeps the clip it was authored
    // with.
    if (!FindClip(SfxSoundRefs, &SfxSoundRef::SfxSound, ::SfxSound::Walking, walking)) return;
    if (engine::AudioSource* channel = Channel(WalkingAudio, "WalkingAudio")) channel->SetClip(walking);
}

void AudioController::PlaySound(::SfxSound sfxSound, float volume) {
    // Clamped before the instance is looked up, so NaN throws even when there is nothing to play
    // on.
    volume = ClampVolume(volume);
    AudioController* self = Instance.Get();
    if (!self) return;
    engine::AudioClip* clip = nullptr;
    // A name that is not listed and one listed without a clip both end in silence, with no
    // warning.
    if (!FindClip(self->SfxSoundRefs, &SfxSoundRef::SfxSound, sfxSound, clip) || !clip) return;
    if (engine::AudioSource* channel = self->Channel(self->SfxAudio, "SfxAudio")) channel->PlayOneShot(clip, volume);
}

void AudioController::PlaySound(::UISound uiSound, float volume) {
    volume = ClampVolume(volume);
    AudioController* self = Instance.Get();
    if (!self) return;
    engine::AudioClip* clip = nullptr;
    if (!FindClip(self->UISoundRefs, &UISoundRef::UISound, uiSound, clip) || !clip) return;
    // Interface sounds have their own channel, so the Stop in PlayChicken does not cut off a
    // click.
    if (engine::AudioSource* channel = self->Channel(self->UIAudio, "UIAudio")) channel->PlayOneShot(clip, volume);
}

float AudioController::PlaySpeech(TextWithSpeech* speech, float volume, Sex sex) {
    volume = ClampVolume(volume);
    AudioController* self = Instance.Get();
    if (!self || !speech) return 0;
    engine::AudioClip* defaultClip = speech->GetAudioClip();
    // The line's own clip is the gate: without one nothing starts and the channel is left alone,
    // before any clip for a language and voice is looked for.
    if (!defaultClip) return 0;

    const bool answer = speech->IsAnswer;
    engine::AudioSource* channel = answer ? self->Channel(self->MainCharacterSpeakingAudio, "MainCharacterSpeakingAudio")
                                          : self->Channel(self->SpeakingAudio, "SpeakingAudio");
    if (!channel) return 0;
    // The line already sounding in its own voice goes on; one spoken in another voice starts over.
    if (channel->IsPlaying() && channel->Clip() == defaultClip) return 0;

    engine::AudioClip* clip = nullptr;
    if (answer) {
        // For an answer the sex argument is ignored.
        clip = speech->GetAudioClip(Localization::VoiceOverLanguage, MainCharacterController::Gender);
    } else if (sex == Sex::Other) {
        clip = defaultClip;
    } else {
        clip = speech->GetAudioClip(Localization::VoiceOverLanguage, sex);
    }
    // Without a clip for that voice the channel is left empty, which ends what it played.
    channel->SetClip(clip);
    // Replaces the channel's own volume for this line; the player's speech level survives because
    // it sits in the mix volume.
    channel->SetVolume(volume);
    channel->Play();
    return LengthOf(clip);
}

// Measures the line's own clip, which can differ from the clip PlaySpeech picks, so the two
// lengths need not agree.
float AudioController::GetClipLength(TextWithSpeech* speech) { return speech ? LengthOf(speech->GetAudioClip()) : 0.0f; }

void AudioController::StopMainSpeech() {
    AudioController& self = Required("StopMainSpeech");
    if (engine::AudioSource* channel = self.Channel(self.MainCharacterSpeakingAudio, "MainCharacterSpeakingAudio")) {
        channel->Stop();
    }
}

void AudioController::StopSpeakingSpeech() {
    AudioController& self = Required("StopSpeakingSpeech");
    if (engine::AudioSource* channel = self.Channel(self.SpeakingAudio, "SpeakingAudio")) channel->Stop();
}

// Looks at SpeakingAudio alone: an answer sounding on MainCharacterSpeakingAudio does not count.
bool AudioController::SpeechPlaying() {
    AudioController& self = Required("SpeechPlaying");
    engine::AudioSource* channel = self.Channel(self.SpeakingAudio, "SpeakingAudio");
    return channel && channel->IsPlaying();
}

void AudioController::ChangeBackgroundMusic(::BackgroundMusic newMusic) {
    AudioController* self = Instance.Get();
    if (!self) return;
    engine::AudioClip* clip = nullptr;
    // A name missing from the table leaves the current music playing.
    if (!FindClip(self->BackgroundMusicRefs, &BackgroundRef::BackgroundMusic, newMusic, clip)) return;
    engine::AudioSource* channel = self->Channel(self->BackgroundAudio, "BackgroundAudio");
    // Compares clips, not names, so asking for the track already set, even under another name,
    // does not restart it.
    if (!channel || channel->Clip() == clip) return;
    channel->Stop();
    channel->SetClip(clip);
    channel->Play();
}

void AudioController::StopBackground() {
    AudioController* self = Instance.Get();
    if (!self) {
        engine::Log::Warning(NO_INSTANCE);
        return;
    }
    // Clearing the clip, rather than just stopping, lets ChangeBackgroundMusic start the same
    // track again later, since its comparison then finds a different clip.
    if (engine::AudioSource* channel = self->Channel(self->BackgroundAudio, "BackgroundAudio")) channel->SetClip(nullptr);
}

void AudioController::PlayWalkingSound() {
    AudioController& self = Required("PlayWalkingSound");
    if (engine::AudioSource* channel = self.Channel(self.WalkingAudio, "WalkingAudio")) channel->Play();
}

void AudioController::StopWalkingSound() {
    AudioController& self = Required("StopWalkingSound");
    if (engine::AudioSource* channel = self.Channel(self.WalkingAudio, "WalkingAudio")) channel->Stop();
}

void AudioController::PlayChicken(const std::vector<engine::AudioClip*>& clips, const char* field, bool cutOthers) {
    engine::AudioSource* channel = Channel(SfxAudio, "SfxAudio");
    if (!channel) return;
    // Cuts whatever sounds on SfxAudio, including effects from PlaySound, and does so even if the
    // list turns out to be empty.
    if (cutOthers) channel->Stop();
    if (clips.empty()) {
        engine::Log::Warning("AudioController on '" + Path() + "': " + field + " is empty; add at least one clip");
        return;
    }
    // The index relies on Range leaving out its upper bound: three clips give 0, 1 or 2. The empty
    // check above has to come first, as no index is valid then.
    channel->PlayOneShot(clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))], 1);
}

void AudioController::PlayRandomChicken() {
    AudioController& self = Required("PlayRandomChicken");
    // Greetings play over what the channel is already sounding, unlike the two calls below, which
    // cut it off.
    self.PlayChicken(self.ChickenHellos, "ChickenHellos", false);
}

void AudioController::PlayChickenCollison() {
    AudioController& self = Required("PlayChickenCollison");
    self.PlayChicken(self.ChickenBocks, "ChickenBocks", true);
}

void AudioController::PlayChickenFeatherFall() {
    AudioController& self = Required("PlayChickenFeatherFall");
    self.PlayChicken(self.ChickenFeatherCluck, "ChickenFeatherCluck", true);
}

// Hands out the channel itself, or null after a warning when the field is unset, so callers must
// check.
engine::AudioSource* AudioController::GetVideoAudioChannel() {
    AudioController& self = Required("GetVideoAudioChannel");
    return self.Channel(self.VideoAudio, "VideoAudio");
}

// The statics are left out because they belong to the process, not to one instance.
void AudioController::Fields(engine::FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    visitor.Field("BackgroundAudio", BackgroundAudio);
    visitor.Field("SpeakingAudio", SpeakingAudio);
    visitor.Field("MainCharacterSpeakingAudio", MainCharacterSpeakingAudio);
    visitor.Field("SfxAudio", SfxAudio);
    visitor.Field("UIAudio", UIAudio);
    visitor.Field("VideoAudio", VideoAudio);
    visitor.Field("WalkingAudio", WalkingAudio);
    visitor.Field("SfxSoundRefs", SfxSoundRefs);
    visitor.Field("UISoundRefs", UISoundRefs);
    visitor.Field("BackgroundMusicRefs", BackgroundMusicRefs);
    visitor.Field("ChickenHellos", ChickenHellos);
    visitor.Field("ChickenBocks", ChickenBocks);
    visitor.Field("ChickenFeatherCluck", ChickenFeatherCluck);
}
