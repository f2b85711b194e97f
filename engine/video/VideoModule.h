#pragma once
// The video module: the ffmpeg decoder built as a shared object of its own (crossway-video.so) and
// loaded when the first video is opened, so that a run that plays or checks no video never maps
// ffmpeg and the libraries it pulls in. The program looks for it in its own folder only (found
// from the running program's path, never from content or settings), loads it once and never
// unloads it: decoders it made stay valid until the process ends. Open is safe from any thread.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/base/Log.h"

namespace engine {

class VideoDecoder;

class VideoModule {
public:
    // How the module writes to the program's log.
    using LogFunction = void (*)(LogLevel level, std::string_view message);
    // What the module exports with C names: the interface version it was built with, and a function
    // that opens a decoder (the caller owns it) or throws the engine's errors as VideoDecoder::Open.
    using VersionFunction = int (*)();
    using OpenFunction = VideoDecoder* (*)(const std::filesystem::path& file, const std::string& displayName,
                                           LogFunction log);
    static constexpr int INTERFACE_VERSION = 2;
    static constexpr const char* FILE_NAME = "crossway-video.so";
    static constexpr const char* VERSION_SYMBOL = "CrosswayVideoInterfaceVersion";
    static constexpr const char* OPEN_SYMBOL = "CrosswayOpenVideo";

    // The module in the running program's folder; what VideoDecoder::Open uses.
    static VideoModule& BesideProgram();

    explicit VideoModule(std::filesystem::path file);
    VideoModule(const VideoModule&) = delete;
    VideoModule& operator=(const VideoModule&) = delete;

    const std::filesystem::path& File() const { return file_; }
    bool Loaded() const;

    // Loads the module on first use and opens the file with it. Throws InvalidOperationError
    // starting with displayName: "video support is missing" and the module's file when the module
    // cannot be loaded (the reason is kept and given again without a second try), or why the file
    // cannot be played.
    std::unique_ptr<VideoDecoder> Open(const std::filesystem::path& file, std::string displayName);

private:
    // The module's open function; empty with failure_ set when it cannot be loaded.
    OpenFunction Load();

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    OpenFunction open_ = nullptr;
    std::string failure_;
};

}  // namespace engine
