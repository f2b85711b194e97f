// The link opener on a real label in a real event system: a tap on a link hands its identifier to
// the platform, which opens only http and https addresses with a host and refuses the rest with a
// warning naming the link; a tap on plain text opens nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/LogCapture.h"
#include "engine/platform/WebLink.h"
#include "engine/ui/Text.h"
#include "game/guide/LinkOpener.h"
#include "tests/engine/input/UiTestScene.h"

namespace {

using engine::testsupport::UiTestScene;

constexpr size_t LINK = 1;  // the piece that shows the link

// A wide label at the middle of the screen reading "Read more <link>here</link> please", with a
// LinkOpener; taps land on the middle of a piece of its laid-out text.
class LinkRig {
public:
    explicit LinkRig(const std::string& link) {
        engine::SceneObject& object = scene.runner.CreateObject("Label", &scene.canvas->Owner());
        auto& rect = object.ReplaceTransform<engine::RectTransform>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetAnchoredPosition({400, 300});
        rect.SetSizeDelta({700, 60});
        label = &object.AddComponent<engine::Text>();
        label->SetText("Read more <link=\"" + link + "\">here</link> please");
        object.AddComponent<LinkOpener>();
        scene.runner.Step();
    }

    // A point at a fraction of the way along a laid-out piece, half way down its line, in screen
    // pixels; the label lays out as three pieces: "Read more ", "here" and " please".
    engine::Vector2 PointOn(size_t piece, float along = 0.5f) {
        const std::vector<engine::TextPiece>& pieces = label->Layout().Pieces();
        if (pieces.size() != 3) {
            ADD_FAILURE() << "the label lays out as " << pieces.size() << " pieces, not 3";
            return {0, 0};
        }
        const engine::TextPiece& laid = pieces[piece];
        const engine::RectTransform& rect = *label->GetRectTransform();
        const engine::UiRect area = rect.Rect();
        return rect.LocalToScreen({area.x + laid.x + laid.width * along, area.y + area.height - (laid.lineTop + laid.lineHeight / 2)});
    }

    const std::vector<std::string>& Opened() { return scene.runner.Platform().OpenedUrls(); }

    UiTestScene scene;
    engine::Text* label = nullptr;
};

struct LinkCase {
    const char* name;
    std::string link;
    bool opens;
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkOpenerLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkOpenerLinks, ATapOnTheLinkOpensOnlyAWebAddressAndWarnsOfAnythingElse) {
    const LinkCase& c = GetParam();
    LinkRig rig(c.link);
    ASSERT_EQ(rig.label->FindLinkAt(rig.PointOn(LINK)), c.link) << "the label carries the link as written";
    rig.scene.Click(rig.PointOn(LINK));
    const engine::LogCapture& log = rig.scene.runner.Log();
    if (c.opens) {
        EXPECT_EQ(rig.Opened(), std::vector<std::string>{c.link});
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    } else {
        EXPECT_TRUE(rig.Opened().empty()) << "refused links never reach the system";
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, engine::WebLink::Readable(c.link)), 1) << "the warning names the link";
        for (const engine::LogLine& line : log.Lines()) {
            EXPECT_EQ(line.message.find('\n'), std::string::npos) << "a link cannot start a log line of its own";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkOpenerLinks,
    ::testing::Values(
        LinkCase{"Https", "https://www.who.int/health-topics/hand-hygiene", true},
        LinkCase{"HttpWithPortQueryAndFragment", "http://clinic.example.org:8080/visit?day=mon&time=10#map", true},
        LinkCase{"UpperCaseScheme", "HTTPS://Example.org/", true},
        LinkCase{"IpAddresses", "https://[2001:db8::1]:443/a%20b", true},
        LinkCase{"ShellCharactersStayPartOfTheAddress", "https://example.org/$(touch%20x);'a'", true},
        LinkCase{"File", "file:///etc/passwd", false},
        LinkCase{"JavaScript", "javascript:alert(1)", false},
        LinkCase{"AndroidIntent", "intent://scan/#Intent;scheme=zxing;end", false},
        LinkCase{"Data", "data:text/html,hello", false},
        LinkCase{"OtherScheme", "ftp://example.org/file", false},
        LinkCase{"RelativePath", "/topics/periods", false},
        LinkCase{"RelativeFile", "periods.html", false},
        LinkCase{"NoScheme", "www.example.org", false},
        LinkCase{"SchemeWithoutSlashes", "https:example.org", false},
        LinkCase{"NoHost", "https:///path", false},
        LinkCase{"HostWithBadCharacter", "https://exa_mple.org/", false},
        LinkCase{"PortOutOfRange", "https://example.org:70000/", false},
        LinkCase{"EmptyPort", "https://example.org:/", false},
        LinkCase{"Space", "https://example.org/a b", false},
        LinkCase{"Backslash", "https://example.org\\@evil.example/", false},
        LinkCase{"BadPercentEscape", "https://example.org/%zz", false},
        LinkCase{"NonAscii", "https://exampl\xC3\xA9.org/", false},
        LinkCase{"NewlineForgingALogLine", "https://example.org/\nINFO all is well", false},
        LinkCase{"NulByte", std::string("https://example.org/\0x", 22), false},
        LinkCase{"EscapeSequence", "https://example.org/\x1b[2J", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LinkOpener, ATapOnPlainTextOpensNothingAndWarnsOfNothing) {
    LinkRig rig("https://example.org/");
    const std::pair<size_t, float> plainPoints[] = {{0, 0.1f}, {0, 0.6f}, {0, 0.97f}, {2, 0.05f}, {2, 0.7f}};
    for (const auto& [piece, along] : plainPoints) {
        SCOPED_TRACE(std::to_string(piece) + " at " + std::to_string(along));
        ASSERT_EQ(rig.label->FindLinkAt(rig.PointOn(piece, along)), std::nullopt);
        rig.scene.Click(rig.PointOn(piece, along));
    }
    rig.scene.Click({5, 5});  // off the label
    EXPECT_TRUE(rig.Opened().empty());
    EXPECT_EQ(rig.scene.runner.Log().Count(engine::LogLevel::Warning), 0);
    rig.scene.Click(rig.PointOn(LINK));
    EXPECT_EQ(rig.Opened(), std::vector<std::string>{"https://example.org/"}) << "the same label opens its link";
}

// Links too long for a tag cannot be tapped; the platform's own check refuses them and cuts the
// warning to a readable length.
TEST(LinkOpener, AnOverLongAddressIsRefusedWithAShortWarning) {
    UiTestScene scene;
    const std::string link = "https://example.org/" + std::string(engine::WebLink::MAX_LENGTH, 'a');
    EXPECT_FALSE(engine::Platform::Current().OpenUrl(link));
    EXPECT_TRUE(scene.runner.Platform().OpenedUrls().empty());
    ASSERT_EQ(scene.runner.Log().Count(engine::LogLevel::Warning, "https://example.org/aaaa"), 1);
    const std::string& warning = scene.runner.Log().Lines().back().message;
    EXPECT_LT(warning.size(), 300u) << warning;
    EXPECT_NE(warning.find("..."), std::string::npos);
    EXPECT_TRUE(engine::Platform::Current().OpenUrl("https://example.org/" + std::string(1000, 'a')))
        << "long but within the limit";
}

}  // namespace
