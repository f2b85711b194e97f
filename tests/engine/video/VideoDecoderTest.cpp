#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL_audio.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "engine/base/Errors.h"
#include "engine/video/VideoDecoder.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/video/VideoFiles.h"

namespace engine {
namespace {

using rendertest::BLUE;
using rendertest::NearRgba;
using rendertest::RED;
using rendertest::Rgba;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using namespace videotest;

// Lossy pictures of a flat colour come back within this of it, per channel.
constexpr int CODEC_TOLERANCE = 24;

// Reads the middle pixel from tightly packed rows of four bytes per pixel. For 160 x 120 that is
// (60 * 160 + 80) * 4 = 38720. A picture must have been decoded first, since the buffer is empty
// before that and the index would run past its end.
Rgba CentreOf(const VideoDecoder& decoder) {
    const size_t at = (static_cast<size_t>(decoder.PictureHeight() / 2) * decoder.PictureWidth() +
                       decoder.PictureWidth() / 2) * 4;
    const auto& p = decoder.Pixels();
    return {p[at], p[at + 1], p[at + 2], p[at + 3]};
}

class VideoDecoderTest : public ::testing::TestWithParam<const char*> {};

TEST_P(VideoDecoderTest, ReadsLengthSizeAndThePictureForEachTime) {
    const auto opened = VideoDecoder::Open(ClipFile(std::string("clip") + GetParam()), "video/clip");
    VideoDecoder& decoder = *opened;
    EXPECT_NEAR(decoder.Duration(), CLIP_SECONDS, 0.1);
    EXPECT_EQ(decoder.Width(), CLIP_WIDTH);
    EXPECT_EQ(decoder.Height(), CLIP_HEIGHT);
    EXPECT_TRUE(decoder.HasAudio());
    EXPECT_TRUE(decoder.Pixels().empty());

    // AdvanceTo returns true when it has put a new picture in the buffer, and false when the
    // current one is still the right one.
    ASSERT_TRUE(decoder.AdvanceTo(0));
    ASSERT_EQ(decoder.Pixels().size(), size_t{CLIP_WIDTH} * CLIP_HEIGHT * 4);
    EXPECT_LT(decoder.PictureTime(), 0.01);
    EXPECT_THAT(CentreOf(decoder), NearRgba(RED, CODEC_TOLERANCE));
    EXPECT_FALSE(decoder.AdvanceTo(0.01)) << "the next picture is due at 0.04 s";

    ASSERT_TRUE(decoder.AdvanceTo(2.0)) << "pictures in between are skipped";
    // At 25 pictures per second they are 0.04 s apart. The bound allows one such step plus a
    // millisecond for rounded timestamps, and the next check forbids a picture from the future.
    EXPECT_GT(decoder.PictureTime(), 2.0 - 0.041);
    EXPECT_LE(decoder.PictureTime(), 2.0);
    EXPECT_THAT(CentreOf(decoder), NearRgba(BLUE, CODEC_TOLERANCE));
    EXPECT_FALSE(decoder.Ended());

    // Going past the end still counts as a new picture, because the last one, due at about 2.96 s,
    // had not been shown. The later call finds nothing newer and returns false.
    EXPECT_TRUE(decoder.AdvanceTo(10));
    EXPECT_TRUE(decoder.Ended());
    EXPECT_GT(decoder.PictureTime(), CLIP_SECONDS - 0.1);
    EXPECT_FALSE(decoder.AdvanceTo(11));

    // Time only runs forward between rewinds, so going back to 0.5 s needs this call, which also
    // has to clear the ended state.
    ASSERT_TRUE(decoder.Rewind());
    ASSERT_TRUE(decoder.AdvanceTo(0.5));
    EXPECT_FALSE(decoder.Ended());
    EXPECT_NEAR(decoder.PictureTime(), 0.5, 0.041);
    EXPECT_THAT(CentreOf(decoder), NearRgba(RED, CODEC_TOLERANCE));
}

// The suite name generator skips the leading dot, because test names may hold only letters, digits
// and underscores. This one instantiation serves every TEST_P of the fixture, including the one
// further down.
INSTANTIATE_TEST_SUITE_P(Containers, VideoDecoderTest, ::testing::Values(".webm", ".mp4"),
                         [](const auto& info) { return std::string(info.param + 1); });

struct DeviceFormat {
    const char* name;
    int frequency;
    int channels;
    std::uint16_t format;
};

// Channel 0 of each sample frame as a fraction of full scale.
std::vector<double> FirstChannel(const std::vector<std::uint8_t>& pcm, const DeviceFormat& device) {
    const int sampleBytes = SDL_AUDIO_BITSIZE(device.format) / 8;
    const size_t frameBytes = static_cast<size_t>(sampleBytes) * device.channels;
    std::vector<double> values;
    // The condition stops before an incomplete last frame, so no read goes past the buffer.
    for (size_t at = 0; at + frameBytes <= pcm.size(); at += frameBytes) {
        const std::uint8_t* sample = pcm.data() + at;
        switch (device.format) {
            // Unsigned 8-bit sound is silent at 128, so the offset comes off before scaling: 128
            // gives 0 and 0 gives -1. The signed formats need only the division, for example 16384
            // / 32768 = 0.5.
            case AUDIO_U8: values.push_back((sample[0] - 128) / 128.0); break;
            // The bytes are copied out because the buffer promises no alignment for wider types.
            case AUDIO_S16SYS: { std::int16_t v; std::memcpy(&v, sample, 2); values.push_back(v / 32768.0); break; }
            case AUDIO_S32SYS: { std::int32_t v; std::memcpy(&v, sample, 4); values.push_back(v / 2147483648.0); break; }
            case AUDIO_F32SYS: { float v; std::memcpy(&v, sample, 4); values.push_back(v); break; }
        }
    }
    return values;
}

TEST(VideoDecoderSoundTest, TheSoundTrackComesInTheDeviceFormatAskedFor) {
    const auto opened = VideoDecoder::Open(ClipFile("clip.webm"), "video/clip.webm");
    const VideoDecoder& decoder = *opened;
    const DeviceFormat formats[] = {{"44.1 kHz stereo 16-bit", 44100, 2, AUDIO_S16SYS},
                                    {"22.05 kHz mono float", 22050, 1, AUDIO_F32SYS},
                                    {"48 kHz stereo 32-bit", 48000, 2, AUDIO_S32SYS},
                                    {"11.025 kHz mono 8-bit", 11025, 1, AUDIO_U8}};
    for (const DeviceFormat& device : formats) {
        SCOPED_TRACE(device.name);
        // One decoder serves all four formats, so each call has to deliver the whole track again,
        // whatever was asked for before.
        const std::vector<std::uint8_t> pcm = decoder.DecodeAudio(device.frequency, device.channels, device.format);
        const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(device.format) / 8) * device.channels;
        ASSERT_EQ(pcm.size() % frameBytes, 0u) << "whole sample frames only";
        EXPECT_NEAR(static_cast<double>(pcm.size() / frameBytes) / device.frequency, CLIP_SECONDS, 0.05);

        // The tone keeps its pitch and level: zero crossings over the middle two seconds, and the peak.
        const std::vector<double> wave = FirstChannel(pcm, device);
        // Leaving out the first half second and the end keeps edge effects of the codec and
        // resampler out of the measurement. At 44100 Hz the window is samples 22050 to 110250.
        const size_t from = static_cast<size_t>(0.5 * device.frequency), to = from + 2 * device.frequency;
        // The loop below also reads the sample after the current one, up to index to itself, so
        // that index must exist.
        ASSERT_LT(to, wave.size());
        int crossings = 0;
        double peak = 0;
        for (size_t i = from; i < to; ++i) {
            if ((wave[i] < 0) != (wave[i + 1] < 0)) ++crossings;
            peak = std::max(peak, std::abs(wave[i]));
        }
        // A tone crosses zero twice per cycle, so 440 Hz over two seconds gives 1760 crossings,
        // and 2 percent allows about 35 either way. Wrong resampling or mixed-up channels would
        // shift the count.
        EXPECT_NEAR(crossings, 2 * TONE_HZ * 2, 2 * TONE_HZ * 2 * 0.02);
        EXPECT_GT(peak, 0.06);  // 1/8 of full scale, less 3 dB where one channel feeds two
        EXPECT_LT(peak, 0.2);
    }
    // Picks whichever 16-bit byte order is not this machine's own, so the refusal is tested on
    // either kind of machine.
    const std::uint16_t foreignEndian = AUDIO_S16MSB == AUDIO_S16SYS ? AUDIO_S16LSB : AUDIO_S16MSB;
    EXPECT_THROW(decoder.DecodeAudio(44100, 2, foreignEndian), ArgumentError) << "not a format a device here opens";
}

TEST(VideoDecoderOpenTest, FilesThatCannotBePlayedSayWhichFileAndWhatIsWrong) {
    testsupport::TempFolder folder;
    const std::string good = testsupport::TempFolder::Read(ClipFile("clip.webm"));
    // The fixed seed makes the same garbage on every run, so the expected message cannot vary.
    std::mt19937 random(7);
    std::string garbage(20000, '\0');
    for (char& byte : garbage) byte = static_cast<char>(random());
    testsupport::TempFolder::Write(folder / "garbage.webm", garbage);
    testsupport::TempFolder::Write(folder / "empty.webm", "");
    testsupport::TempFolder::Write(folder / "cut.webm", good.substr(0, 400));
    std::filesystem::copy_file(ClipFile("sound.webm"), folder / "sound.webm");
    std::filesystem::copy_file(ClipFile("wav.webm"), folder / "wav.webm");

    struct Case {
        const char* file;
        const char* says;
    };
    const Case cases[] = {
        {"missing.webm", "no such file"},
        {"garbage.webm", "not a video file the game can play (Invalid data found when processing input)"},
        {"empty.webm", "the file is empty"},
        {"cut.webm", "export it as WebM"},
        {"sound.webm", "has no picture track"},
        {"wav.webm", "not a video file the game can play (it holds WAV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string name = std::string("videos/") + c.file;
        // The try block lets the message be examined. An exception of another type is not caught
        // here and fails the test.
        try {
            VideoDecoder::Open(folder / c.file, name);
            ADD_FAILURE() << "opened";
        } catch (const InvalidOperationError& error) {
            EXPECT_THAT(error.what(), StartsWith(name + ": "));
            EXPECT_THAT(error.what(), HasSubstr(c.says));
        }
    }
}

// A file cut short still opens and shows its first pictures; reading it whole tells it from a
// complete one.
TEST_P(VideoDecoderTest, ReadingTheWholeFileFindsOneCutShort) {
    testsupport::TempFolder folder;
    const std::string name = std::string("clip") + GetParam();
    EXPECT_NO_THROW(VideoDecoder::Open(ClipFile(name), "video/" + name)->CheckWhole());

    std::string bytes = testsupport::TempFolder::Read(ClipFile(name));
    if (std::string(GetParam()) == ".mp4") {
        // ffmpeg writes the MP4 index last; with it moved first (as streaming exports do) a cut
        // file still opens, and only its packets end early.
        const std::filesystem::path moved = folder / "indexed.mp4";
        // Copying the streams moves the index without encoding again. The command needs ffmpeg on
        // the path, and -nostdin keeps it from waiting for terminal input.
        const std::string command = "ffmpeg -nostdin -v error -y -i '" + ClipFile(name).string() +
                                    "' -c copy -movflags +faststart '" + moved.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        bytes = testsupport::TempFolder::Read(moved);
    }
    const std::filesystem::path cut = folder / name;
    testsupport::TempFolder::Write(cut, bytes.substr(0, bytes.size() / 2));
    const std::string shown = "video/cut" + std::string(GetParam());
    std::unique_ptr<VideoDecoder> opened;
    ASSERT_NO_THROW(opened = VideoDecoder::Open(cut, shown));
    ASSERT_TRUE(opened->AdvanceTo(0)) << "the first picture is there";
    try {
        opened->CheckWhole();
        ADD_FAILURE() << "a file cut in half reads as whole";
    } catch (const InvalidOperationError& error) {
        EXPECT_THAT(error.what(), StartsWith(shown + ": "));
        // Depending on the container, the cut shows as data that ends too early or as a read
        // error, so either wording passes.
        EXPECT_THAT(error.what(), ::testing::AnyOf(HasSubstr("is cut short: it ends after"), HasSubstr("cannot be read past")));
    }
}

TEST(VideoDecoderOpenTest, ANameThatLooksLikeAProtocolIsStillALocalFile) {
    testsupport::TempFolder folder;
    std::filesystem::copy_file(ClipFile("clip.webm"), folder / "subfile:clip.webm");
    const auto before = std::filesystem::current_path();
    // The name must be passed relative, because an absolute path would start with a slash and no
    // longer look like FFmpeg's subfile protocol.
    std::filesystem::current_path(folder.Path());
    double duration = 0;
    // EXPECT_NO_THROW catches a failure, so the working directory, which the whole process shares,
    // is still restored below.
    EXPECT_NO_THROW(duration = VideoDecoder::Open("subfile:clip.webm", "video/subfile:clip.webm")->Duration());
    EXPECT_NEAR(duration, CLIP_SECONDS, 0.1);
    std::filesystem::current_path(before);
}

}  // namespace
}  // namespace engine
