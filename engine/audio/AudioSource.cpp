/*
 * Plays one main sound, either a clip or a raw sample buffer, and any number of one-shots on
 * SDL_mixer channels. Each voice carries an end time on the unscaled clock, and whether something
 * is playing is judged from those times, not by asking the mixer. Pausing freezes that clock for
 * this source and resuming shifts the end times. Update has to run regularly to drop finished
 * voices and pass volume changes on.
 */
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Errors.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/MediaAsset.h"

namespace engine {

// A raw-sample chunk points into the buffer held by samples_, so it has to be freed before the
// members are destroyed.
AudioSource::~AudioSource() { HaltMain(); }

void AudioSource::SetClip(AudioClip* clip) {
    if (clip == _clip) return;
    HaltMain();
    _clip = clip;
}

void AudioSource::SetVolume(float volume) {
    // Checked before clamping because clamp lets NaN through: its comparisons with NaN are false.
    if (!std::isfinite(volume)) throw ArgumentError("a volume must be a number from 0 to 1");
    // Channels take this up at the next Update, whereas SetMixVolume applies its value at once.
    _volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetMixVolume(float volume) {
    if (!std::isfinite(volume)) throw ArgumentError("a mix volume must be a number from 0 to 1");
    mixVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (playing_) ApplyVolume(main_);
    for (const Voice& voice : oneShots_) ApplyVolume(voice);
}

// While paused the time stands still at the moment of the pause, so no voice reaches its end.
double AudioSource::Now() const { return paused_ ? pausedAt_ : Time::UnscaledTime(); }

AudioSource::Voice AudioSource::Start(AudioClip& clip, bool loop, float scale) {
    Voice voice;
    voice.loops = loop;
    voice.scale = scale;
    AudioSystem* audio = AudioSystem::CurrentOrNull();
    double length = 0;
    if (audio) {
        length = audio->LengthOf(clip);
        // For SDL_mixer, -1 repeats without end and 0 plays the sound once.
        if (Mix_Chunk* chunk = audio->ChunkFor(clip)) voice.channel = audio->Play(chunk, loop ? -1 : 0);
        // A sound started during a pause must wait too; UnPause resumes its channel with the
        // others.
        if (paused_ && voice.channel >= 0) Mix_Pause(voice.channel);
    }
    voice.endsAt = Now() + length;
    // IsPlaying does not look at the end time of a looping voice, so an empty one would otherwise
    // count as playing until halted.
    if (length <= 0) voice.loops = false;  // nothing to repeat
    ApplyVolume(voice);
    return voice;
}

void AudioSource::Halt(Voice& voice) {
    if (voice.channel >= 0 && AudioSystem::CurrentOrNull() && AudioSystem::CurrentOrNull()->HasDevice()) {
        Mix_HaltChannel(voice.channel);
    }
    // Forgets the channel number, so that a later call cannot act on a channel that has gone to
    // another sound.
    voice = Voice{};
}

void AudioSource::ApplyVolume(const Voice& voice) const {
    AudioSystem* audio = AudioSystem::CurrentOrNull();
    if (voice.channel < 0 || !audio || !audio->HasDevice()) return;
    // The factors multiply and are then scaled to the mixer's whole-number range of 0 to 128, so
    // an effective volume of 0.5 becomes 64.
    Mix_Volume(voice.channel, static_cast<int>(std::lround(audio->EffectiveVolume(_volume * mixVolume_ * voice.scale) * MIX_MAX_VOLUME)));
}

void AudioSource::HaltMain() {
    if (samplesChunk_) {
        // Freeing the chunk stops exactly the channel that still plays it, if any.
        Mix_FreeChunk(samplesChunk_);
        samplesChunk_ = nullptr;
        main_ = Voice{};
    } else if (playing_) {
        Halt(main_);
    }
    // Released only after the chunk that points into the buffer has been freed.
    samples_.reset();
    playing_ = false;
}

void AudioSource::Play() {
    HaltMain();
    if (!_clip) return;
    main_ = Start(*_clip, _loop, 1);
    playing_ = true;
}

void AudioSource::Stop() {
    HaltMain();
    for (Voice& voice : oneShots_) Halt(voice);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) return;
    // Each call adds a voice of its own, so a clip can overlap itself and the main sound.
    oneShots_.push_back(Start(*clip, false, std::clamp(volumeScale, 0.0f, 1.0f)));
}

void AudioSource::PlaySamples(std::shared_ptr<const std::vector<std::uint8_t>> samples, double seconds) {
    if (!samples) throw ArgumentError("PlaySamples needs a buffer of samples, not null");
    if (!std::isfinite(seconds) || seconds < 0) {
        throw ArgumentError("PlaySamples needs a length of 0 seconds or more, not " + std::to_string(seconds));
    }
    HaltMain();
    samples_ = std::move(samples);
    main_ = Voice{};
    AudioSystem* audio = AudioSystem::CurrentOrNull();
    if (audio && audio->HasDevice() && !samples_->empty()) {
        // The mixer only reads the buffer; it stays alive in samples_ while the chunk exists.
        samplesChunk_ = Mix_QuickLoad_RAW(const_cast<std::uint8_t*>(samples_->data()),
                                          static_cast<Uint32>(samples_->size()));
        if (samplesChunk_) main_.channel = audio->Play(samplesChunk_, 0);
        if (paused_ && main_.channel >= 0) Mix_Pause(main_.channel);
    }
    // Set even when no chunk or channel was obtained, so the source still counts as playing for
    // the given seconds.
    main_.endsAt = Now() + seconds;
    playing_ = true;
    ApplyVolume(main_);
}

const std::vector<std::uint8_t>* AudioSource::PlayingSamples() const {
    // The pointer is borrowed: HaltMain lets go of the buffer, so callers should not keep it past
    // the next Play, Stop or Update.
    return playing_ && samples_ && Now() < main_.endsAt ? samples_.get() : nullptr;
}

bool AudioSource::IsPlaying() const {
    const double now = Now();
    if (playing_ && (main_.loops || now < main_.endsAt)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [now](const Voice& voice) { return now < voice.endsAt; });
}

void AudioSource::Pause() {
    if (paused_) return;
    pausedAt_ = Time::UnscaledTime();
    paused_ = true;
    AudioSystem* audio = AudioSystem::CurrentOrNull();
    if (!audio || !audio->HasDevice()) return;
    if (playing_ && main_.channel >= 0) Mix_Pause(main_.channel);
    for (const Voice& voice : oneShots_) {
        if (voice.channel >= 0) Mix_Pause(voice.channel);
    }
}

void AudioSource::UnPause() {
    if (!paused_) return;
    const double held = Time::UnscaledTime() - pausedAt_;
    paused_ = false;
    // A voice due to end at 12, paused at 10 and resumed at 15, now ends at 17 and keeps its 2
    // seconds. One of 3 seconds started during that pause was given 13 and moves to 18, its full
    // length from now.
    main_.endsAt += held;
    for (Voice& voice : oneShots_) voice.endsAt += held;
    AudioSystem* audio = AudioSystem::CurrentOrNull();
    if (!audio || !audio->HasDevice()) return;
    if (playing_ && main_.channel >= 0) Mix_Resume(main_.channel);
    for (const Voice& voice : oneShots_) {
        if (voice.channel >= 0) Mix_Resume(voice.channel);
    }
}

void AudioSource::Update() {
    const double now = Now();
    if (playing_ && !main_.loops && now >= main_.endsAt) {
        // A finished buffer still holds a chunk and memory to release. For a clip, clearing the
        // flag is enough: main_'s old channel number is not used again while playing_ is false.
        if (samples_) {
            HaltMain();
        } else {
            playing_ = false;
        }
    }
    // Finished voices go before the volumes are applied, since their channels may already carry
    // other sounds.
    std::erase_if(oneShots_, [now](const Voice& voice) { return now >= voice.endsAt; });
    if (playing_) ApplyVolume(main_);
    for (const Voice& voice : oneShots_) ApplyVolume(voice);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Fields(FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    visitor.Field("_clip", _clip);
    visitor.Field("_volume", _volume);
    visitor.Field("_loop", _loop);
}

}  // namespace engine
