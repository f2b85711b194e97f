/*
 * Checks what a platform does when the game hands something to the outside: opening a web address,
 * sharing a text, and noticing that the player has come back. URL and focus rules run on the fake
 * platform, which records what it was asked to do. Share tests run on the desktop platform, which
 * takes its list of installed apps from an environment variable and reports a share in the log.
 * That variable is process-wide, so the fixture restores it after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/base/LogCapture.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/FakePlatform.h"
#include "tests/engine/platform/TempFolder.h"

namespace engine {
namespace {

struct UrlCase {
    const char* url;
    bool opened;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of UrlCase.
// Failures then show the address instead of raw bytes.
void PrintTo(const UrlCase& row, std::ostream* out) { *out << '"' << row.url << '"'; }

class OpenUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(OpenUrlTest, OnlyWebAddressesAreOpened) {
    FakePlatform platform;
    const UrlCase& row = GetParam();
    LogCapture log;
    EXPECT_EQ(platform.OpenUrl(row.url), row.opened);
    // A refused address must leave no trace in the list, and a refusal must also log a warning
    // that an accepted address does not.
    EXPECT_EQ(platform.OpenedUrls(), row.opened ? std::vector<std::string>{row.url} : std::vector<std::string>{});
    EXPECT_EQ(log.Contains(LogLevel::Warning, "is not opened"), !row.opened);
}

INSTANTIATE_TEST_SUITE_P(Schemes, OpenUrlTest,
                         ::testing::Values(UrlCase{"https://example.org/share?text=a%20b", true},
                                           UrlCase{"http://example.org", true}, UrlCase{"HTTPS://EXAMPLE.ORG", true},
                                           UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                                           UrlCase{"https:example.org", false}, UrlCase{"https://", false},
                                           UrlCase{"example.org", false}, UrlCase{"", false},
                                           UrlCase{"httpx://example.org", false}));

TEST(FocusTest, OnlyGettingTheFocusBackAfterLosingItCounts) {
    FakePlatform platform;
    EXPECT_TRUE(platform.HasFocus());
    // The platform starts focused, so being told so again is not a gain.
    platform.NotifyFocusChanged(true);
    EXPECT_EQ(platform.FocusGains(), 0);
    platform.NotifyFocusChanged(false);
    // A repeated loss changes nothing: the two losses followed by one return count as a single
    // gain.
    platform.NotifyFocusChanged(false);
    EXPECT_FALSE(platform.HasFocus());
    EXPECT_EQ(platform.FocusGains(), 0);
    platform.NotifyFocusChanged(true);
    EXPECT_EQ(platform.FocusGains(), 1);
}

// The desktop's installed apps come from CROSSWAY_SHARE_APPS, set for one test and put back after.
class DesktopShareTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv(DesktopPlatform::SHARE_APPS_VARIABLE);
        if (old) saved_ = old;
        // Kept apart from saved_, because an empty string there could mean either an empty
        // variable or none.
        hadValue_ = old != nullptr;
    }
    void TearDown() override {
        if (hadValue_) {
            ::setenv(DesktopPlatform::SHARE_APPS_VARIABLE, saved_.c_str(), 1);
        } else {
            ::unsetenv(DesktopPlatform::SHARE_APPS_VARIABLE);
        }
    }
    testsupport::TempFolder data, assets;
    std::string saved_;
    bool hadValue_ = false;
};

TEST_F(DesktopShareTest, TheInstalledAppsAreTheSettingsPackageNames) {
    // A null setting stands for an unset variable. The last row shows the parsing: spaces and tabs
    // around names are trimmed, the empty entry between two commas is dropped, and order and
    // letter case are kept.
    const std::vector<std::pair<const char*, std::vector<std::string>>> rows{
        {nullptr, {}},
        {"", {}},
        {"com.whatsapp", {"com.whatsapp"}},
        {" com.whatsapp , com.Facebook.katana,,\tcom.instagram.android ", {"com.whatsapp", "com.Facebook.katana", "com.instagram.android"}},
    };
    // One platform serves all rows, so the variable has to be read at each call and not once at
    // construction.
    DesktopPlatform platform(data.Path(), assets.Path());
    for (const auto& [setting, expected] : rows) {
        setting ? ::setenv(DesktopPlatform::SHARE_APPS_VARIABLE, setting, 1)
                : ::unsetenv(DesktopPlatform::SHARE_APPS_VARIABLE);
        EXPECT_EQ(platform.InstalledPackages(), expected) << (setting ? setting : "(unset)");
    }
}

TEST_F(DesktopShareTest, AShareWithoutAWebPageLogsWhatAPhoneWouldBeSent) {
    LogCapture log;
    DesktopPlatform platform(data.Path(), assets.Path());
    ShareRequest request;
    request.subject = "I got 3 points";
    request.text = "I got 3 points\nlink";
    request.packageName = "com.whatsapp";
    request.chooserTitle = "Share your high score";
    platform.Share(request);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "android.intent.action.SEND (text/plain) for com.whatsapp"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "\"Share your high score\""));
}

TEST(WebShareAddressTest, TheTextIsPercentEncodedWhereThePageMarksIt) {
    ShareRequest request;
    request.text = "I got 20 points! Can you beat me?\nhttps://example.org/a?b=c&d";
    request.webSharePage = "https://share.example.org/send?text={text}";
    // Everything in the text that could end or split the query value is escaped: a space becomes
    // %20, the line break %0A, and the & of the shared link %26, so the link stays inside the one
    // text parameter.
    EXPECT_EQ(DesktopPlatform::WebShareAddress(request),
              "https://share.example.org/send?text=I%20got%2020%20points%21%20Can%20you%20beat%20me%3F%0Ahttps%3A%2F%2F"
              "example.org%2Fa%3Fb%3Dc%26d");
    // Without the {text} marker the page address comes back unchanged and the text is not added to
    // it.
    request.webSharePage = "https://share.example.org/page";
    EXPECT_EQ(DesktopPlatform::WebShareAddress(request), "https://share.example.org/page");
}

}  // namespace
}  // namespace engine
