/*
 * Checks that the video module and the FFmpeg libraries enter the process only when a video is
 * first opened, and that a module which cannot be used gives a clear error. The first test reads
 * the process's memory map before and after an open, so it depends on no earlier video in the same
 * process. The second builds its own VideoModule objects and leaves the shared one alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Errors.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoModule.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/video/VideoFiles.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using namespace videotest;

// Whether a shared library whose file name starts with the stem is mapped into this process.
bool Mapped(const std::string& stem) {
    // Each line of the map ends in the mapped file's path, if it has one. Comparing only the start
    // of the last path component lets libavcodec match whatever version suffix follows.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const size_t slash = line.rfind('/');
        if (slash != std::string::npos && line.compare(slash + 1, stem.size(), stem) == 0) return true;
    }
    return false;
}

// Gives the path of the loaded file that contains the symbol, or an empty string if the lookup
// finds none.
std::string FileOf(const void* symbol) {
    Dl_info info{};
    return dladdr(symbol, &info) && info.dli_fname ? info.dli_fname : "";
}

TEST(VideoModuleTest, FfmpegIsMappedOnlyOnceAVideoIsOpened) {
    // A loaded module would make the checks for absence fail for no good reason, so the test is
    // skipped then.
    if (VideoModule::BesideProgram().Loaded()) GTEST_SKIP() << "an earlier case of this process opened a video";
    for (const char* library : {"crossway-video", "libavformat", "libavcodec", "libswscale", "libswresample"}) {
        EXPECT_FALSE(Mapped(library)) << library << " is mapped before any video";
    }
    EXPECT_NEAR(VideoDecoder::Open(ClipFile("clip.webm"), "video/clip.webm")->Duration(), CLIP_SECONDS, 0.1);
    EXPECT_TRUE(VideoModule::BesideProgram().Loaded());
    EXPECT_EQ(VideoModule::BesideProgram().File().parent_path(), std::filesystem::read_symlink("/proc/self/exe").parent_path())
        << "the module is looked for beside the program";
    for (const char* library : {"crossway-video", "libavformat", "libavcodec"}) EXPECT_TRUE(Mapped(library)) << library;
}

TEST(VideoModuleTest, AModuleThatCannotBeLoadedIsAnErrorNamingItsFileAndTheVideo) {
    testsupport::TempFolder folder;
    testsupport::TempFolder::Write(folder / "text.so", "not a shared object\n");
    struct Case {
        const char* name;
        std::filesystem::path file;
        const char* says;
    };
    const Case cases[] = {
        {"missing", folder / "crossway-video.so", "cannot be loaded"},
        {"not a shared object", folder / "text.so", "cannot be loaded"},
        {"a library of something else", FileOf(reinterpret_cast<const void*>(&SDL_Init)), "is not the game's video module"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoModule module(c.file);
        // The second attempt shows that a failed load is not remembered as a success and reports
        // the same complete message.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                module.Open(ClipFile("clip.webm"), "video/intro.webm");
                ADD_FAILURE() << "opened";
            } catch (const InvalidOperationError& error) {
                EXPECT_THAT(error.what(), StartsWith("video/intro.webm: video support is missing: "));
                EXPECT_THAT(error.what(), HasSubstr(c.file.string()));
                EXPECT_THAT(error.what(), HasSubstr(c.says));
            }
        }
        EXPECT_FALSE(module.Loaded());
    }
}

}  // namespace
}  // namespace engine
