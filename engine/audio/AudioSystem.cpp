#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/data/MediaAsset.h"

namespace engine {
namespace {
AudioSystem* current = nullptr;
constexpr int CHANNELS = 32;
}  // namespace

AudioSystem::AudioSystem() {
    if (current) throw InvalidOperationError("an audio system exists already; only one can run at a time");
    current = this;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio device: the game runs silent (SDL: ") + SDL_GetError() + ")");
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("No audio device: the game runs silent (SDL: ") + Mix_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(CHANNELS);
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    open_ = true;
}

AudioSystem::~AudioSystem() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [clip, chunk] : chunks_) {
            if (chunk) Mix_FreeChunk(chunk);
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    current = nullptr;
}

AudioSystem* AudioSystem::CurrentOrNull() { return current; }

void AudioSystem::SetMuted(bool muted) { muted_ = muted; }

void AudioSystem::SetMasterVolume(float volume) {
    if (!std::isfinite(volume)) throw ArgumentError("the master volume must be a number from 0 to 1");
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

float AudioSystem::EffectiveVolume(float sourceVolume) const {
    return muted_ ? 0.0f : std::clamp(sourceVolume, 0.0f, 1.0f) * masterVolume_;
}

Mix_Chunk* AudioSystem::ChunkFor(const AudioClip& clip) {
    auto found = chunks_.find(&clip);
    if (found != chunks_.end()) return found->second;
    Mix_Chunk* chunk = nullptr;
    if (open_) {
        chunk = Mix_LoadWAV(clip.FullPath().c_str());
        if (!chunk) Log::Warning("Cannot play the sound " + clip.Name() + " (" + clip.FullPath().string() + "): " + Mix_GetError());
    }
    chunks_[&clip] = chunk;
    int bytesPerSample = (SDL_AUDIO_BITSIZE(format_) / 8) * std::max(1, channels_);
    lengths_[&clip] = chunk && frequency_ > 0 && bytesPerSample > 0
                          ? static_cast<double>(chunk->alen) / bytesPerSample / frequency_
                          : 0.0;
    return chunk;
}

double AudioSystem::LengthOf(const AudioClip& clip) {
    ChunkFor(clip);
    return lengths_[&clip];
}

}  // namespace engine
