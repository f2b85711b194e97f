/*
 * Starts SDL_image's loaders once per process and pairs each successful video start with one stop.
 */
#include "engine/render/SdlContext.h"

#include <SDL.h>
#include <SDL_image.h>

#include <mutex>
#include <string>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

void StartImageLoaders() {
    static std::once_flag once;
    std::call_once(once, [] {
        const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
        const int started = IMG_Init(wanted);
        // IMG_Init returns the loaders that did start, so one may be missing; that only warns, and
        // construction goes on.
        if ((started & wanted) != wanted) {
            Log::Warning(std::string("SDL_image could not start all picture loaders (PNG and JPEG): ") + IMG_GetError());
        }
    });
}

}  // namespace

SdlContext::SdlContext(bool video) : video_(video) {
    StartImageLoaders();
    // A throw here skips the destructor, so a failed start is not matched by a quit.
    if (video_ && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw InvalidOperationError(std::string("no display is available (SDL: ") + SDL_GetError() +
                                    "); run with --headless");
    }
}

SdlContext::~SdlContext() {
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace engine
