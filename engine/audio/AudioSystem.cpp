/*
 * Opens the sound device through SDL_mixer, decodes clips into cached chunks and starts them on
 * mixer channels. The constructor finds out which SDL device the mixer opened, because pausing
 * needs its id. From then on Play resumes that device, and the channel-finished callback pauses it
 * again once nothing sounds. Both do so under the device lock. When no device opens, the object
 * still exists and answers volumes, while chunks are null and lengths 0.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/data/MediaAsset.h"

namespace engine {
namespace {
AudioSystem* current = nullptr;
constexpr int CHANNELS = 32;
// SDL 2 numbers open audio devices from 1 and keeps at most 16.
constexpr SDL_AudioDeviceID LAST_DEVICE_ID = 16;

// Ids that are not open report SDL_AUDIO_STOPPED, so this lists every open device, including
// paused ones.
std::vector<SDL_AudioDeviceID> RunningDevices() {
    std::vector<SDL_AudioDeviceID> running;
    for (SDL_AudioDeviceID id = 1; id <= LAST_DEVICE_ID; ++id) {
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) running.push_back(id);
    }
    return running;
}
}  // namespace

AudioSystem::AudioSystem() {
    if (current) throw InvalidOperationError("an audio system exists already; only one can run at a time");
    // Set before the device is tried, so a silent system counts as the current one too.
    current = this;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio device: the game runs silent (SDL: ") + SDL_GetError() + ")");
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    // Taken before the mixer opens its device, so that comparing with a second listing leaves just
    // the new one.
    const std::vector<SDL_AudioDeviceID> before = RunningDevices();
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("No audio device: the game runs silent (SDL: ") + Mix_GetError() + ")");
        // The destructor skips its teardown while open_ is false, so the subsystem is released
        // here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(CHANNELS);
    // The device may not run at the requested settings; clip lengths are computed from what it
    // really uses.
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    open_ = true;
    // SDL_mixer does not say which device it opened: it is the one that started running.
    std::vector<SDL_AudioDeviceID> opened = RunningDevices();
    std::erase_if(opened, [&](SDL_AudioDeviceID id) { return std::find(before.begin(), before.end(), id) != before.end(); });
    if (opened.size() != 1) {
        Log::Warning("The sound device SDL_mixer opened is not the one new device SDL lists; it keeps running while "
                     "nothing plays");
        return;
    }
    device_ = opened.front();
    Mix_ChannelFinished(&AudioSystem::OnChannelFinished);
    SDL_LockAudioDevice(device_);
    // No channel has the number -1, so none is left out of the check; the device starts out
    // paused.
    PauseWhenIdle(-1);
    SDL_UnlockAudioDevice(device_);
}

AudioSystem::~AudioSystem() {
    if (open_) {
        // Unhooked first, so that halting the channels does not call back into a system being torn
        // down.
        Mix_ChannelFinished(nullptr);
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

// Only stored; it takes effect the next time EffectiveVolume is asked.
void AudioSystem::SetMuted(bool muted) { muted_ = muted; }

void AudioSystem::SetMasterVolume(float volume) {
    if (!std::isfinite(volume)) throw ArgumentError("the master volume must be a number from 0 to 1");
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

// A source at 0.5 under a master volume of 0.5 gives 0.25.
float AudioSystem::EffectiveVolume(float sourceVolume) const {
    return muted_ ? 0.0f : std::clamp(sourceVolume, 0.0f, 1.0f) * masterVolume_;
}

// Fills chunks_ and lengths_ together, once per clip object; the key is the clip's address, not
// its file.
Mix_Chunk* AudioSystem::ChunkFor(const AudioClip& clip) {
    auto found = chunks_.find(&clip);
    if (found != chunks_.end()) return found->second;
    Mix_Chunk* chunk = nullptr;
    if (open_) {
        try {
            chunk = Decode(clip.FullPath());
        } catch (const Error& error) {
            Log::Warning("Cannot play the sound " + clip.Name() + " (" + clip.FullPath().string() + "): " + error.what());
        }
    }
    // A null is stored as well, so a clip that failed is neither decoded nor warned about again.
    chunks_[&clip] = chunk;
    // Bytes for one moment of sound across all channels: 16-bit stereo gives 16 / 8 * 2 = 4, so
    // 176400 bytes at 44100 Hz last 176400 / 4 / 44100 = 1 second.
    int bytesPerSample = (SDL_AUDIO_BITSIZE(format_) / 8) * std::max(1, channels_);
    lengths_[&clip] = chunk && frequency_ > 0 && bytesPerSample > 0
                          ? static_cast<double>(chunk->alen) / bytesPerSample / frequency_
                          : 0.0;
    return chunk;
}

Mix_Chunk* AudioSystem::Decode(const std::filesystem::path& file) const {
    if (!open_) throw InvalidOperationError("cannot be decoded: no sound device is open");
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) throw InvalidOperationError("is missing or not a file");
    // When the size cannot be read, file_size returns the largest value rather than 0, and the
    // loader below reports the failure.
    if (std::filesystem::file_size(file, error) == 0) {
        throw InvalidOperationError("is empty; it should be an OGG Vorbis or WAV sound");
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        throw InvalidOperationError(std::string("cannot be decoded as a sound (SDL_mixer: ") + Mix_GetError() +
                                    "); export it as OGG Vorbis or WAV");
    }
    if (chunk->alen == 0) {
        // Nothing else owns the chunk yet, so it is freed before the throw.
        Mix_FreeChunk(chunk);
        throw InvalidOperationError("holds no sound (it decodes to no samples); export it again");
    }
    return chunk;
}

double AudioSystem::LengthOf(const AudioClip& clip) {
    // Called for its side effect: it makes sure lengths_ has an entry for the clip.
    ChunkFor(clip);
    return lengths_[&clip];
}

int AudioSystem::Play(Mix_Chunk* chunk, int loops) {
    if (!open_ || !chunk) return -1;
    // With no known device id the device is never paused, so there is nothing to lock or resume.
    if (!device_) return Mix_PlayChannel(-1, chunk, loops);
    // Under the device's lock (the mixer's too), so that a channel ending on the mixer's thread
    // cannot pause the device between the resume and the start.
    SDL_LockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
    const int channel = Mix_PlayChannel(-1, chunk, loops);
    PauseWhenIdle(-1);  // nothing started: no free channel, or an empty chunk
    SDL_UnlockAudioDevice(device_);
    return channel;
}

bool AudioSystem::DevicePaused() const { return device_ && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PAUSED; }

void AudioSystem::PauseWhenIdle(int endingChannel) const {
    // Music does not play on a numbered channel, so the loop below would miss it.
    if (!device_ || Mix_PlayingMusic()) return;
    for (int channel = 0; channel < CHANNELS; ++channel) {
        // A halted channel reports its end while it still counts as playing.
        if (channel != endingChannel && Mix_Playing(channel)) return;
    }
    SDL_PauseAudioDevice(device_, 1);
}

// A static function because SDL_mixer takes a plain function pointer; it reaches the system
// through current.
void AudioSystem::OnChannelFinished(int channel) {
    if (current) current->PauseWhenIdle(channel);
}

}  // namespace engine
