/*
 * Finds and loads the shared object that makes video decoders, and calls into it. Open takes the
 * lock, has Load resolve the module's open function, and calls that function with the lock
 * released. Load's outcome is kept as either open_ or failure_, and once one is set Load does no
 * further work.
 */
#include "engine/video/VideoModule.h"

#include <SDL_filesystem.h>
#include <SDL_loadso.h>
#include <SDL_stdinc.h>

#include "engine/base/Errors.h"
#include "engine/video/VideoDecoder.h"

namespace engine {
namespace {

// The running program's folder, from its own path; empty when the system cannot say.
std::filesystem::path ProgramFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path folder(base);
    SDL_free(base);
    return folder;
}

}  // namespace

VideoModule& VideoModule::BesideProgram() {
    static VideoModule module([] {
        const std::filesystem::path folder = ProgramFolder();
        // An unknown folder stays an empty path, which Load reports. FILE_NAME alone would send
        // the system loader through its own search directories.
        return folder.empty() ? std::filesystem::path() : folder / FILE_NAME;
    }());
    return module;
}

VideoModule::VideoModule(std::filesystem::path file) : file_(std::move(file)) {}

bool VideoModule::Loaded() const {
    const std::lock_guard lock(mutex_);
    return open_ != nullptr;
}

VideoModule::OpenFunction VideoModule::Load() {
    // After a failure open_ is still null, so this returns null again without a second try.
    if (open_ || !failure_.empty()) return open_;
    if (file_.empty()) {
        failure_ = std::string("the program's own folder, where the video module ") + FILE_NAME +
                   " belongs, cannot be found (" + SDL_GetError() + ")";
        return nullptr;
    }
    // Never unloaded: see the header.
    void* handle = SDL_LoadObject(file_.c_str());
    if (!handle) {
        failure_ = "the video module " + file_.string() + " cannot be loaded (" + SDL_GetError() +
                   "); it is built with the game (target crossway_video) and must sit beside the program";
        return nullptr;
    }
    auto version = reinterpret_cast<VersionFunction>(SDL_LoadFunction(handle, VERSION_SYMBOL));
    auto open = reinterpret_cast<OpenFunction>(SDL_LoadFunction(handle, OPEN_SYMBOL));
    if (!version || !open) {
        failure_ = "the file " + file_.string() + " is not the game's video module (it has no " +
                   (version ? OPEN_SYMBOL : VERSION_SYMBOL) + "); build the game again";
        return nullptr;
    }
    // Checked before open is ever called, since the two sides agree on its parameters only when
    // their interface numbers match.
    if (const int built = version(); built != INTERFACE_VERSION) {
        failure_ = "the video module " + file_.string() + " belongs to another build of the game (interface " +
                   std::to_string(built) + ", this program needs " + std::to_string(INTERFACE_VERSION) +
                   "); build the game again";
        return nullptr;
    }
    open_ = open;
    return open_;
}

std::unique_ptr<VideoDecoder> VideoModule::Open(const std::filesystem::path& file, std::string displayName) {
    // Done before loading so that the error for a missing module also starts with a name.
    if (displayName.empty()) displayName = file.string();
    OpenFunction open = nullptr;
    {
        // Covers reading failure_ for the message as well. It ends before the file is opened, so a
        // slow open does not hold up other threads.
        const std::lock_guard lock(mutex_);
        open = Load();
        if (!open) throw InvalidOperationError(displayName + ": video support is missing: " + failure_);
    }
    return std::unique_ptr<VideoDecoder>(open(file, displayName, &Log::Write));
}

}  // namespace engine
