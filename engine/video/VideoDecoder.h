#pragma once
// Reads one video file with ffmpeg: its length and picture size when opened, then its pictures in
// order as RGBA, and its whole sound track resampled for the sound device. Times are seconds from
// the start of the file. The path is only ever opened as a local file, whatever it looks like.
// One decoder serves one playing video, on the thread that made it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class VideoDecoder {
public:
    // The largest picture side accepted, in pixels.
    static constexpr int MAX_PICTURE_SIDE = 4096;

    // Opens the file and its picture track. Throws InvalidOperationError, starting with
    // displayName (the name a content author knows it by), when the file is missing, is not a
    // video the game can play, has no picture track or one that cannot be decoded.
    VideoDecoder(const std::filesystem::path& file, std::string displayName);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    const std::string& DisplayName() const { return displayName_; }
    // Seconds; always more than 0 (measured from the packets when the file does not say).
    double Duration() const { return duration_; }
    // The picture size in pixels, as the file declares it; Pixels() follows the decoded pictures.
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool HasAudio() const { return audioStream_ >= 0; }

    // Moves to the picture that shows at the given time: decodes forward, dropping pictures whose
    // time has passed unconverted, and converts only the one to show. The first call always gives
    // a picture. Returns whether the picture shown changed. Never goes back: Rewind for that.
    bool AdvanceTo(double seconds);
    // Back to before the first picture; false when the file cannot be read from the start again.
    bool Rewind();
    // The picture shown: PictureHeight() rows of PictureWidth() pixels as bytes r, g, b, a; empty
    // before the first AdvanceTo.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    int PictureWidth() const { return pictureWidth_; }
    int PictureHeight() const { return pictureHeight_; }
    // When the picture shown starts, in seconds.
    double PictureTime() const { return pictureTime_; }
    // True once the picture shown is the last one.
    bool Ended() const { return ended_; }

    // The whole sound track as interleaved samples at the rate, channel count and SDL audio format
    // the mixer reports (Mix_QuerySpec), with silence before a track that starts late. Empty when
    // the file has no sound; InvalidOperationError naming the file when the sound cannot be
    // decoded or converted. Reads the file on its own, so pictures carry on where they were.
    std::vector<std::uint8_t> DecodeAudio(int frequency, int channels, std::uint16_t sdlFormat) const;

private:
    struct Input;

    // The next decoded picture into the pending frame; false at the end of the track.
    bool DecodeNext();
    void Convert();
    double SecondsOf(std::int64_t timestamp) const;
    double MeasureDuration();

    std::filesystem::path file_;
    std::string displayName_;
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
