/*
 * Forwards opening a video to the module beside the program, handing over the display name.
 */
#include "engine/video/VideoDecoder.h"

#include "engine/video/VideoModule.h"

namespace engine {

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::filesystem::path& file, std::string displayName) {
    return VideoModule::BesideProgram().Open(file, std::move(displayName));
}

}  // namespace engine
