#pragma once
// Plays audio clips: one main clip (Play / Stop, optionally looping) and any number of one-shots
// layered over it. The play state is kept on the engine's real-time clock from each clip's length,
// so IsPlaying answers the same with or without a sound device. Volume is 0..1 and goes through the
// audio system's master volume and mute every frame.
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class AudioClip;

class AudioSource : public Behaviour {
public:
    AudioClip* Clip() const { return _clip; }
    // Setting another clip (or none) stops the one playing.
    void SetClip(AudioClip* clip);
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    // Starts the clip from the beginning; without a clip nothing plays.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Plays a clip once over whatever plays, at volume * volumeScale.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1);
    // Whether the clip or a one-shot is still sounding.
    bool IsPlaying() const;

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
    void ApplyVolume(const Voice& voice) const;

    AudioClip* _clip = nullptr;
    float _volume = 1;
    bool _loop = false;

    bool playing_ = false;
    Voice main_;
    std::vector<Voice> oneShots_;
};

}  // namespace engine
