// The checker's authoring warnings: slips in the player's name placeholder, dilemmas no location can
// offer and content nothing reaches, each at the file and JSON path to fix, on a small chapter that
// breaks each rule once beside near misses that keep it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/ContentPack.h"
#include "engine/ui/UiTypes.h"
#include "engine/widgets/WidgetTypes.h"
#include "engine/data/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/core/ContentLinks.h"
#include "game/core/NamePlaceholderCheck.h"

namespace {

using Crossway::NamePlaceholderCheck;

std::filesystem::path Fixture() {
    return std::filesystem::path(CROSSWAY_CONTENT_DIR).parent_path() / "tests/fixtures/authoring_pack";
}

struct PlaceholderCase {
    const char* text;
    std::vector<std::string> slips;  // as written, in order
};

TEST(NamePlaceholderSlips, AreFoundWhereTheGameWouldNotPutTheName) {
    const std::vector<PlaceholderCase> table = {
        // Used right, or not the placeholder at all.
        {"&ch, come here", {}},
        {"Is it &ch's turn? &ch&ch", {}},
        {"&ch", {}},
        {"", {}},
        {"Fish & chips, Tom & Charlie, R&D, R&H", {}},
        {"Salt &amp; pepper &check;", {}},
        {"A & c, 50% chance, #1", {}},
        // Case, spaces, glued letters.
        {"Well done, &CH!", {"&CH"}},
        {"&Ch, hello", {"&Ch"}},
        {"Hello & ch.", {"& ch"}},
        {"Hello &c h.", {"&c h"}},
        {"Hello & C H", {"& C H"}},
        {"Thank you, &chh.", {"&chh"}},
        {"&chris", {"&chris"}},
        {"Tɛnki, &chɛ", {"&chɛ"}},
        // A letter left out, added, changed or swapped; a wrong sign.
        {"Hi &c!", {"&c"}},
        {"Hi &h!", {"&h"}},
        {"Hi &hc!", {"&hc"}},
        {"Hi &cch!", {"&cch"}},
        {"Hi &xh!", {"&xh"}},
        {"Hi $ch and %ch", {"$ch", "%ch"}},
        // Every slip of a text, right uses between them left alone.
        {"&CH and &ch and & ch", {"&CH", "& ch"}},
    };
    for (const PlaceholderCase& c : table) {
        std::vector<std::string> found;
        for (const NamePlaceholderCheck::Slip& slip : NamePlaceholderCheck::Find(c.text)) {
            found.push_back(slip.written);
            EXPECT_EQ(std::string_view(c.text).substr(slip.at, slip.written.size()), slip.written) << c.text;
            EXPECT_NE(slip.why.find("&ch"), std::string::npos) << c.text << ": the fix names the placeholder";
        }
        EXPECT_EQ(found, c.slips) << c.text;
    }
}

struct Expected {
    std::string file;
    std::string path;
    std::string says;  // part of the warning
};

TEST(AuthoringWarnings, EachBreachIsWarnedAtItsFileAndPathAndTheNearMissesAreNot) {
    // The map's icons are buttons with a text.
    engine::RegisterUiTypes();
    engine::RegisterWidgetTypes();
    RegisterGameTypes();
    engine::ContentReport report;
    ASSERT_TRUE(engine::ContentPack::Load(Fixture(), report));
    EXPECT_TRUE(report.Empty()) << "authoring findings are warnings, not problems:\n" << report.Format();

    const std::string lines = "assets/texts/lines.json";
    const std::string upper = "\"&CH\" is not in small letters";
    const std::string glued = "\"&chh\" glues the player's name to \"h\"";
    const std::string split = "\"&c h\" has a space in it";
    std::vector<Expected> expected = {
        // The name placeholder: in a text's own words and in each variant that has the slip.
        {lines, "/assets/3/Text", upper},
        {lines, "/assets/3/Localizations/2/Text", upper},
        {lines, "/assets/3/Localizations/3/Text", upper},
        {lines, "/assets/4/Text", glued},
        {lines, "/assets/4/Localizations/2/Text", glued},
        {lines, "/assets/4/Localizations/3/Text", glued},
        {lines, "/assets/5/Text", split},
        {lines, "/assets/5/Localizations/2/Text", split},
        {lines, "/assets/5/Localizations/3/Text", split},
        {"assets/dilemmas/held_back.json", "/DilemmaDescription", "\"& ch\" has a space in it"},
        {"assets/flows/next.json", "/LearningLocationOptions/0/LocationChoiceText", "\"&Ch\" is not in small letters"},
        // Dilemmas the map never offers.
        {"assets/dilemmas/held_back.json", "/AvailableFromStart",
         "held back (AvailableFromStart is false) and no choice's TriggersDilemma or GameManager's WinDilemmas"},
        {"assets/dilemmas/for_nobody.json", "/MaleAppropiate", "so it is offered to no player"},
        {"assets/dilemmas/old.json", "",
         "in no dilemma database a chapter plays (\"dilemmas/database\") and no choice or win brings it in"},
        // Content nothing reaches; the text only the lost dilemma names is counted in its warning.
        {"assets/dilemmas/lost.json", "",
         "no scene or template reaches the Dilemma \"dilemmas/lost\" (nor the 1 asset only it leads to)"},
        {"assets/texts/orphan.json", "/assets/0", "reaches the TextWithSpeech \"texts/orphan/line\""},
        {"assets/quizzes/unlisted.json", "", "reaches the Quiz \"quizzes/unlisted\", so the player never meets it: list"},
        {"assets/topics/unused.json", "", "reaches the TopicInformation \"topics/unused\""},
    };
    for (const engine::ContentProblem& warning : report.Warnings()) {
        const auto match = std::find_if(expected.begin(), expected.end(), [&](const Expected& e) {
            return e.file == warning.file && e.path == warning.path && warning.message.find(e.says) != std::string::npos;
        });
        if (match == expected.end()) {
            ADD_FAILURE() << "unexpected warning: " << warning.file << ":" << warning.path << ": " << warning.message;
        } else {
            expected.erase(match);
        }
    }
    for (const Expected& missing : expected) {
        ADD_FAILURE() << "no warning at " << missing.file << ":" << missing.path << " saying: " << missing.says;
    }
}

// The kinds the reach check takes as reached are asset kinds the game has, each with its reason: a
// misspelt kind would leave its assets warned about (or another kind's hidden).
TEST(AuthoringWarnings, TheKindsTakenAsReachedAreRegisteredAssetKindsWithAReason) {
    RegisterGameTypes();
    for (const Crossway::ContentLinks::RootKind& kind : Crossway::ContentLinks::ROOT_KINDS) {
        EXPECT_TRUE(engine::TypeRegistry::Instance().HasAsset(kind.typeName)) << kind.typeName;
        EXPECT_FALSE(kind.reason.empty()) << kind.typeName;
    }
}

}  // namespace
