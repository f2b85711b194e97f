/*
 * Exercises the desktop and fake platforms through their public calls: which one is current, where
 * their folders lie and what they store there. The desktop tests steer folder choice through
 * environment variables, so their fixture saves both variables before a test and restores them
 * after it. They work under a temp folder and often build a second platform over the same data
 * folder, which shows what outlives an instance. The fake is checked for the opposite: separate
 * state per instance and nothing left on disk.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/base/Errors.h"
#include "engine/base/LogCapture.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/FakePlatform.h"
#include "tests/engine/platform/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

TEST(PlatformTest, CurrentIsWhatWasSetAndADestroyedPlatformIsNeverCurrent) {
    // Clears whatever an earlier test in the same process may have left current.
    Platform::SetCurrent(nullptr);
    EXPECT_FALSE(Platform::HasCurrent());
    try {
        Platform::Current();
        FAIL() << "Current() returned with no platform set";
    } catch (const InvalidOperationError& error) {
        EXPECT_NE(std::string(error.what()).find("SetCurrent"), std::string::npos) << error.what();
    }

    {
        FakePlatform platform;
        Platform::SetCurrent(&platform);
        EXPECT_EQ(&Platform::Current(), &platform);
    }
    // The platform went out of scope without a SetCurrent(nullptr), so its destruction has to
    // clear the current pointer, which would otherwise dangle.
    EXPECT_FALSE(Platform::HasCurrent());
    EXPECT_THROW(Platform::Current(), InvalidOperationError);
}

// Sets HOME and XDG_DATA_HOME for one test and puts them back afterwards.
class DesktopPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt and an empty one as "", because the two must be
            // restored differently. The value is copied since a later setenv may invalidate the
            // pointer from getenv.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) Set(name.c_str(), value);
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    TempFolder folder;
    // Built from folder, so it must stay declared after it: members are initialised in declaration
    // order.
    fs::path assets = folder / "content";

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DesktopPlatformTest, AppDataFolderComesFromXdgDataHomeThenHome) {
    struct Case {
        const char* name;
        std::optional<std::string> xdgDataHome;
        fs::path expected;
    };
    const fs::path home = folder / "home";
    const fs::path fromHome = home / ".local" / "share" / "crossway";
    // Three of the four cases expect the same path under HOME; only an absolute, non-empty
    // XDG_DATA_HOME replaces it.
    const Case cases[] = {
        {"set", (folder / "xdg").string(), folder / "xdg" / "crossway"},
        {"empty", "", fromHome},
        {"unset", std::nullopt, fromHome},
        {"relative, which the XDG rules say to ignore", "relative/data", fromHome},
    };
    Set("HOME", home.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(DesktopPlatform::DefaultAppDataPath(), c.expected);

        // With no override the constructor has to pick the default folder and create it, parents
        // included.
        DesktopPlatform platform(std::nullopt, assets);
        EXPECT_EQ(platform.AppDataPath(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
        EXPECT_EQ(platform.AssetsPath(), assets);
        // Removed so that the next case, which may expect the same path, can't pass on a folder
        // left by this one.
        fs::remove_all(c.expected);
    }
    EXPECT_FALSE(fs::exists(folder / "relative"));
}

TEST_F(DesktopPlatformTest, PrefsAndAnalyticsLiveInTheAppDataFolderAndTheOverrideWins) {
    Set("HOME", (folder / "home").string());
    Set("XDG_DATA_HOME", (folder / "xdg").string());
    // Neither custom nor data exists yet, so both levels have to be created.
    const fs::path data = folder / "custom" / "data";
    {
        DesktopPlatform platform(data, assets);
        EXPECT_EQ(platform.AppDataPath(), data);
        platform.Prefs().SetInt("runs", 1);
        EXPECT_EQ(platform.GetAnalytics().CustomEvent("started", {}), AnalyticsResult::Ok);
    }
    EXPECT_TRUE(fs::is_regular_file(data / "prefs.json"));
    EXPECT_TRUE(fs::is_regular_file(data / "analytics.jsonl"));
    // With an override given, the default locations must not even be created, although both
    // variables point to usable places.
    EXPECT_FALSE(fs::exists(folder / "home"));
    EXPECT_FALSE(fs::exists(folder / "xdg"));

    // A second instance over the same folder can know the value 1 only from prefs.json.
    DesktopPlatform again(data, assets);
    EXPECT_EQ(again.Prefs().GetInt("runs"), 1);
    EXPECT_EQ(again.Prefs().FilePath(), data / "prefs.json");

    // A folder removed while the game runs is made again when asked for.
    fs::remove_all(data);
    EXPECT_TRUE(fs::is_directory(again.AppDataPath()));
}

// The identifier is made once per data folder, kept private, and read back by every later run.
TEST_F(DesktopPlatformTest, TheDeviceIdentifierIsMadeOnceAndKeptInTheAppDataFolder) {
    const fs::path data = folder / "data";
    std::string first;
    {
        DesktopPlatform platform(data, assets);
        first = platform.DeviceUniqueIdentifier();
        EXPECT_EQ(platform.DeviceUniqueIdentifier(), first);
        EXPECT_FALSE(platform.DeviceModel().empty());
    }
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
    // Masks out the owner's bits, so the check demands only that group and others have no access
    // at all.
    EXPECT_EQ(fs::status(data / "device-id").permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    // A new instance on the same folder reads the stored identifier back, while one on another
    // folder makes its own.
    EXPECT_EQ(DesktopPlatform(data, assets).DeviceUniqueIdentifier(), first);
    EXPECT_NE(DesktopPlatform(folder / "other", assets).DeviceUniqueIdentifier(), first);
}

TEST_F(DesktopPlatformTest, AFolderThatCannotBeMadeNamesTheFolderAndTheOsError) {
    // A regular file stands where a parent folder is needed, so creating the data folder fails
    // with the system's "Not a directory" error.
    TempFolder::Write(folder / "file", "not a folder");
    const fs::path data = folder / "file" / "data";
    try {
        DesktopPlatform platform(data, assets);
        FAIL() << "a data folder under a regular file was accepted";
    } catch (const InvalidOperationError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(data.string()), std::string::npos) << message;
        EXPECT_NE(message.find("Not a directory"), std::string::npos) << message;
    }

    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    // With neither variable set there is nothing to derive a default from, yet an explicit folder
    // still works because it needs neither. TearDown puts both variables back.
    EXPECT_THROW(DesktopPlatform::DefaultAppDataPath(), InvalidOperationError);
    EXPECT_NO_THROW(DesktopPlatform(folder / "given", assets));
}

TEST(FakePlatformTest, OwnsAFreshTempFolderAndKeepsPrefsAndAnalyticsInMemory) {
    fs::path root;
    {
        FakePlatform platform;
        // Two fakes live at once so that shared roots, prefs or event lists would show up.
        FakePlatform other;
        root = platform.RootPath();
        EXPECT_NE(root, other.RootPath());
        EXPECT_EQ(root.parent_path(), fs::temp_directory_path());
        EXPECT_TRUE(fs::is_directory(platform.AppDataPath()));
        EXPECT_TRUE(fs::is_directory(platform.AssetsPath()));
        EXPECT_EQ(platform.AppDataPath().parent_path(), root);
        EXPECT_EQ(platform.AssetsPath().parent_path(), root);

        platform.Prefs().SetString("name", "Ama");
        EXPECT_FALSE(platform.Prefs().IsFileBacked());
        // Still empty after a SetString, so the value was not written to the app data folder.
        EXPECT_TRUE(fs::is_empty(platform.AppDataPath()));
        EXPECT_FALSE(other.Prefs().HasKey("name"));

        EXPECT_EQ(platform.GetAnalytics().CustomEvent("started", {{"run", 1}}), AnalyticsResult::Ok);
        EXPECT_EQ(platform.AnalyticsEvents().Count("started"), 1);
        EXPECT_EQ(other.AnalyticsEvents().Events().size(), 0u);

        platform.SetAssetsPath("/somewhere/else");
        EXPECT_EQ(platform.AssetsPath(), "/somewhere/else");

        fs::remove_all(platform.AppDataPath());
        EXPECT_TRUE(fs::is_directory(platform.AppDataPath()));
    }
    EXPECT_FALSE(fs::exists(root));
}

}  // namespace
}  // namespace engine
