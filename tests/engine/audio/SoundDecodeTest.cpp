// Sounds are decoded the one way the game decodes them (AudioSystem::Decode): the content checker
// and the audio sources get the same answer, and a file that cannot play says why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Errors.h"
#include "engine/data/MediaAsset.h"
#include "engine/testing/HeadlessRunner.h"
#include "tests/engine/audio/WavFile.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// Binary mode keeps the bytes as given, with no newline translation. The stream closes on return,
// so the file is complete before anything decodes it.
void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// A linear congruential generator with a fixed seed, so the bytes are the same on each run. It
// takes the top byte of the state because the low bits of such a generator repeat quickly. The
// start text counts towards the size: 3000 with "OggS" means 4 given bytes and 2996 generated
// ones.
std::string Garbage(size_t count, std::string start = {}) {
    std::uint32_t state = 12345;
    while (start.size() < count) {
        state = state * 1664525u + 1013904223u;
        start += static_cast<char>(state >> 24);
    }
    return start;
}

// One file that must be refused. The write function creates it at the path it is given, and saying
// is a piece of text that must appear both in the exception and in the source's warning.
struct BadSound {
    const char* name;
    const char* fileName;
    std::function<void(const std::filesystem::path&)> write;
    const char* saying;
};
void PrintTo(const BadSound& c, std::ostream* out) { *out << c.name; }

class SoundDecodeTest : public ::testing::TestWithParam<BadSound> {
protected:
    HeadlessRunner runner;
    AudioSystem audio;
};

// Group: checker findings for sounds.
TEST_P(SoundDecodeTest, IsRefusedWithWhyAndTheSourceWarnsOnce) {
    ASSERT_TRUE(audio.HasDevice()) << "the dummy audio driver opens a device";
    const BadSound& c = GetParam();
    const std::filesystem::path file = runner.Platform().AppDataPath() / c.fileName;
    c.write(file);
    try {
        // Decode hands over a chunk that the caller frees, so an unexpected success is cleaned up
        // before the test fails. An exception of another type is not caught here and fails the
        // test as well.
        Mix_FreeChunk(audio.Decode(file));
        FAIL() << c.name << " decoded";
    } catch (const InvalidOperationError& error) {
        EXPECT_THAT(error.what(), HasSubstr(c.saying));
    }

    AudioClip clip;
    clip.SetIdentity(std::string("audio/") + c.fileName, "AudioClip");
    clip.SetFullPath(file);
    // The same file now goes through a source, where the failure must become a warning instead of
    // an exception. Two plays may log it just once, and the clip's length reads as 0.
    AudioSource& source = runner.CreateWith<AudioSource>("source");
    source.SetClip(&clip);
    source.Play();
    source.Play();
    EXPECT_EQ(audio.LengthOf(clip), 0.0);
    EXPECT_EQ(runner.Log().Count(LogLevel::Warning, std::string("Cannot play the sound audio/") + c.fileName), 1);
    EXPECT_TRUE(runner.Log().Contains(LogLevel::Warning, c.saying));
}

// The rows separate three reasons: a file of no bytes, a sound file without samples, and content
// that does not decode. The "OggS" row starts like a real Ogg page, so a check of the first bytes
// alone would not catch it.
INSTANTIATE_TEST_SUITE_P(
    Findings, SoundDecodeTest,
    ::testing::Values(
        BadSound{"empty_wav", "empty.wav", [](const auto& file) { Write(file, ""); }, "is empty"},
        BadSound{"wav_without_samples", "silent.wav", [](const auto& file) { testsupport::WriteToneWav(file, 0); },
                 "holds no sound"},
        BadSound{"wav_cut_in_its_header", "cut.wav",
                 [](const auto& file) {
                     testsupport::WriteToneWav(file, 0.5);
                     // Cutting a complete file to 20 bytes leaves a proper beginning but ends
                     // before the 44 bytes of a plain WAV header.
                     std::filesystem::resize_file(file, 20);
                 },
                 "cannot be decoded as a sound"},
        BadSound{"garbage_ogg", "noise.ogg", [](const auto& file) { Write(file, Garbage(3000)); },
                 "cannot be decoded as a sound"},
        BadSound{"ogg_page_of_garbage", "page.ogg", [](const auto& file) { Write(file, Garbage(3000, "OggS")); },
                 "cannot be decoded as a sound"},
        BadSound{"text_named_ogg", "words.ogg", [](const auto& file) { Write(file, "la la la, a song\n"); },
                 "cannot be decoded as a sound"}));

TEST(SoundDecode, RealSoundsDecodeToTheirSamples) {
    HeadlessRunner runner;
    AudioSystem audio;
    ASSERT_TRUE(audio.HasDevice());
    // One generated WAV and one Ogg file from the game's content, so both formats are shown to
    // decode and not just to fail.
    for (const std::filesystem::path& file :
         {testsupport::WriteToneWav(runner.Platform().AppDataPath() / "tone.wav", 0.25),
          std::filesystem::path(CROSSWAY_CONTENT_DIR) / "audio/chicken/cluck.ogg"}) {
        Mix_Chunk* chunk = audio.Decode(file);
        ASSERT_NE(chunk, nullptr) << file;
        // alen counts bytes of decoded sound, so the limit rules out a chunk that exists but holds
        // next to nothing.
        EXPECT_GT(chunk->alen, 1000u) << file;
        Mix_FreeChunk(chunk);
    }
}

}  // namespace
}  // namespace engine
