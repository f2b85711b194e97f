// Opening a link on the desktop for real: SDL_OpenURL starts the link handler found on PATH
// (xdg-open) with the address as its only argument. A stand-in handler records what it was given,
// and an address that would run a command if a shell read it shows that none did.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "engine/base/LogCapture.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/FakePlatform.h"
#include "engine/platform/WebLink.h"
#include "tests/engine/platform/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

// Puts a recording xdg-open first on PATH for one test.
class DesktopOpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        fs::create_directory(folder / "bin");
        const fs::path handler = folder / "bin" / "xdg-open";
        TempFolder::Write(handler, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" + Record().string() + ".part\"\nmv \"" +
                                       Record().string() + ".part\" \"" + Record().string() + "\"\n");
        ::chmod(handler.c_str(), 0755);
        ::setenv("PATH", ((folder / "bin").string() + ":" + oldPath_).c_str(), 1);
    }
    void TearDown() override { ::setenv("PATH", oldPath_.c_str(), 1); }

    fs::path Record() const { return folder / "opened.txt"; }
    // What the handler was given, once it has run (it runs in a process of its own).
    std::string WaitForRecord(double seconds) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (fs::exists(Record())) return TempFolder::Read(Record());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "";
    }

    TempFolder folder;
    std::string oldPath_;
};

TEST_F(DesktopOpenUrlTest, TheHandlerGetsTheAddressAsItsOneArgumentWithNoShellBetween) {
    DesktopPlatform platform(folder / "data", folder / "assets");
    const fs::path marker = folder / "pwned";
    // Read by a shell, this would make the marker folder; handed over as it is, it is only an address.
    const std::string url = "https://example.org/x;mkdir$IFS'" + marker.string() + "';$(mkdir$IFS'" + marker.string() + "')";
    ASSERT_EQ(WebLink::Problem(url), "") << "a well-formed address";
    EXPECT_TRUE(platform.OpenUrl(url));
    EXPECT_EQ(WaitForRecord(10), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(marker)) << "no shell ran the address";
}

TEST_F(DesktopOpenUrlTest, ARefusedAddressNeverReachesTheHandler) {
    DesktopPlatform platform(folder / "data", folder / "assets");
    LogCapture log;
    EXPECT_FALSE(platform.OpenUrl("javascript:alert(1)"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"javascript:alert(1)\" is not opened"), 1);
    // A later good address is the first thing the handler ever sees.
    EXPECT_TRUE(platform.OpenUrl("https://example.org/"));
    EXPECT_EQ(WaitForRecord(10), "1\nhttps://example.org/\n");
}

TEST(FakeOpenUrlTest, RecordsWhatItWouldOpenAndNothingItRefuses) {
    FakePlatform platform;
    LogCapture log;
    EXPECT_TRUE(platform.OpenUrl("https://example.org/a"));
    EXPECT_FALSE(platform.OpenUrl("file:///etc/passwd"));
    EXPECT_TRUE(platform.OpenUrl("http://example.org/b"));
    EXPECT_EQ(platform.OpenedUrls(), (std::vector<std::string>{"https://example.org/a", "http://example.org/b"}));
    EXPECT_EQ(log.Count(LogLevel::Warning, "its scheme is \"file\""), 1);
}

}  // namespace
}  // namespace engine
