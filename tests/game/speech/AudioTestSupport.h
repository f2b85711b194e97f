#pragma once
// Real clips for the audio service's tests: short WAV tones written into the runner's app data
// folder, and a look at the SDL_mixer channels to see which clips sound and how loud.
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/data/MediaAsset.h"
#include "tests/engine/audio/WavFile.h"

namespace audiotest {

// A mono 16-bit PCM WAV tone of the given length.
inline void WriteTone(const std::filesystem::path& file, double seconds, double hertz) {
    testsupport::WriteToneWav(file, seconds, hertz);
}

// Owns the clips of a test; each is a real file of its own length.
class ClipMaker {
public:
    explicit ClipMaker(std::filesystem::path folder) : folder_(std::move(folder)) {}

    engine::AudioClip& Make(const std::string& name, double seconds) {
        auto clip = std::make_unique<engine::AudioClip>();
        const std::filesystem::path file = folder_ / (name + ".wav");
        WriteTone(file, seconds, 220 + 40 * static_cast<double>(clips_.size()));
        clip->SetIdentity("audio/" + name + ".wav", "AudioClip");
        clip->SetFullPath(file);
        clips_.push_back(std::move(clip));
        return *clips_.back();
    }

private:
    std::filesystem::path folder_;
    std::vector<std::unique_ptr<engine::AudioClip>> clips_;
};

// The mixer volumes (0..MIX_MAX_VOLUME) of the channels sounding the clip right now: one entry per
// voice, so layered one-shots show as several.
inline std::vector<int> Voices(engine::AudioSystem& audio, engine::AudioClip& clip) {
    std::vector<int> volumes;
    Mix_Chunk* chunk = audio.ChunkFor(clip);
    if (!chunk) return volumes;
    const int channels = Mix_AllocateChannels(-1);
    for (int channel = 0; channel < channels; ++channel) {
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) volumes.push_back(Mix_Volume(channel, -1));
    }
    return volumes;
}

}  // namespace audiotest
