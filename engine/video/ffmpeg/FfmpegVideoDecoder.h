#pragma once
// The video decoder on ffmpeg. Built only into the video module (crossway-video.so), so that only a
// program that plays or checks a video maps ffmpeg and the libraries it pulls in; the module
// reports through the log function the program hands it, and throws the engine's error types.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoModule.h"

namespace engine {

class FfmpegVideoDecoder final : public VideoDecoder {
public:
    FfmpegVideoDecoder(const std::filesystem::path& file, std::string displayName, VideoModule::LogFunction log);
    ~FfmpegVideoDecoder() override;
    FfmpegVideoDecoder(const FfmpegVideoDecoder&) = delete;
    FfmpegVideoDecoder& operator=(const FfmpegVideoDecoder&) = delete;

    const std::string& DisplayName() const override { return displayName_; }
    double Duration() const override { return duration_; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    bool HasAudio() const override { return audioStream_ >= 0; }

    bool AdvanceTo(double seconds) override;
    bool Rewind() override;
    const std::vector<std::uint8_t>& Pixels() const override { return pixels_; }
    int PictureWidth() const override { return pictureWidth_; }
    int PictureHeight() const override { return pictureHeight_; }
    double PictureTime() const override { return pictureTime_; }
    bool Ended() const override { return ended_; }

    void CheckWhole() const override;
    std::vector<std::uint8_t> DecodeAudio(int frequency, int channels, std::uint16_t sdlFormat) const override;

private:
    struct Input;

    // The next decoded picture into the pending frame; false at the end of the track.
    bool DecodeNext();
    void Convert();
    double SecondsOf(std::int64_t timestamp) const;
    double MeasureDuration();

    std::filesystem::path file_;
    std::string displayName_;
    VideoModule::LogFunction log_;
    std::unique_ptr<Input> input_;
    int videoStream_ = -1;
    int audioStream_ = -1;
    double duration_ = 0;
    int width_ = 0;
    int height_ = 0;

    bool havePicture_ = false;
    bool pendingReady_ = false;  // a decoded picture waits for its time
    bool draining_ = false;      // the file is read to its end; the codec gives what it holds
    bool ended_ = false;
    double pictureTime_ = 0;
    double lastTimestamp_ = 0;   // for pictures without a timestamp
    std::vector<std::uint8_t> pixels_;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
};

}  // namespace engine
