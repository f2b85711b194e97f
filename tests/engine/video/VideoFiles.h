#pragma once
// Real video files for the video tests, made with the ffmpeg command-line tool (run directly, never
// through a shell). The standard clip is 3 s of 160 x 120 pictures at 25 per second, plain red for
// the first 1.5 s and plain blue after, with a 440 Hz tone at 1/8 of full scale.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace engine::videotest {

constexpr double CLIP_SECONDS = 3.0;
constexpr double RED_UNTIL = 1.5;
constexpr int CLIP_WIDTH = 160, CLIP_HEIGHT = 120;
constexpr double TONE_HZ = 440;

inline void RunFfmpeg(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"ffmpeg", "-nostdin", "-v", "error", "-y"});
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("cannot run ffmpeg: the video tests need the ffmpeg command-line tool");
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string command;
        for (const std::string& argument : arguments) command += argument + " ";
        throw std::runtime_error("ffmpeg failed: " + command);
    }
}

inline const char* RED_THEN_BLUE =
    "color=c=red:s=160x120:r=25:d=1.5[a];color=c=blue:s=160x120:r=25:d=1.5[b];[a][b]concat=n=2:v=1:a=0";
inline const char* TONE = "sine=frequency=440:duration=3";

// The standard clip in the container the file's ending names: .webm (VP8, Vorbis) or .mp4 (H.264, AAC).
inline void MakeClip(const std::filesystem::path& file) {
    const bool mp4 = file.extension() == ".mp4";
    std::vector<std::string> arguments{"-f", "lavfi", "-i", RED_THEN_BLUE, "-f", "lavfi", "-i", TONE};
    if (mp4) {
        arguments.insert(arguments.end(), {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac"});
    } else {
        arguments.insert(arguments.end(), {"-c:v", "libvpx", "-b:v", "200k", "-c:a", "libvorbis"});
    }
    arguments.insert(arguments.end(), {"-shortest", file.string()});
    RunFfmpeg(arguments);
}

// A WebM file with the tone and no picture track.
inline void MakeSoundOnly(const std::filesystem::path& file) {
    RunFfmpeg({"-f", "lavfi", "-i", TONE, "-c:a", "libvorbis", file.string()});
}

// A WAV file of the tone (a sound container, whatever the file is called).
inline void MakeWav(const std::filesystem::path& file) {
    RunFfmpeg({"-f", "lavfi", "-i", TONE, "-f", "wav", file.string()});
}

}  // namespace engine::videotest
