// The game's rules the pack check holds content to (checker findings): a small chapter that keeps
// every rule loads clean, and each small change that breaks one in play is reported at the file and
// JSON path to fix.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/data/ContentPack.h"
#include "engine/ui/UiTypes.h"
#include "engine/widgets/WidgetTypes.h"
#include "game/GameTypes.h"
#include "tests/engine/data/scenes/SceneTestTypes.h"

namespace {

// The chapter: a market dilemma whose answers start the running minigame and open a flow, and start
// the touching quiz with a reaction from the catalogue; a map with icons for Home, Market and the
// community centre; a video; the community screen.
const std::map<std::string, std::string> CHAPTER = {
    {"pack.json", R"({"name": "Rules", "version": "1", "firstScene": "Chapter", "scenes": ["Chapter", "Runner"]})"},
    {"scenes/Runner.json", R"({"objects": []})"},
    {"scenes/Chapter.json", R"({"objects": [
        {"name": "GameManager", "components": [{"type": "GameManager", "Database": "dilemmas/database",
            "MiniGameScene": "Runner", "TouchingGameScreen": "Canvas/Touching"}]},
        {"name": "Localization", "components": [{"type": "Localization", "LocalizationsDb": "texts/catalogue"}]},
        {"name": "Canvas",
         "components": [{"type": "CanvasController", "MapUI": "Canvas/Map", "CommunityCenterUI": "Canvas/Community"}],
         "children": [
            {"name": "Map", "components": [{"type": "MapUI", "Holder": "Canvas/Map", "_currentLocation": "Home",
                "_locationIcons": ["Canvas/Map/Home", "Canvas/Map/Market", "Canvas/Map/CommunityCenter"]}],
             "children": [
                {"name": "Home", "components": [{"type": "Button"}, {"type": "Text"}, {"type": "LocationIcon",
                    "Type": "Home", "IconButton": "Canvas/Map/Home", "DescriptionText": "Canvas/Map/Home"}]},
                {"name": "Market", "components": [{"type": "Button"}, {"type": "Text"}, {"type": "LocationIcon",
                    "Type": "Market", "IconButton": "Canvas/Map/Market", "DescriptionText": "Canvas/Map/Market"}]},
                {"name": "CommunityCenter", "components": [{"type": "Button"}, {"type": "Text"}, {"type": "LocationIcon",
                    "Type": "CommunityCenter", "ForceOpens": "screens/community",
                    "IconButton": "Canvas/Map/CommunityCenter", "DescriptionText": "Canvas/Map/CommunityCenter"}]}]},
            {"name": "Community", "components": [{"type": "CommunityCenterScreen", "Holder": "Canvas/Community"}]},
            {"name": "Touching", "components": [{"type": "GameScreen", "Holder": "Canvas/Touching"}]}]}
    ]})"},
    {"assets/dilemmas/database.json", R"({"type": "DilemmaDatabase",
        "AllDilemmas": ["dilemmas/market_01", "dilemmas/home_01"], "AllQuizzes": ["quizzes/health"]})"},
    {"assets/dilemmas/market_01.json", R"({"type": "Dilemma", "Location": "Market", "DilemmaDescription": "Too much change?",
        "FirstChoice": {"ChoiceText": "Race home", "StartMinigame": "RunningGame", "OpensContent": "flows/next"},
        "SecondChoice": {"ChoiceText": "Give it back", "StartMinigame": "Touching", "ReactionComment": "Well done"}})"},
    {"assets/dilemmas/home_01.json", R"({"type": "Dilemma", "Location": "Home", "AvailableFromStart": false})"},
    {"assets/flows/next.json", R"({"type": "LearningFlow", "MapChoiceText": "Where now?",
        "LearningLocationOptions": [{"Location": "Home", "LocationChoiceText": "Go home", "LocationOpen": "dilemmas/home_01"}]})"},
    {"assets/videos/story.json", R"({"type": "VideoEvent", "Location": "Market", "OpensAfter": "flows/next"})"},
    {"assets/screens/community.json", R"({"type": "GenericGameScreen", "_location": "CommunityCenter", "_gameScreenToOpen": "community"})"},
    {"assets/quizzes/health.json", R"({"type": "Quiz", "Questions": [{"Question": "Wash hands?", "Answers": [{"Answer": "Yes"}]}]})"},
    {"assets/texts/catalogue.json", R"({"type": "LocalizationDb", "TextsWithSpeech": ["texts/reactions/well_done"]})"},
    {"assets/texts/reactions.json", R"({"assets": [{"name": "well_done", "type": "TextWithSpeech", "Text": "Well done",
        "IsAnswer": false, "Localizations": [{"Language": "English", "Text": "Well done"}, {"Language": "Krio", "Text": "Yu du am fayn"}]}]})"},
};

// One problem the check should report. File and path are compared whole, but the message only has
// to contain says, so the wording around that part can change without breaking a case.
struct Finding {
    // The file where the author would make the fix, which need not be the one the breach edits:
    // MinigameSceneNotListed changes pack.json and is reported at the market dilemma whose choice
    // starts the minigame.
    std::string file;
    // Array items are counted from 0, so /LearningLocationOptions/0/LocationOpen is a field of the
    // first option. The path may name a key the file lacks: FlowOpensNothing removes LocationOpen
    // and is still reported there.
    std::string path;
    std::string says;  // part of the message
};

// One small edit to the chapter, together with the problems it should cause.
struct Breach {
    // Also used as the last part of the test's name, so GoogleTest needs it to be unique among the
    // cases and without spaces or punctuation.
    const char* label;
    std::string file;  // of the chapter, changed by replacing its one text from with to
    std::string from;
    // May be empty, which takes the text out: MinigameSceneNotSet drops the whole MiniGameScene
    // entry with its trailing comma, so the JSON stays valid.
    std::string to;
    // The complete list in the order of the report. One edit can break several rules, as
    // DilemmaPlaceWithoutIcon does with three findings.
    std::vector<Finding> findings;
};

// GoogleTest prints a test's parameter through this operator; without it a failure would show the
// struct as raw bytes.
std::ostream& operator<<(std::ostream& out, const Breach& breach) { return out << breach.label; }

// The chapter's map icons are buttons with a text.
void RegisterTypes() {
    // Both the clean test and the breach fixture call this before they load a chapter. It runs
    // again for each test, so the three registrations have to bear being repeated in one process.
    engine::RegisterUiTypes();
    engine::RegisterWidgetTypes();
    RegisterGameTypes();
}

// Writes the whole chapter into the folder, with the breach's edit made in its one file, loads it
// and returns the report. A null breach writes the chapter as it stands. The loaded pack is
// dropped at once, since the tests look only at the report.
engine::ContentReport LoadChapter(const engine::testsupport::PackFolder& folder, const Breach* breach) {
    // The pair is taken by value, so the replacement below changes a copy and CHAPTER stays whole
    // for the next case.
    for (auto [file, text] : CHAPTER) {
        if (breach && file == breach->file) {
            const size_t at = text.find(breach->from);
            // The text must occur exactly once, or it would be unclear which rule the edit breaks.
            // The second search starts one character after the first match, so it finds
            // overlapping matches too.
            if (at == std::string::npos || text.find(breach->from, at + 1) != std::string::npos) {
                // This failure does not end the test: the file is written unedited and loading
                // goes on. The label and the text in the message point to the case that no longer
                // fits the chapter.
                ADD_FAILURE() << breach->label << ": \"" << breach->from << "\" is not in " << file << " once";
            } else {
                text.replace(at, breach->from.size(), breach->to);
            }
        }
        folder.Write(file, text);
    }
    engine::ContentReport report;
    // A pack is expected for a breach as well: a broken game rule is reported but does not stop
    // the content from loading.
    EXPECT_TRUE(engine::ContentPack::Load(folder.Path(), report));
    return report;
}

// The baseline for the breach tests: as the unedited chapter gives an empty report, whatever they
// find comes from their one edit.
TEST(CheckerFindingsOfGameRules, AChapterThatKeepsEveryRuleLoadsClean) {
    RegisterTypes();
    engine::testsupport::PackFolder folder;
    const engine::ContentReport report = LoadChapter(folder, nullptr);
    EXPECT_TRUE(report.Empty()) << report.Format();
}

// GoogleTest builds a new fixture for each parameter, so every breach is written through a
// PackFolder of its own.
class GameRuleBreachTest : public ::testing::TestWithParam<Breach> {
protected:
    void SetUp() override { RegisterTypes(); }
    engine::testsupport::PackFolder folder;
};

TEST_P(GameRuleBreachTest, IsReportedWhereItIsFixed) {
    const Breach& breach = GetParam();
    const engine::ContentReport report = LoadChapter(folder, &breach);
    // A fatal check, because the loop below indexes the problems by the expected findings. It also
    // catches a surplus problem, which the loop alone would pass over.
    ASSERT_EQ(report.Count(), breach.findings.size()) << report.Format();
    for (size_t i = 0; i < breach.findings.size(); ++i) {
        // Problems are matched by position, so their order counts. For DilemmaPlaceWithoutIcon the
        // dilemma's own file comes first, then the database twice, for a girl and then for a boy.
        const engine::ContentProblem& problem = report.Problems()[i];
        const Finding& expected = breach.findings[i];
        EXPECT_EQ(problem.file, expected.file);
        EXPECT_EQ(problem.path, expected.path);
        EXPECT_NE(problem.message.find(expected.says), std::string::npos)
            << problem.message << "\n  does not say: " << expected.says;
    }
}

// These names must equal keys of CHAPTER, because LoadChapter compares them to find the file to
// edit. With a name that matches none, the chapter loads unedited and the case fails on its count
// of problems.
const std::string MARKET = "assets/dilemmas/market_01.json";
const std::string FLOW = "assets/flows/next.json";
// Every case that edits the scene expects its finding in another file, at the content that relies
// on the missing or changed setting.
const std::string SCENE = "scenes/Chapter.json";
// The player starts at Home and home_01 is not available from the start, which leaves market_01 as
// the one dilemma to offer. A single edit to market_01 or to the starting place can therefore
// bring findings here, one for a girl and one for a boy.
const std::string DATABASE = "assets/dilemmas/database.json";

// Cases are grouped by the rule they break. The three about catalogue texts show what counts as a
// match for a reaction: a misspelt text does not, nor does "Well done" once its entry is marked as
// an answer, nor "Yu du am fayn", which the catalogue holds only as the Krio wording.
// NoDilemmaForGirls gives one finding where NoDilemmaFromTheStart gives two, as market_01 can
// still be offered to a boy. A new case needs a text that occurs once in its file and the full
// list of problems it causes.
INSTANTIATE_TEST_SUITE_P(
    CheckerFindingsOfGameRules, GameRuleBreachTest,
    ::testing::Values(
        // Content a choice, a flow or a video opens.
        Breach{"FollowUpCannotOpen", MARKET, R"("OpensContent": "flows/next")", R"("OpensContent": "quizzes/health")",
               {{MARKET, "/FirstChoice/OpensContent", R"(OpensContent holds "quizzes/health" (a Quiz))"}}},
        Breach{"FlowOpensAQuiz", FLOW, R"("dilemmas/home_01")", R"("quizzes/health")",
               {{FLOW, "/LearningLocationOptions/0/LocationOpen", "which cannot be opened"}}},
        Breach{"FlowOpensNothing", FLOW, R"(, "LocationOpen": "dilemmas/home_01")", "",
               {{FLOW, "/LearningLocationOptions/0/LocationOpen", "the option at Home opens nothing"}}},
        Breach{"VideoOpensAQuiz", "assets/videos/story.json", R"("flows/next")", R"("quizzes/health")",
               {{"assets/videos/story.json", "/OpensAfter", "which cannot be opened"}}},
        // The minigames a choice starts.
        Breach{"MinigameSceneNotListed", "pack.json", R"(, "Runner"])", "]",
               {{MARKET, "/FirstChoice/StartMinigame",
                 R"(the choice starts minigame RunningGame but pack.json lists no scene "Runner")"}}},
        Breach{"MinigameSceneNotSet", SCENE, R"("MiniGameScene": "Runner", )", "",
               {{MARKET, "/FirstChoice/StartMinigame", "'GameManager' in scenes/Chapter.json has no MiniGameScene"}}},
        Breach{"TouchingQuizScreenMissing", SCENE, R"(, "TouchingGameScreen": "Canvas/Touching")", "",
               {{MARKET, "/SecondChoice/StartMinigame", "the touching quiz, but the GameManager on 'GameManager'"}}},
        // The screens content opens by name.
        Breach{"ScreenNameUnknown", "assets/screens/community.json", R"("community")", R"("comunity")",
               {{"assets/screens/community.json", "/_gameScreenToOpen",
                 R"(no game screen is named "comunity" (did you mean community?))"}}},
        Breach{"ScreenNotSetOnTheManager", SCENE, R"(, "CommunityCenterUI": "Canvas/Community")", "",
               {{"assets/screens/community.json", "/_gameScreenToOpen",
                 "the CanvasController on 'Canvas' in scenes/Chapter.json has no CommunityCenterUI"}}},
        // Places on the map.
        Breach{"DilemmaPlaceWithoutIcon", MARKET, R"("Location": "Market")", R"("Location": "School")",
               {{MARKET, "/Location", "the dilemma is asked at School, but the MapUI on 'Canvas/Map'"},
                // It was the one dilemma the map could offer at the start.
                {DATABASE, "/AllDilemmas", "to a girl"},
                {DATABASE, "/AllDilemmas", "to a boy"}}},
        Breach{"FlowPlaceWithoutIcon", FLOW, R"("Location": "Home")", R"("Location": "Church")",
               {{FLOW, "/LearningLocationOptions/0/Location", "has no icon for Church"}}},
        // The text catalogue.
        Breach{"CatalogueTextMissing", MARKET, R"("Well done")", R"("Well dne")",
               {{MARKET, "/SecondChoice/ReactionComment", R"(has no text "Well dne")"}}},
        Breach{"CatalogueTextIsAnAnswer", "assets/texts/reactions.json", R"("IsAnswer": false)", R"("IsAnswer": true)",
               {{MARKET, "/SecondChoice/ReactionComment", R"(has no text "Well done")"}}},
        Breach{"CatalogueTextInOneLanguageOnly", MARKET, R"("Well done")", R"("Yu du am fayn")",
               {{MARKET, "/SecondChoice/ReactionComment", R"(has no text "Yu du am fayn")"}}},
        Breach{"NoCatalogueInTheChapter", SCENE, R"("Localization", "LocalizationsDb": "texts/catalogue")", R"("Localization")",
               {{MARKET, "/SecondChoice/ReactionComment", "has no LocalizationsDb"}}},
        // The dilemma database.
        Breach{"DatabaseEmpty", DATABASE, R"(["dilemmas/market_01", "dilemmas/home_01"])", "[]",
               {{DATABASE, "/AllDilemmas", "the dilemma database holds no dilemma"}}},
        Breach{"NoDilemmaFromTheStart", MARKET, R"("type": "Dilemma",)", R"("type": "Dilemma", "AvailableFromStart": false,)",
               {{DATABASE, "/AllDilemmas", "no dilemma of the database can be offered to a girl"},
                {DATABASE, "/AllDilemmas", "no dilemma of the database can be offered to a boy"}}},
        Breach{"NoDilemmaForGirls", MARKET, R"("type": "Dilemma",)", R"("type": "Dilemma", "FemaleAppropiate": false,)",
               {{DATABASE, "/AllDilemmas", "to a girl when the game starts"}}},
        Breach{"DilemmasOnlyWhereThePlayerStarts", SCENE, R"("_currentLocation": "Home")", R"("_currentLocation": "Market")",
               {{DATABASE, "/AllDilemmas", "other than Market where the player starts"},
                {DATABASE, "/AllDilemmas", "to a boy"}}}),
    [](const ::testing::TestParamInfo<Breach>& info) { return std::string(info.param.label); });

}  // namespace
