#pragma once
// Real video files for the video tests, made once per build by tests/engine/video/make_clips.sh into
// the folder VIDEO_TEST_CLIPS (tests/CMakeLists.txt); tests read them and copy one where a test needs
// it under another name. The standard clip (clip.webm: VP8 and Vorbis; clip.mp4: H.264 and AAC) is
// 3 s of 160 x 120 pictures at 25 per second, plain red for the first 1.5 s and plain blue after,
// with a 440 Hz tone at 1/8 of full scale; sound.webm is the tone without pictures, wav.webm the tone
// as a WAV file.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine::videotest {

constexpr double CLIP_SECONDS = 3.0;
constexpr double RED_UNTIL = 1.5;
constexpr int CLIP_WIDTH = 160, CLIP_HEIGHT = 120;
constexpr double TONE_HZ = 440;

inline std::filesystem::path ClipFile(const std::string& name) {
    const std::filesystem::path file = std::filesystem::path(VIDEO_TEST_CLIPS) / name;
    if (!std::filesystem::is_regular_file(file)) {
        throw std::runtime_error(file.string() + " is missing: the build makes it (target video_test_clips)");
    }
    return file;
}

}  // namespace engine::videotest
