/*
 * Plays a clip by turning the unscaled clock into a position in the video and moving the decoder
 * to it. Play opens the decoder, decodes the whole sound and sets the start time; Update then
 * advances the picture, loops or finishes. The target image pulls the picture through the callback
 * that ShowOn installs, and FrameTexture uploads it only when its serial has changed. Stopping,
 * changing the clip, disabling and finishing all go through EndPlayback.
 */
#include "engine/video/VideoPlayer.h"

#include <SDL_mixer.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/MediaAsset.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoDecoder.h"

namespace engine {
namespace {

std::string NameOf(const VideoClip& clip) { return clip.Name().empty() ? clip.FullPath().string() : clip.Name(); }

double Now() { return engine::Time::UnscaledTime(); }

}  // namespace

// The image's callback captures this player, so it has to be taken off before the player is gone.
VideoPlayer::~VideoPlayer() { ShowOn(nullptr); }

void VideoPlayer::SetClip(VideoClip* clip) {
    if (clip == _clip) return;
    if (playing_) EndPlayback();
    _clip = clip;
}

void VideoPlayer::SetTargetImage(Image* image) {
    _targetImage.Reset(image);
    // While stopped the target is only remembered; Play shows the video on it.
    if (playing_) ShowOn(image);
}

void VideoPlayer::Play() {
    if (playing_) EndPlayback();
    if (!IsActiveAndEnabled()) {
        Log::Warning("'" + Path() + "': a VideoPlayer plays only while it is active and enabled; Play was ignored");
        return;
    }
    if (!_clip) {
        Log::Warning("'" + Path() + "': the VideoPlayer has no clip to play; set its _clip");
        return;
    }
    try {
        decoder_ = VideoDecoder::Open(_clip->FullPath(), NameOf(*_clip));
        // Decoding the first picture inside the try means a failure here is reported like a failed
        // open, before any playback state is set.
        decoder_->AdvanceTo(0);
    } catch (const Error& error) {
        decoder_.reset();
        Log::Error("'" + Path() + "' cannot play the video " + error.what());
        return;
    }
    // Keeps the length so that Duration need not open the file again once the decoder is released.
    measuredClip_ = _clip;
    measuredDuration_ = decoder_->Duration();

    sound_.reset();
    soundSeconds_ = 0;
    if (_audioSource && decoder_->HasAudio()) {
        AudioSystem* audio = AudioSystem::CurrentOrNull();
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        try {
            if (audio && audio->HasDevice() && Mix_QuerySpec(&frequency, &format, &channels) != 0) {
                auto samples = std::make_shared<std::vector<std::uint8_t>>(
                    decoder_->DecodeAudio(frequency, channels, format));
                const int frameBytes = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
                // For 16-bit stereo a frame is 16 / 8 * 2 = 4 bytes, so 176400 bytes at 44100 Hz
                // last 1 second.
                soundSeconds_ = static_cast<double>(samples->size()) / frameBytes / frequency;
                sound_ = std::move(samples);
            } else {
                // No device to hear it: the source still keeps the play state for the clip's length.
                sound_ = std::make_shared<std::vector<std::uint8_t>>();
                soundSeconds_ = decoder_->Duration();
            }
        } catch (const Error& error) {
            Log::Warning("'" + Path() + "' plays the video " + error.what() + " without sound");
            // With no samples StartSound plays nothing, and the pictures carry on alone.
            sound_.reset();
        }
    }
    // Taken after the opening and sound decoding, so the time they cost is not skipped in the
    // video.
    startedAt_ = Now();
    playing_ = true;
    // Makes FrameTexture upload the new first picture even when the texture of an earlier playback
    // still fits.
    ++pictureSerial_;
    StartSound();
    ShowOn(_targetImage.Get());
}

void VideoPlayer::StartSound() {
    AudioSource* source = _audioSource.Get();
    // Remembers the source the sound started on, because _audioSource may be changed during
    // playback; pausing and ending act on this one.
    soundSource_.Reset(source);
    if (source && sound_) source->PlaySamples(sound_, soundSeconds_);
}

void VideoPlayer::Stop() {
    if (playing_) EndPlayback();
}

void VideoPlayer::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    pausedAt_ = Now();
    AudioSource* source = soundSource_.Get();
    // Held only if the source is playing this video's samples and is not already paused, so
    // UnPause does not resume a pause made elsewhere.
    heldSound_ = source && sound_ && source->PlayingSamples() == sound_.get() && !source->IsPaused();
    if (heldSound_) source->Pause();
}

void VideoPlayer::UnPause() {
    if (!paused_) return;
    paused_ = false;
    // Moves the start by the length of the pause: started at 10, paused at 14 and resumed at 20
    // gives a start of 16, so the clock still reads 4.
    startedAt_ += Now() - pausedAt_;
    if (AudioSource* source = soundSource_.Get(); source && heldSound_) source->UnPause();
    heldSound_ = false;
}

double VideoPlayer::Clock() const { return (paused_ ? pausedAt_ : Now()) - startedAt_; }

void VideoPlayer::EndPlayback() {
    playing_ = false;
    paused_ = false;
    // The source may be playing something else by now; only this video's sound is stopped.
    if (AudioSource* source = soundSource_.Get(); source && sound_ && source->PlayingSamples() == sound_.get()) {
        source->Stop();
    }
    // Ending while paused lifts the pause this player put on the source, which would otherwise
    // stay on it for later sounds.
    if (AudioSource* source = soundSource_.Get(); source && heldSound_) source->UnPause();
    heldSound_ = false;
    soundSource_.Reset();
    sound_.reset();
    ShowOn(nullptr);
    decoder_.reset();
}

bool VideoPlayer::IsPlaying() const {
    // Already false once the clock passes the end, even if Update has not yet ended the playback.
    return playing_ && (_loop || Clock() < decoder_->Duration());
}

double VideoPlayer::Duration() const {
    if (decoder_) return decoder_->Duration();
    if (!_clip) return 0;
    if (measuredClip_ != _clip) {
        // Set before the attempt, so a file that cannot be opened is remembered as 0 and not
        // opened again on every call.
        measuredClip_ = _clip;
        try {
            measuredDuration_ = VideoDecoder::Open(_clip->FullPath(), NameOf(*_clip))->Duration();
        } catch (const Error&) {
            measuredDuration_ = 0;  // Play names the problem
        }
    }
    return measuredDuration_;
}

double VideoPlayer::Time() const {
    if (!playing_) return 0;
    const double length = decoder_->Duration();
    const double elapsed = Clock();
    // With a length of 5 and 12 seconds elapsed this gives 2 when looping and 5 otherwise.
    return _loop ? std::fmod(elapsed, length) : std::min(elapsed, length);
}

void VideoPlayer::OnEnable() {
    // Limits the automatic start to the first enable; enabling the player again later does not
    // restart the video.
    if (_playOnAwake && !playedOnAwake_) {
        playedOnAwake_ = true;
        Play();
    }
}

void VideoPlayer::Update() {
    if (!playing_ || paused_) return;
    World::Current().NoteMotion();
    const double length = decoder_->Duration();
    double elapsed = Clock();
    if (elapsed >= length) {
        if (!_loop) {
            // Playback is fully ended before the listeners run, so one of them may call Play
            // again. Nothing after the call may rely on the decoder.
            EndPlayback();
            onFinished.Invoke();
            return;
        }
        // Drops whole rounds at once, so a long frame can pass several: length 5 and elapsed 12
        // give 2 rounds, the start moves by 10 and elapsed becomes 2.
        const double rounds = std::floor(elapsed / length);
        startedAt_ += rounds * length;
        elapsed -= rounds * length;
        if (!decoder_->Rewind()) {
            Log::Error("'" + Path() + "' cannot loop the video " + decoder_->DisplayName() +
                       ": it cannot be read again from its start; export it again");
            EndPlayback();
            return;
        }
        StartSound();
    }
    if (decoder_->AdvanceTo(elapsed)) ++pictureSerial_;
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::ShowOn(Image* image) {
    // An image left behind gets an empty override, so it stops calling into this player.
    if (Image* previous = shownOn_.Get(); previous && previous != image) previous->SetTextureOverride({});
    shownOn_.Reset(image);
    if (image) image->SetTextureOverride([this](Renderer& renderer) { return FrameTexture(renderer); });
}

const Texture* VideoPlayer::FrameTexture(Renderer& renderer) {
    if (!decoder_ || decoder_->Pixels().empty()) return nullptr;
    const int width = decoder_->PictureWidth(), height = decoder_->PictureHeight();
    if (!texture_ || !texture_->IsLive() || textureRenderer_ != &renderer || texture_->Width() != width ||
        texture_->Height() != height) {
        texture_ = renderer.CreateStreamingTexture(width, height);
        textureRenderer_ = &renderer;
        // Marks the new texture as not yet filled, so the upload below runs even if the picture is
        // unchanged.
        uploadedSerial_ = -1;
        if (!texture_) return nullptr;
    }
    if (uploadedSerial_ != pictureSerial_) {
        // The row length is 4 bytes per pixel, 5120 for a width of 1280. On failure the serial
        // stays old, so the next call tries again.
        if (!renderer.UpdateTexture(*texture_, decoder_->Pixels().data(), width * 4)) return nullptr;
        uploadedSerial_ = pictureSerial_;
    }
    return texture_.get();
}

// Visits only the settings; the state of a running playback is not among the fields.
void VideoPlayer::Fields(FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    visitor.Field("_clip", _clip);
    visitor.Field("_targetImage", _targetImage);
    visitor.Field("_audioSource", _audioSource);
    visitor.Field("_playOnAwake", _playOnAwake);
    visitor.Field("_loop", _loop);
}

}  // namespace engine
