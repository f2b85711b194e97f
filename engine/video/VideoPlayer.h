#pragma once
// Plays a video clip into a UI image, its sound through an audio source. The play state follows the
// engine's real-time clock (the time scale does not pause a video; Pause does): IsPlaying is true
// from Play until the clip's length in real seconds, not counting paused time, has passed, or for
// ever while looping, until Stop. Each frame
// the picture for the current time is decoded (late pictures are skipped) and the image shows it in
// place of its sprite; once the video stops the image shows its own sprite or colour again.
// A clip that cannot be played logs one error naming the file at Play and plays nothing. Disabling
// the player stops it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

class VideoClip;

class VideoPlayer : public Behaviour {
public:
    ~VideoPlayer() override;

    VideoClip* Clip() const { return _clip; }
    // Setting another clip (or none) stops the one playing.
    void SetClip(VideoClip* clip);
    Image* TargetImage() const { return _targetImage.Get(); }
    // A video playing moves to the new image.
    void SetTargetImage(Image* image);
    AudioSource* GetAudioSource() const { return _audioSource.Get(); }
    // Takes effect at the next Play (or loop).
    void SetAudioSource(AudioSource* source) { _audioSource.Reset(source); }
    // Starts the clip the first time the player is active and enabled.
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool value) { _playOnAwake = value; }
    // Starts again from the beginning, picture and sound, each time the clip ends.
    bool Loop() const { return _loop; }
    void SetLoop(bool value) { _loop = value; }

    // Starts the clip from the beginning (a playing one starts over). Does nothing, with a log
    // line saying why, without a clip, on a player that is not active and enabled, or when the
    // file cannot be played.
    void Play();
    // Stops picture and sound; onFinished is not raised.
    void Stop();
    bool IsPlaying() const;
    // Holds the picture, the clock and the sound where they are (a video that is not playing, or is
    // paused, ignores it); IsPlaying stays true. Play, Stop and disabling end the pause with the video.
    void Pause();
    // Goes on from where Pause held, picture and sound; nothing when not paused.
    void UnPause();
    bool IsPaused() const { return paused_; }
    // The clip's length in seconds; 0 without a clip or when the file cannot be read.
    double Duration() const;
    // Seconds into the clip while playing, 0 otherwise.
    double Time() const;

    // Raised once when the clip ends by itself (never while looping, nor on Stop).
    Event<> onFinished;

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    // What the target image draws while playing.
    const Texture* FrameTexture(Renderer& renderer);
    void ShowOn(Image* image);
    void StartSound();
    // Real seconds since startedAt_ stand still while paused: the clock the play state reads.
    double Clock() const;
    // Ends picture and sound; the image goes back to its own look.
    void EndPlayback();

    VideoClip* _clip = nullptr;
    Ref<Image> _targetImage;
    Ref<AudioSource> _audioSource;
    bool _playOnAwake = false;
    bool _loop = false;

    bool playing_ = false;
    bool playedOnAwake_ = false;
    double startedAt_ = 0;  // real time of the clip's start (this round, while looping), moved on by pauses
    bool paused_ = false;
    double pausedAt_ = 0;        // real time Pause held the clock at
    bool heldSound_ = false;     // Pause paused soundSource_, so UnPause or the end lets it go
    std::unique_ptr<VideoDecoder> decoder_;
    std::shared_ptr<const std::vector<std::uint8_t>> sound_;  // in the device format; empty without one
    double soundSeconds_ = 0;
    Ref<AudioSource> soundSource_;  // where this round's sound went
    Ref<Image> shownOn_;            // the image drawing the picture
    long long pictureSerial_ = 0;   // counts decoded pictures
    long long uploadedSerial_ = -1;
    std::unique_ptr<Texture> texture_;
    const Renderer* textureRenderer_ = nullptr;
    // Duration() of a clip that is not playing, read once per clip.
    mutable const VideoClip* measuredClip_ = nullptr;
    mutable double measuredDuration_ = 0;
};

}  // namespace engine
