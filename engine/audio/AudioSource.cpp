#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Errors.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/MediaAsset.h"

namespace engine {

void AudioSource::SetClip(AudioClip* clip) {
    if (clip == _clip) return;
    if (playing_) {
        Halt(main_);
        playing_ = false;
    }
    _clip = clip;
}

void AudioSource::SetVolume(float volume) {
    if (!std::isfinite(volume)) throw ArgumentError("a volume must be a number from 0 to 1");
    _volume = std::clamp(volume, 0.0f, 1.0f);
}

AudioSource::Voice AudioSource::Start(AudioClip& clip, bool loop, float scale) {
    Voice voice;
    voice.loops = loop;
    voice.scale = scale;
    AudioSystem* audio = AudioSystem::CurrentOrNull();
    double length = 0;
    if (audio) {
        length = audio->LengthOf(clip);
        if (Mix_Chunk* chunk = audio->ChunkFor(clip)) voice.channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    voice.endsAt = Time::UnscaledTime() + length;
    if (length <= 0) voice.loops = false;  // nothing to repeat
    ApplyVolume(voice);
    return voice;
}

void AudioSource::Halt(Voice& voice) {
    if (voice.channel >= 0 && AudioSystem::CurrentOrNull() && AudioSystem::CurrentOrNull()->HasDevice()) {
        Mix_HaltChannel(voice.channel);
    }
    voice = Voice{};
}

void AudioSource::ApplyVolume(const Voice& voice) const {
    AudioSystem* audio = AudioSystem::CurrentOrNull();
    if (voice.channel < 0 || !audio || !audio->HasDevice()) return;
    Mix_Volume(voice.channel, static_cast<int>(std::lround(audio->EffectiveVolume(_volume * voice.scale) * MIX_MAX_VOLUME)));
}

void AudioSource::Play() {
    if (playing_) Halt(main_);
    playing_ = false;
    if (!_clip) return;
    main_ = Start(*_clip, _loop, 1);
    playing_ = true;
}

void AudioSource::Stop() {
    if (playing_) Halt(main_);
    playing_ = false;
    for (Voice& voice : oneShots_) Halt(voice);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) return;
    oneShots_.push_back(Start(*clip, false, std::clamp(volumeScale, 0.0f, 1.0f)));
}

bool AudioSource::IsPlaying() const {
    const double now = Time::UnscaledTime();
    if (playing_ && (main_.loops || now < main_.endsAt)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [now](const Voice& voice) { return now < voice.endsAt; });
}

void AudioSource::Update() {
    const double now = Time::UnscaledTime();
    if (playing_ && !main_.loops && now >= main_.endsAt) playing_ = false;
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
