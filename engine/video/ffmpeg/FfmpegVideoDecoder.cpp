/*
 * Decodes WebM and MP4 clips with ffmpeg, giving RGBA pictures step by step and the whole sound
 * track in one go. The constructor probes and opens the file, picks the tracks, settles the length
 * and decodes the first picture ahead. From then on AdvanceTo pulls pictures through DecodeNext
 * into a pending frame, moves the due ones to the shown frame and converts the last of them;
 * Rewind resets that state for another round. CheckWhole and DecodeAudio open the file again for
 * themselves, so they leave the picture's reading position alone. Times are seconds from the
 * file's own first moment.
 */
#include "engine/video/ffmpeg/FfmpegVideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <SDL_audio.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string_view>
#include <system_error>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// What a content author is told to do with a file the game cannot play.
constexpr const char* EXPORT_HINT = "; export it as WebM (VP8 or VP9 with Vorbis or Opus) or MP4 (H.264 with AAC)";
// Bytes read to tell what kind of file it is.
constexpr size_t PROBE_BYTES = 64 * 1024;
// Timestamps closer than this count as the same moment.
constexpr double SAME_TIME = 1e-6;
// How far the packets of a whole file may end before the length it declares, in seconds.
constexpr double CUT_TOLERANCE = 0.25;

// The result of av_strerror is not checked because it writes a generic text even for a code it
// does not know.
std::string AvError(int code) {
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
    av_strerror(code, text.data(), text.size());
    return text.data();
}

// The deleters let unique_ptr own the libraries' objects, so a throw halfway through opening frees
// what was made. Most free functions take the address of a pointer and null it; here that is the
// deleter's own copy.
struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerFreer {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
struct ResamplerFreer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFreer>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerFreer>;

// Allocates the frame shell without picture memory; the decoder attaches buffers to it later.
// Throws rather than returning null, so callers use the result unchecked.
FramePtr NewFrame() {
    FramePtr frame(av_frame_alloc());
    if (!frame) throw InvalidOperationError("out of memory for a video frame");
    return frame;
}

PacketPtr NewPacket() {
    PacketPtr packet(av_packet_alloc());
    if (!packet) throw InvalidOperationError("out of memory for a video packet");
    return packet;
}

// The libraries' own messages would go to stderr; every failure is reported through the engine's
// errors and log instead, with the library's reason in it.
void QuietLibraries() {
    // The log level is one setting for the whole process, so it is set once even when several
    // clips are opened, from whatever thread.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

// ffmpeg names a demuxer by the list of formats it reads, so the whole list is compared: "webm"
// alone would match nothing. Matroska and QuickTime files share these demuxers and pass too.
bool IsClipFormat(const AVInputFormat& format) {
    const std::string_view name = format.name;
    return name == "matroska,webm" || name == "mov,mp4,m4a,3gp,3g2,mj2";
}

// Tells the container from the file's first bytes before any demuxer reads it, so a content file
// can only ever be opened as a WebM or MP4 video (never as a playlist or list of other files).
const AVInputFormat* ProbeClipFormat(const fs::path& file, const std::string& name) {
    // With an error code the file system checks return false instead of throwing, so a path that
    // cannot be examined ends in the messages below.
    std::error_code error;
    if (!fs::exists(file, error)) {
        throw InvalidOperationError(name + ": no such file (" + file.string() +
                                    "); check the clip's file name and that the file is in the content pack");
    }
    if (!fs::is_regular_file(file, error)) {
        throw InvalidOperationError(name + ": is not a file (" + file.string() + "); name the video file itself");
    }
    std::ifstream in(file, std::ios::binary);
    // The probe may read past the data it is given, so ffmpeg requires zeroed padding after it.
    // The buffer is zero-filled and the read stops before the padding.
    std::vector<unsigned char> bytes(PROBE_BYTES + AVPROBE_PADDING_SIZE, 0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(PROBE_BYTES));
    const auto count = static_cast<int>(in.gcount());
    // A file shorter than PROBE_BYTES sets both the fail and the end-of-file flag, which is
    // normal; failure without end-of-file is a real read error.
    if (!in && !in.eof()) {
        throw InvalidOperationError(name + ": cannot be read (" + file.string() + "); check its permissions");
    }
    if (count == 0) throw InvalidOperationError(name + ": the file is empty" + EXPORT_HINT);
    const std::string fileName = file.string();
    AVProbeData probe{};
    probe.filename = fileName.c_str();
    probe.buf = bytes.data();
    probe.buf_size = count;
    // On input this is the score a format has to beat, so a weak guess counts as no format; on
    // return it holds the score reached.
    int score = AVPROBE_SCORE_RETRY;
    const AVInputFormat* format = av_probe_input_format2(&probe, 1, &score);
    if (!format) {
        throw InvalidOperationError(name + ": not a video file the game can play (" + AvError(AVERROR_INVALIDDATA) +
                                    ")" + EXPORT_HINT);
    }
    if (!IsClipFormat(*format)) {
        throw InvalidOperationError(name + ": not a video file the game can play (it holds " +
                                    (format->long_name ? format->long_name : format->name) + ")" + EXPORT_HINT);
    }
    return format;
}

// Opens the file as a local file only ("file:" keeps a name with a colon from naming a protocol)
// with the container found by ProbeClipFormat.
FormatPtr OpenClip(const fs::path& file, const std::string& name) {
    QuietLibraries();
    const AVInputFormat* format = ProbeClipFormat(file, name);
    AVDictionary* options = nullptr;
    // The whitelist also binds whatever the demuxer might open by itself: no protocol but plain
    // files is available to it.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* raw = nullptr;
    const std::string url = "file:" + file.string();
    int result = avformat_open_input(&raw, url.c_str(), format, &options);
    // avformat_open_input leaves the options it did not use in the dictionary, so it is freed here
    // on success and failure alike.
    av_dict_free(&options);
    if (result < 0) {
        throw InvalidOperationError(name + ": not a video file the game can play (" + AvError(result) + ")" +
                                    EXPORT_HINT);
    }
    // Ownership starts only after success, because a failed avformat_open_input has already freed
    // the context. From here a throw closes the file.
    FormatPtr input(raw);
    // Reads ahead into the file to fill in what the header may lack, such as codec parameters,
    // frame rate and duration. The stream choice and the size check in the constructor depend on
    // it.
    result = avformat_find_stream_info(raw, nullptr);
    if (result < 0) {
        throw InvalidOperationError(name + ": its tracks cannot be read (" + AvError(result) + ")" + EXPORT_HINT);
    }
    return input;
}

// The container's start time counts in units of AV_TIME_BASE, a millionth of a second: 1400000
// gives 1.4. Without one the file is taken to start at 0.
double StartSeconds(const AVFormatContext& format) {
    return format.start_time == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(format.start_time) / AV_TIME_BASE;
}

// Makes and opens a decoder for one stream; track is the wording for the error message. The caller
// owns the result, which is independent of the stream once the parameters are copied.
CodecPtr OpenDecoder(const AVStream& stream, const AVCodec& codec, const std::string& name, const char* track) {
    CodecPtr context(avcodec_alloc_context3(&codec));
    if (!context) throw InvalidOperationError("out of memory for the decoder of " + name);
    int result = avcodec_parameters_to_context(context.get(), stream.codecpar);
    // Tells the decoder the unit of the packets' timestamps; it has to be set before the decoder
    // is opened.
    context->pkt_timebase = stream.time_base;
    if (result >= 0) result = avcodec_open2(context.get(), &codec, nullptr);
    if (result < 0) {
        throw InvalidOperationError(name + ": its " + track + " (" + codec.name + ") cannot be decoded (" +
                                    AvError(result) + ")" + EXPORT_HINT);
    }
    return context;
}

// A stream of the file and its decoder; InvalidOperationError when there is a stream of the kind
// but no decoder for it, -1 when there is none.
int FindStream(AVFormatContext& format, AVMediaType type, const AVCodec*& codec, const std::string& name,
               const char* track) {
    // On success codec is the decoder ffmpeg chose for the stream, ready for OpenDecoder; it stays
    // null when there is no such stream.
    codec = nullptr;
    const int index = av_find_best_stream(&format, type, -1, -1, &codec, 0);
    if (index == AVERROR_DECODER_NOT_FOUND) {
        throw InvalidOperationError(name + ": its " + track + " is in a format this game cannot decode" + EXPORT_HINT);
    }
    return index < 0 ? -1 : index;
}

// The SDL formats in the machine's byte order match ffmpeg's packed formats of the same width.
// Others, such as samples in the opposite byte order, give NONE, which DecodeAudio refuses.
AVSampleFormat SampleFormatOf(std::uint16_t sdlFormat) {
    switch (sdlFormat) {
        case AUDIO_U8: return AV_SAMPLE_FMT_U8;
        case AUDIO_S16SYS: return AV_SAMPLE_FMT_S16;
        case AUDIO_S32SYS: return AV_SAMPLE_FMT_S32;
        case AUDIO_F32SYS: return AV_SAMPLE_FMT_FLT;
        default: return AV_SAMPLE_FMT_NONE;
    }
}

}  // namespace

// Keeps the ffmpeg types out of the header. Members are destroyed in reverse order, so the codec
// goes before the format it was set up from.
struct FfmpegVideoDecoder::Input {
    FormatPtr format;
    CodecPtr codec;
    PacketPtr packet = NewPacket();
    FramePtr pending = NewFrame();  // decoded, waiting for its time
    FramePtr shown = NewFrame();    // the picture in Pixels()
    ScalerPtr scaler;
    AVRational timeBase{1, 1};
    double start = 0;               // the file's first moment, seconds
    double frameStep = 1.0 / 25.0;  // for pictures without a timestamp
    bool reportedConversion = false;
};

// Throws when the clip cannot be shown, so an object that exists has a picture track, an open
// decoder, a positive duration and one picture pending. The order matters: timeBase and start must
// be set before MeasureDuration or DecodeNext calls SecondsOf.
FfmpegVideoDecoder::FfmpegVideoDecoder(const fs::path& file, std::string displayName, VideoModule::LogFunction log)
    : file_(file), displayName_(std::move(displayName)), log_(log), input_(std::make_unique<Input>()) {
    if (displayName_.empty()) displayName_ = file.string();
    input_->format = OpenClip(file_, displayName_);
    AVFormatContext& format = *input_->format;

    const AVCodec* videoCodec = nullptr;
    videoStream_ = FindStream(format, AVMEDIA_TYPE_VIDEO, videoCodec, displayName_, "picture track");
    if (videoStream_ < 0) {
        throw InvalidOperationError(displayName_ + ": has no picture track (only sound?)" + EXPORT_HINT);
    }
    const AVCodec* audioCodec = nullptr;
    try {
        // Sound in an unknown format is not fatal: the error becomes a warning, and the stream
        // index of -1 makes HasAudio false.
        audioStream_ = FindStream(format, AVMEDIA_TYPE_AUDIO, audioCodec, displayName_, "sound track");
    } catch (const Error& error) {
        log_(LogLevel::Warning, std::string(error.what()) + "; it plays without sound");
        audioStream_ = -1;
    }

    AVStream& stream = *format.streams[videoStream_];
    width_ = stream.codecpar->width;
    height_ = stream.codecpar->height;
    // Checks the declared size before a decoder is opened for it. Convert checks again, since a
    // single picture may differ from what the track declares.
    if (width_ <= 0 || height_ <= 0 || width_ > MAX_PICTURE_SIDE || height_ > MAX_PICTURE_SIDE) {
        throw InvalidOperationError(displayName_ + ": its pictures are " + std::to_string(width_) + " x " +
                                    std::to_string(height_) + " pixels; the game plays videos of 1 to " +
                                    std::to_string(MAX_PICTURE_SIDE) + " pixels a side");
    }
    input_->codec = OpenDecoder(stream, *videoCodec, displayName_, "picture track");
    input_->timeBase = stream.time_base;
    input_->start = StartSeconds(format);
    const AVRational rate = av_guess_frame_rate(&format, &stream, nullptr);
    // The step is the inverse of the rate: 30000/1001 pictures a second gives about 0.0334 s. An
    // unknown rate comes back as zero, and the default of 1/25 s stays.
    if (rate.num > 0 && rate.den > 0) input_->frameStep = av_q2d(av_inv_q(rate));

    // The container's length comes first, as it spans all tracks; then the picture track's own, in
    // the stream's time base. Reading through the whole file is the last resort because it is
    // slow.
    if (format.duration != AV_NOPTS_VALUE && format.duration > 0) {
        duration_ = static_cast<double>(format.duration) / AV_TIME_BASE;
    } else if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0) {
        duration_ = static_cast<double>(stream.duration) * av_q2d(stream.time_base);
    } else {
        duration_ = MeasureDuration();
    }
    // A file whose first picture does not decode is broken, not merely short.
    if (!DecodeNext()) {
        throw InvalidOperationError(displayName_ + ": its picture track holds no picture that can be decoded" +
                                    EXPORT_HINT);
    }
    // Keeps the test picture for the first AdvanceTo, which would otherwise decode over it and
    // lose it.
    pendingReady_ = true;
    // Measuring gives 0 when no packet has a timestamp; the clip then lasts one picture step, so
    // the duration is never 0.
    if (!(duration_ > 0)) duration_ = input_->frameStep;
}

// Defined here because unique_ptr needs the complete Input to destroy it.
FfmpegVideoDecoder::~FfmpegVideoDecoder() = default;

// Converts stream units to seconds from the file's start: timestamp 1440 in a time base of 1/1000,
// in a file starting at 1.4 s, gives 0.04.
double FfmpegVideoDecoder::SecondsOf(std::int64_t timestamp) const {
    return static_cast<double>(timestamp) * av_q2d(input_->timeBase) - input_->start;
}

// Reads the packets of the picture track without decoding them and takes the latest end. Reading
// uses up the shared file position, hence the Rewind before returning.
double FfmpegVideoDecoder::MeasureDuration() {
    AVFormatContext& format = *input_->format;
    AVPacket* packet = input_->packet.get();
    double end = 0;
    while (av_read_frame(&format, packet) >= 0) {
        if (packet->stream_index == videoStream_ && packet->pts != AV_NOPTS_VALUE) {
            const std::int64_t last = packet->pts + std::max<std::int64_t>(packet->duration, 0);
            // Packets come in decoding order, not display order, so the last one read need not end
            // last: ends of 0.12 and then 0.08 give 0.12.
            end = std::max(end, SecondsOf(last));
        }
        av_packet_unref(packet);
    }
    if (!Rewind()) throw InvalidOperationError(displayName_ + ": cannot be read again from its start" + EXPORT_HINT);
    return end;
}

// Asks the codec for a picture first and feeds it a packet only when it wants more, since one
// packet may give no picture or several. Writes lastTimestamp_ along with the pending frame, so
// the two belong together until the next call.
bool FfmpegVideoDecoder::DecodeNext() {
    AVCodecContext* codec = input_->codec.get();
    AVFormatContext* format = input_->format.get();
    AVPacket* packet = input_->packet.get();
    AVFrame* frame = input_->pending.get();
    while (true) {
        const int received = avcodec_receive_frame(codec, frame);
        if (received == 0) {
            const std::int64_t timestamp = frame->best_effort_timestamp;
            // A picture without a timestamp follows the previous one by a frame step: after 0.08
            // at 25 a second it gets 0.12.
            lastTimestamp_ = timestamp == AV_NOPTS_VALUE ? lastTimestamp_ + input_->frameStep : SecondsOf(timestamp);
            return true;
        }
        // The end of the track, or a decoder that cannot go on: no more pictures either way.
        if (received != AVERROR(EAGAIN) || draining_) return false;
        if (av_read_frame(format, packet) < 0) {
            // A null packet tells the codec that no more input comes, so it hands out the pictures
            // it still holds back for reordering. A read error ends the track in the same way as
            // the end of the file.
            draining_ = true;
            avcodec_send_packet(codec, nullptr);
            continue;
        }
        // A damaged packet is refused and skipped; the pictures around it still show.
        if (packet->stream_index == videoStream_) avcodec_send_packet(codec, packet);
        // Packets of other tracks are dropped here too; each packet's data has to be released
        // before the next read.
        av_packet_unref(packet);
    }
}

// Shows the latest picture due at the given time and returns whether it changed. Time only moves
// forward here; going back needs Rewind. With pictures at 0, 0.04, 0.08 and 0.12, AdvanceTo(0.1)
// passes the first two, shows 0.08 and keeps 0.12 pending; AdvanceTo(0.11) then returns false.
bool FfmpegVideoDecoder::AdvanceTo(double seconds) {
    bool changed = false;
    while (!ended_) {
        if (!pendingReady_) {
            if (!DecodeNext()) {
                // Reached as soon as the last picture has been taken, not when its display time is
                // over.
                ended_ = true;
                break;
            }
            pendingReady_ = true;
        }
        // The first picture after opening or Rewind is taken whatever its time, so there is
        // something to show even when the track starts late.
        if (havePicture_ && lastTimestamp_ > seconds + SAME_TIME) break;
        // av_frame_move_ref expects an empty target; without the unref the old picture's buffers
        // would leak. The move leaves the pending frame empty for the next decode.
        av_frame_unref(input_->shown.get());
        av_frame_move_ref(input_->shown.get(), input_->pending.get());
        pendingReady_ = false;
        havePicture_ = true;
        pictureTime_ = lastTimestamp_;
        changed = true;
    }
    // Skipped pictures are decoded, as later ones may build on them, but only the last is
    // converted to pixels.
    if (changed) Convert();
    return changed;
}

// Turns the shown frame into tightly packed RGBA at its own size; only the pixel format changes.
// On failure the previous pixels and picture size stay as they were, and the error is logged once
// per decoder.
void FfmpegVideoDecoder::Convert() {
    const AVFrame& frame = *input_->shown;
    const int width = frame.width, height = frame.height;
    // sws_getCachedContext returns the same scaler while size and format match, and otherwise
    // frees it and makes another. So ownership is released first and taken back from the result.
    SwsContext* scaler = sws_getCachedContext(input_->scaler.release(), width, height,
                                              static_cast<AVPixelFormat>(frame.format), width, height,
                                              AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    input_->scaler.reset(scaler);
    if (!scaler || width <= 0 || height <= 0 || width > MAX_PICTURE_SIDE || height > MAX_PICTURE_SIDE) {
        if (!input_->reportedConversion) {
            input_->reportedConversion = true;
            log_(LogLevel::Error, displayName_ + ": a picture of " + std::to_string(width) + " x " +
                                      std::to_string(height) + " pixels cannot be converted for drawing" + EXPORT_HINT);
        }
        return;
    }
    // Four bytes a pixel with no padding between rows: 1920 x 1080 takes 8294400 bytes at a pitch
    // of 7680.
    pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    std::uint8_t* const rows[1] = {pixels_.data()};
    const int pitch[1] = {width * 4};
    sws_scale(scaler, frame.data, frame.linesize, 0, height, rows, pitch);
    pictureWidth_ = width;
    pictureHeight_ = height;
}

// Goes back to the first picture for another round. When neither seek works it returns false with
// the decoding state untouched. The pixels already converted stay until the next AdvanceTo
// replaces them.
bool FfmpegVideoDecoder::Rewind() {
    AVFormatContext* format = input_->format.get();
    const AVStream& stream = *format->streams[videoStream_];
    const std::int64_t first = stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time;
    // Seeks in the picture track's time base to a key frame at or before its start. The second try
    // seeks by the container's clock and accepts any position it can reach.
    if (av_seek_frame(format, videoStream_, first, AVSEEK_FLAG_BACKWARD) < 0 &&
        avformat_seek_file(format, -1, INT64_MIN, format->start_time == AV_NOPTS_VALUE ? 0 : format->start_time,
                           INT64_MAX, 0) < 0) {
        return false;
    }
    // Drops pictures held from the old position and takes the codec out of draining; without this
    // it would refuse packets after the end had been reached once.
    avcodec_flush_buffers(input_->codec.get());
    av_frame_unref(input_->pending.get());
    pendingReady_ = false;
    draining_ = false;
    ended_ = false;
    havePicture_ = false;
    lastTimestamp_ = 0;
    return true;
}

// Reads every packet through a separate handle without decoding, so it finds a truncated or
// unreadable file but not damaged pictures. The end is the latest over all tracks, since sound may
// outlast the picture.
void FfmpegVideoDecoder::CheckWhole() const {
    FormatPtr format = OpenClip(file_, displayName_);
    const double start = StartSeconds(*format);
    PacketPtr packet = NewPacket();
    double end = 0;
    int result = 0;
    while ((result = av_read_frame(format.get(), packet.get())) >= 0) {
        const AVStream& stream = *format->streams[packet->stream_index];
        if (packet->pts != AV_NOPTS_VALUE) {
            const std::int64_t last = packet->pts + std::max<std::int64_t>(packet->duration, 0);
            end = std::max(end, static_cast<double>(last) * av_q2d(stream.time_base) - start);
        }
        av_packet_unref(packet.get());
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f s", end);
    // Only AVERROR_EOF means the file was read to its end; another code is a read failure partway.
    if (result != AVERROR_EOF) {
        throw InvalidOperationError(displayName_ + ": cannot be read past " + seconds + " (" + AvError(result) +
                                    "); the file is damaged or cut short" + EXPORT_HINT);
    }
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0) {
        const double declared = static_cast<double>(format->duration) / AV_TIME_BASE;
        // With a declared length of 10 s, packets ending at 9.8 s pass and packets ending at 9.7 s
        // fail, the limit being 9.75 s.
        if (end < declared - CUT_TOLERANCE) {
            char length[32];
            std::snprintf(length, sizeof length, "%.2f s", declared);
            throw InvalidOperationError(displayName_ + ": is cut short: it ends after " + seconds + " of the " + length +
                                        " it declares; copy or export it again");
        }
    }
}

// Decodes the whole sound track into interleaved samples of the given format. The result is empty
// when there is no usable sound; a bad device format or a failed conversion throws.
std::vector<std::uint8_t> FfmpegVideoDecoder::DecodeAudio(int frequency, int channels, std::uint16_t sdlFormat) const {
    const AVSampleFormat outFormat = SampleFormatOf(sdlFormat);
    if (outFormat == AV_SAMPLE_FMT_NONE || frequency <= 0 || channels <= 0 || channels > 8) {
        throw ArgumentError("DecodeAudio takes the sound device's format (Mix_QuerySpec), not " +
                            std::to_string(frequency) + " Hz, " + std::to_string(channels) + " channels, format " +
                            std::to_string(sdlFormat));
    }
    std::vector<std::uint8_t> out;
    // Also covers a sound track the constructor gave up on, which FindStream below would otherwise
    // throw for again.
    if (!HasAudio()) return out;

    FormatPtr format = OpenClip(file_, displayName_);
    const AVCodec* codec = nullptr;
    const int index = FindStream(*format, AVMEDIA_TYPE_AUDIO, codec, displayName_, "sound track");
    if (index < 0) return out;
    AVStream& stream = *format->streams[index];
    CodecPtr decoder = OpenDecoder(stream, *codec, displayName_, "sound track");
    const double start = StartSeconds(*format);
    // Bytes of one sample across all channels: 16-bit stereo gives 4.
    const int frameBytes = av_get_bytes_per_sample(outFormat) * channels;

    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, channels);
    ResamplerPtr resampler;
    // The channel layout is a plain C struct that nothing frees on a throw, so it is released here
    // first; the smart pointers look after the rest.
    auto fail = [&](const char* what, int code) {
        av_channel_layout_uninit(&outLayout);
        throw InvalidOperationError(displayName_ + ": its sound cannot be " + what + " (" + AvError(code) + ")" +
                                    EXPORT_HINT);
    };
    // Appends what the resampler gives for these input samples (null input drains it).
    auto convert = [&](const std::uint8_t** input, int samples) {
        // An upper bound that includes samples the resampler still holds. The buffer grows by that
        // much and is cut back to what was really made.
        const int room = swr_get_out_samples(resampler.get(), samples);
        if (room < 0) fail("converted", room);
        if (room == 0) return;
        const size_t before = out.size();
        out.resize(before + static_cast<size_t>(room) * frameBytes);
        std::uint8_t* target = out.data() + before;
        const int made = swr_convert(resampler.get(), &target, room, input, samples);
        if (made < 0) fail("converted", made);
        out.resize(before + static_cast<size_t>(made) * frameBytes);
    };
    auto take = [&](AVFrame& frame) {
        // The resampler is built from the first decoded frame, whose format is then known for
        // certain; the silence before the sound is added at the same moment, while out is still
        // empty.
        if (!resampler) {
            AVChannelLayout inLayout{};
            // Some files give only a channel count; the usual layout for that count is assumed,
            // since the resampler needs to know which channel is which.
            if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
                av_channel_layout_default(&inLayout, frame.ch_layout.nb_channels);
            } else {
                av_channel_layout_copy(&inLayout, &frame.ch_layout);
            }
            SwrContext* made = nullptr;
            int result = swr_alloc_set_opts2(&made, &outLayout, outFormat, frequency, &inLayout,
                                             static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
            av_channel_layout_uninit(&inLayout);
            resampler.reset(made);
            if (result >= 0) result = swr_init(made);
            if (result < 0) fail("converted", result);
            // A track that starts after the picture waits in silence.
            const std::int64_t timestamp = frame.best_effort_timestamp;
            const double late =
                timestamp == AV_NOPTS_VALUE ? 0 : static_cast<double>(timestamp) * av_q2d(stream.time_base) - start;
            if (late > SAME_TIME) {
                // Counted in whole samples so channels stay aligned: 0.5 s late at 48000 Hz is
                // 24000 samples, or 96000 bytes in 16-bit stereo. Unsigned 8-bit sound rests at
                // 0x80, the other formats at 0.
                const auto silent = static_cast<size_t>(std::lround(late * frequency));
                out.assign(silent * frameBytes, outFormat == AV_SAMPLE_FMT_U8 ? 0x80 : 0);
            }
        }
        // extended_data holds the planes of all channels, while data has room for eight.
        convert(const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
    };

    PacketPtr packet = NewPacket();
    FramePtr frame = NewFrame();
    auto drain = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            take(*frame);
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        // A damaged packet is skipped: the sound goes on after it.
        if (packet->stream_index == index && avcodec_send_packet(decoder.get(), packet.get()) >= 0) drain();
        av_packet_unref(packet.get());
    }
    // Two stages still hold sound at the end: the decoder gives its last frames first, then the
    // resampler its remaining samples. The other order would cut off the tail.
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
    if (resampler) convert(nullptr, 0);
    av_channel_layout_uninit(&outLayout);
    return out;
}

}  // namespace engine
