#pragma once
// The sound device and the global mix: master volume and mute, applied to every source. One per
// process; made by the program (and by tests) before sources play. When no audio device opens the
// game runs silent with one warning: sources still keep their play state on the real-time clock,
// so headless and windowed runs agree.
//
// While no mixer channel and no music plays the sound device is paused, so an idle game mixes no
// silence: every sound starts through Play, which resumes it, and the mixer's report of a channel
// that ended (played out, halted or freed) pauses it again.
#include <filesystem>
#include <map>
#include <memory>

struct Mix_Chunk;

namespace engine {

class AudioClip;

class AudioSystem {
public:
    // Opens the default device (SDL's dummy driver under SDL_AUDIODRIVER=dummy).
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* CurrentOrNull();

    bool HasDevice() const { return open_; }
    bool Muted() const { return muted_; }
    void SetMuted(bool muted);
    // 0..1, multiplies every source's volume.
    float MasterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);
    // What a source of this volume plays at now (0 when muted).
    float EffectiveVolume(float sourceVolume) const;

    // The clip's samples, loaded on first use through Decode and kept; nullptr with one warning
    // naming the file and why when it cannot be decoded, or when there is no device to decode for.
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    // Decodes a sound file for the open device (the caller frees the chunk with Mix_FreeChunk).
    // Throws InvalidOperationError with what is wrong, for a content author, without the file's
    // name: no device, an empty or missing file, one SDL_mixer cannot decode, or one with no sound.
    Mix_Chunk* Decode(const std::filesystem::path& file) const;
    // The clip's length in seconds (0 when it cannot be read).
    double LengthOf(const AudioClip& clip);

    // Resumes the device and plays the chunk on a free mixer channel, loops extra times (-1 for
    // ever); the channel, or -1 when there is no device or no free channel.
    int Play(Mix_Chunk* chunk, int loops);
    // Whether the device is paused because nothing plays; false without a device.
    bool DevicePaused() const;

private:
    // Pauses the device when no channel other than the one given and no music plays. Called with
    // the device locked, also from the mixer's thread.
    void PauseWhenIdle(int endingChannel) const;
    static void OnChannelFinished(int channel);

    bool open_ = false;
    unsigned device_ = 0;  // the SDL device the mixer opened; 0 when it cannot be told

    bool muted_ = false;
    float masterVolume_ = 1;
    int frequency_ = 0;
    int channels_ = 0;
    unsigned short format_ = 0;
    std::map<const AudioClip*, Mix_Chunk*> chunks_;
    std::map<const AudioClip*, double> lengths_;
};

}  // namespace engine
