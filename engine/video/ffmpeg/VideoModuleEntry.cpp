// What the video module exports to the program that loads it (VideoModule).
#include <type_traits>

#include "engine/video/VideoModule.h"
#include "engine/video/ffmpeg/FfmpegVideoDecoder.h"

// These two functions have C linkage so the loader can find them by their plain names.
extern "C" int CrosswayVideoInterfaceVersion() { return engine::VideoModule::INTERFACE_VERSION; }

extern "C" engine::VideoDecoder* CrosswayOpenVideo(const std::filesystem::path& file, const std::string& displayName,
                                                   engine::VideoModule::LogFunction log) {
    // Nothing here keeps the pointer, so releasing the decoder falls to the caller.
    return new engine::FfmpegVideoDecoder(file, displayName, log);
}

// A symbol looked up by name carries no type, so a signature that drifts from VideoModule must
// fail the build here.
static_assert(std::is_same_v<decltype(&CrosswayVideoInterfaceVersion), engine::VideoModule::VersionFunction>);
static_assert(std::is_same_v<decltype(&CrosswayOpenVideo), engine::VideoModule::OpenFunction>);
