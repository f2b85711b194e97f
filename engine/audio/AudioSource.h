#pragma once
// Plays audio clips: one main clip (Play / Stop, optionally looping) or decoded samples (a video's
// sound), and any number of one-shots layered over it. The play state is kept on the engine's
// real-time clock from each clip's length, so IsPlaying answers the same with or without a sound
// device. Volume is 0..1 and goes through the audio system's master volume and mute every frame.
// Disabling the source stops everything it plays. A paused source holds what it plays where it is
// (its clock stands still) until UnPause; sounds started while it is paused wait with it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

struct Mix_Chunk;

namespace engine {

class AudioClip;

class AudioSource : public Behaviour {
public:
    ~AudioSource() override;

    AudioClip* Clip() const { return _clip; }
    // Setting another clip (or none) stops the one playing.
    void SetClip(AudioClip* clip);
    float Volume() const { return _volume; }
    // Clamped to 0..1; a value that is not finite throws ArgumentError.
    void SetVolume(float volume);
    // The player's level for this kind of sound, 0..1 (clamped; not finite throws ArgumentError).
    // It multiplies Volume and is not authored: the authored Volume stays the sound's own balance.
    float MixVolume() const { return mixVolume_; }
    void SetMixVolume(float volume);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    // Starts the clip from the beginning; without a clip nothing plays.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Plays a clip once over whatever plays, at volume * volumeScale (clamped to 0..1); null plays nothing.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1);
    // Whether the clip or a one-shot is still sounding; true while paused with something left to play.
    bool IsPlaying() const;
    // Holds every voice of the source; a second Pause does nothing.
    void Pause();
    // Goes on from where Pause held; nothing when not paused.
    void UnPause();
    bool IsPaused() const { return paused_; }

    // Plays decoded sound once as the main voice, in place of the clip (a video's sound track):
    // interleaved samples in the sound device's format (Mix_QuerySpec), lasting seconds on the
    // real-time clock. The source shares the buffer until the voice ends; Stop, Play, SetClip and
    // disabling end it early. Without a sound device only the play state is kept. Throws
    // ArgumentError for a null buffer or a negative or non-finite length.
    void PlaySamples(std::shared_ptr<const std::vector<std::uint8_t>> samples, double seconds);
    // The buffer the main voice is playing, or null when it is not playing samples.
    const std::vector<std::uint8_t>* PlayingSamples() const;

    void Fields(FieldVisitor& visitor) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct Voice {
        int channel = -1;     // the mixer channel, -1 when there is no device
        double endsAt = 0;    // real time; ignored while looping
        bool loops = false;
        float scale = 1;
    };
    Voice Start(AudioClip& clip, bool loop, float scale);
    void Halt(Voice& voice);
    // Ends the main voice and lets go of its samples.
    void HaltMain();
    void ApplyVolume(const Voice& voice) const;

    // The clock the voices' ends are measured on: real time, standing still while paused.
    double Now() const;

    AudioClip* _clip = nullptr;
    float _volume = 1;
    bool _loop = false;
    float mixVolume_ = 1;
    bool paused_ = false;
    double pausedAt_ = 0;

    bool playing_ = false;
    Voice main_;
    std::shared_ptr<const std::vector<std::uint8_t>> samples_;  // while the main voice plays them
    Mix_Chunk* samplesChunk_ = nullptr;                          // the mixer's view of samples_
    std::vector<Voice> oneShots_;
};

}  // namespace engine
