#pragma once
// Reads one video file: its length and picture size when opened, then its pictures in order as
// RGBA, and its whole sound track resampled for the sound device. Times are seconds from the start
// of the file. The path is only ever opened as a local file, whatever it looks like.
// One decoder serves one playing video, on the thread that made it. Decoders are made by the video
// module (VideoModule), which is loaded when the first one is opened.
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
    // video the game can play, has no picture track or one that cannot be decoded, or when the
    // video module cannot be loaded.
    static std::unique_ptr<VideoDecoder> Open(const std::filesystem::path& file, std::string displayName);

    virtual ~VideoDecoder() = default;

    virtual const std::string& DisplayName() const = 0;
    // Seconds; always more than 0 (measured from the packets when the file does not say).
    virtual double Duration() const = 0;
    // The picture size in pixels, as the file declares it; Pixels() follows the decoded pictures.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool HasAudio() const = 0;

    // Moves to the picture that shows at the given time: decodes forward, dropping pictures whose
    // time has passed unconverted, and converts only the one to show. The first call always gives
    // a picture. Returns whether the picture shown changed. Never goes back: Rewind for that.
    virtual bool AdvanceTo(double seconds) = 0;
    // Back to before the first picture; false when the file cannot be read from the start again.
    virtual bool Rewind() = 0;
    // The picture shown: PictureHeight() rows of PictureWidth() pixels as bytes r, g, b, a; empty
    // before the first AdvanceTo.
    virtual const std::vector<std::uint8_t>& Pixels() const = 0;
    virtual int PictureWidth() const = 0;
    virtual int PictureHeight() const = 0;
    // When the picture shown starts, in seconds.
    virtual double PictureTime() const = 0;
    // True once the picture shown is the last one.
    virtual bool Ended() const = 0;

    // Reads every packet of the file on a reader of its own, decoding none, and throws
    // InvalidOperationError naming the file when it cannot be read to its end or ends well before
    // the length it declares (a file cut short). Costs a read of the file, not a decode.
    virtual void CheckWhole() const = 0;

    // The whole sound track as interleaved samples at the rate, channel count and SDL audio format
    // the mixer reports (Mix_QuerySpec), with silence before a track that starts late. Empty when
    // the file has no sound; ArgumentError for a format no device opens, InvalidOperationError
    // naming the file when the sound cannot be decoded or converted. Reads the file on its own, so
    // pictures carry on where they were.
    virtual std::vector<std::uint8_t> DecodeAudio(int frequency, int channels, std::uint16_t sdlFormat) const = 0;
};

}  // namespace engine
