/*
 * Checks loading a content pack from disk into an AssetDatabase: naming, typed lookup, references
 * between assets and to media, and the reporting of mistakes. Each test writes files into a
 * TestPack, calls Load, and inspects both the database and the ContentReport, where problems
 * gather instead of stopping the load. References are resolved after the files have been read, so
 * they may point forward or in a circle. The parameterized part adds one faulty file at a time to
 * a clean pack, and the last tests use the database directly for references and assets that come
 * from elsewhere.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "engine/base/Errors.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonFieldReader.h"
#include "tests/engine/data/assets/TestAssetTypes.h"
#include "tests/engine/data/assets/TestPack.h"

namespace engine {
namespace {

using nlohmann::json;
using testsupport::Lines;
using testsupport::TestDilemma;
using testsupport::TestPack;
using testsupport::TestQuiz;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class AssetDatabaseTest : public ::testing::Test {
protected:
    // Files name their type as text, so the types have to be registered before a Load can create
    // them.
    void SetUp() override { testsupport::RegisterTestAssetTypes(); }

    // A small clean pack that the mistakes are added to.
    void WriteCleanPack() {
        // The content is not a real image. Loading checks that the file is there but does not
        // decode it, so any bytes will do.
        pack.Write("art/map.png", "png bytes");
        // An asset is named by its path below assets/ without the ending, so this one becomes
        // "quizzes/a".
        pack.Write("assets/quizzes/a.json", R"({"type": "TestQuiz", "Question": "2 + 2?", "Answer": 4})");
        pack.Write("assets/dilemmas/market_01.json", R"({
            // a comment, as authors write them
            "type": "TestDilemma",
            "Title": "Market",
            "Portrait": "art/map.png",
            "Quizzes": ["quizzes/a"]
        })");
    }

    // Mistakes go to the shared report and a database comes back all the same, so a test has to
    // look at the report to know whether the pack was in order.
    std::unique_ptr<AssetDatabase> Load() { return AssetDatabase::Load(pack.Path(), report); }

    TestPack pack;
    ContentReport report;
};

TEST_F(AssetDatabaseTest, LoadsOneAssetPerFileAndSeveralPerFile) {
    WriteCleanPack();
    // With several assets in a file, each name is the file's own name plus the entry's:
    // "quizzes/set" and "first" give "quizzes/set/first".
    pack.Write("assets/quizzes/set.json", R"({"assets": [
        {"name": "first", "type": "TestQuiz", "Answer": 1},
        {"name": "second", "type": "TestQuiz", "Answer": 2},
        {"name": "market", "type": "TestDilemma", "FollowUp": "dilemmas/market_01"}
    ]})");
    // Only .json files count as content. This one is passed over without a report.
    pack.Write("assets/readme.txt", "not content");
    const auto database = Load();
    EXPECT_THAT(Lines(report), IsEmpty());

    std::vector<std::string> names;
    for (const Asset* asset : database->All()) names.push_back(asset->Name());
    // Files come in order of their paths, but the entries of one file keep their written order, so
    // "market" stays behind "second".
    EXPECT_THAT(names, ElementsAre("dilemmas/market_01", "quizzes/a", "quizzes/set/first", "quizzes/set/second",
                                   "quizzes/set/market"));
    const TestQuiz* second = database->Get<TestQuiz>("quizzes/set/second");
    EXPECT_EQ(second->answer, 2);
    EXPECT_EQ(second->TypeName(), "TestQuiz");
    EXPECT_EQ(second->SourceFile(), "assets/quizzes/set.json");
    EXPECT_EQ(database->Find("dilemmas/market_01")->SourceFile(), "assets/dilemmas/market_01.json");
    EXPECT_EQ(database->Get<TestDilemma>("quizzes/set/market")->followUp,
              database->Get<TestDilemma>("dilemmas/market_01"));
    // Fields the file leaves out keep the type's defaults.
    const TestDilemma* market = database->Get<TestDilemma>("dilemmas/market_01");
    EXPECT_EQ(market->title, "Market");
    // Cost and the first choice are not in the file. These values come from the type itself.
    EXPECT_EQ(market->cost, 5);
    EXPECT_EQ(market->firstChoice.text, "Yes");
    EXPECT_EQ(database->CountOfType("TestQuiz"), 3u);
    // The portrait was loaded as a Sprite, but media are kept apart and do not count.
    EXPECT_EQ(database->CountOfType("Sprite"), 0u);
    EXPECT_EQ(database->CountsByType(), (std::map<std::string, size_t>{{"TestDilemma", 2}, {"TestQuiz", 3}}));
}

TEST_F(AssetDatabaseTest, AReferenceResolvesToTheSameObjectEverywhere) {
    WriteCleanPack();
    // The upper-case ending is accepted as a Sprite. The asset below names it with an extra "./",
    // which is normalized away, so the sprite's name is the plain path.
    pack.Write("art/faces/Ann.PNG", "png bytes");
    pack.Write("assets/dilemmas/a.json", R"({"type": "TestDilemma", "FollowUp": "dilemmas/b",
                                            "Portrait": "art/map.png", "Quizzes": ["quizzes/a", "quizzes/a"]})");
    // Names a as its follow-up while a names b, so neither can be complete when it is first read.
    pack.Write("assets/dilemmas/b.json", R"({"type": "TestDilemma", "FollowUp": "dilemmas/a",
                                            "Portrait": "art/./faces/Ann.PNG", "Quizzes": [null]})");
    const auto database = Load();
    ASSERT_THAT(Lines(report), IsEmpty());

    auto* a = database->Get<TestDilemma>("dilemmas/a");
    auto* b = database->Get<TestDilemma>("dilemmas/b");
    auto* market = database->Get<TestDilemma>("dilemmas/market_01");
    auto* quiz = database->Get<TestQuiz>("quizzes/a");
    EXPECT_EQ(a->followUp, b);  // b is loaded after a
    EXPECT_EQ(b->followUp, a);
    EXPECT_THAT(a->quizzes, ElementsAre(quiz, quiz));
    EXPECT_THAT(market->quizzes, ElementsAre(quiz));
    // A null in a list is allowed and keeps its place as an empty entry.
    EXPECT_THAT(b->quizzes, ElementsAre(nullptr));

    ASSERT_NE(a->portrait, nullptr);
    // Two assets that name the same file share one Sprite, and a direct Get returns that object as
    // well.
    EXPECT_EQ(a->portrait, market->portrait);
    EXPECT_EQ(database->Get<Sprite>("art/map.png"), a->portrait);
    EXPECT_EQ(a->portrait->FullPath(), pack.Path() / "art/map.png");
    EXPECT_EQ(a->portrait->TypeName(), "Sprite");
    ASSERT_NE(b->portrait, nullptr);
    EXPECT_EQ(b->portrait->Name(), "art/faces/Ann.PNG");
    // Media are not content assets.
    EXPECT_EQ(database->All().size(), 4u);
}

// One faulty file and the single report line it must produce. The file is added to the clean pack,
// so names in the messages can refer to the market, the quiz or the map image.
struct PackMistake {
    const char* what;
    const char* file;
    const char* content;
    std::string expected;  // "file @path: message"
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PackMistake. It makes a failing case show its short label.
void PrintTo(const PackMistake& mistake, std::ostream* out) { *out << mistake.what; }

// Joins the fixture with the parameter, so these tests share the pack, the report and the helpers
// but run once per mistake.
class AssetDatabaseMistakeTest : public AssetDatabaseTest, public ::testing::WithParamInterface<PackMistake> {};

INSTANTIATE_TEST_SUITE_P(
    EachKind, AssetDatabaseMistakeTest,
    ::testing::Values(
        PackMistake{"unknown field", "assets/d.json", R"({"type": "TestDilemma", "Titel": "x"})",
                    R"(assets/d.json @/Titel: unknown field "Titel" (did you mean Title?))"},
        PackMistake{"wrong kind", "assets/d.json", R"({"type": "TestDilemma", "Urgent": "yes"})",
                    R"(assets/d.json @/Urgent: expected true or false, found "yes")"},
        PackMistake{"misspelt enum", "assets/d.json", R"({"type": "TestDilemma", "Category": "Famly"})",
                    R"(assets/d.json @/Category: unknown TestValueType "Famly" (did you mean Family?; expected Friends, Family, Education))"},
        PackMistake{"fixed array length", "assets/d.json", R"({"type": "TestDilemma", "Thresholds": [1, 2, 3, 4]})",
                    "assets/d.json @/Thresholds: expected an array of 3 elements, found 4"},
        PackMistake{"unknown type", "assets/d.json", R"({"type": "TestDilema"})",
                    R"(assets/d.json @/type: unknown asset type "TestDilema" (did you mean TestDilemma?))"},
        PackMistake{"unknown type of one of several", "assets/set.json",
                    R"({"assets": [{"name": "a", "type": "TestQuiz"}, {"name": "b", "type": "TestQiz"}]})",
                    R"(assets/set.json @/assets/1/type: unknown asset type "TestQiz" (did you mean TestQuiz?))"},
        PackMistake{"missing type", "assets/d.json", R"({"Title": "x"})", R"(assets/d.json @: missing field "type")"},
        PackMistake{"type that is not text", "assets/d.json", R"({"type": 3})",
                    "assets/d.json @/type: expected an asset type name, found 3"},
        PackMistake{"a media type as an asset", "assets/d.json", R"({"type": "Sprite"})",
                    R"(assets/d.json @/type: "Sprite" is a media type: name the file itself where it is used ("art/map.png"))"},
        PackMistake{"missing name of one of several", "assets/set.json", R"({"assets": [{"type": "TestQuiz"}]})",
                    R"(assets/set.json @/assets/0: missing field "name")"},
        PackMistake{"stray key beside several", "assets/set.json", R"({"assets": [], "names": 1})",
                    R"(assets/set.json @/names: unknown key "names" (a file of several assets holds only "assets"))"},
        PackMistake{"a file that is not an object", "assets/d.json", "[1, 2]",
                    R"(assets/d.json @: an asset file holds one asset {"type": ...} or several {"assets": [...]}, found [1,2])"},
        PackMistake{"dangling reference", "assets/d.json", R"({"type": "TestDilemma", "FollowUp": "dilemmas/markett_01"})",
                    R"(assets/d.json @/FollowUp: no asset named "dilemmas/markett_01" (did you mean dilemmas/market_01?))"},
        PackMistake{"dangling reference in a list", "assets/d.json", R"({"type": "TestDilemma", "Quizzes": ["quizzes/b"]})",
                    R"(assets/d.json @/Quizzes/0: no asset named "quizzes/b" (did you mean quizzes/a?))"},
        PackMistake{"wrong asset type", "assets/d.json", R"({"type": "TestDilemma", "FollowUp": "quizzes/a"})",
                    R"(assets/d.json @/FollowUp: "quizzes/a" is a TestQuiz, expected a TestDilemma)"},
        PackMistake{"missing media file", "assets/d.json", R"({"type": "TestDilemma", "Portrait": "art/portrait.png"})",
                    R"(assets/d.json @/Portrait: missing file "art/portrait.png")"},
        PackMistake{"misspelt media file", "assets/d.json", R"({"type": "TestDilemma", "Portrait": "art/Map.png"})",
                    R"(assets/d.json @/Portrait: missing file "art/Map.png" (did you mean art/map.png?))"},
        PackMistake{"wrong media ending", "assets/d.json", R"({"type": "TestDilemma", "Portrait": "art/map.gif"})",
                    R"(assets/d.json @/Portrait: "art/map.gif" does not end in .png, .jpg or .jpeg (a Sprite is named by its path in the pack, like "folder/name.png"))"},
        PackMistake{"media outside the pack", "assets/d.json", R"({"type": "TestDilemma", "Portrait": "../map.png"})",
                    R"(assets/d.json @/Portrait: "../map.png" leaves the pack (a Sprite is named by its path in the pack, like "folder/name.png"))"},
        PackMistake{"bad JSON syntax", "assets/d.json", "{\n  \"type\": \"TestQuiz\",\n  \"Answer\": 1\n  \"Question\": \"x\"\n}",
                    "assets/d.json @: invalid JSON at line 4, column 12: syntax error while parsing object - "
                    "unexpected string literal; expected '}'"},
        PackMistake{"duplicate name", "assets/quizzes.json", R"({"assets": [{"name": "a", "type": "TestQuiz"}]})",
                    R"(assets/quizzes/a.json @: duplicate asset name "quizzes/a" (also defined in assets/quizzes.json))"}));

TEST_P(AssetDatabaseMistakeTest, IsReportedOnceWithItsFileAndPath) {
    WriteCleanPack();
    pack.Write(GetParam().file, GetParam().content);
    const auto database = Load();
    // Exactly one line may appear: a mistake must not set off further reports, such as one for a
    // field of an asset that could not be created.
    EXPECT_THAT(Lines(report), ElementsAre(GetParam().expected));
    // The rest of the pack still loads.
    EXPECT_NE(database->Find("dilemmas/market_01"), nullptr);
    // This holds in the duplicate case too, where one of the two assets with this name is kept.
    EXPECT_NE(database->Find("quizzes/a"), nullptr);
}

TEST_F(AssetDatabaseTest, ReportsEveryMistakeOfThePackAtOnce) {
    WriteCleanPack();
    // The comma before the closing brace is invalid JSON, so the whole file is lost and yields no
    // asset.
    pack.Write("assets/a/broken.json", R"({"type": "TestQuiz", "Answer": 1,})");
    pack.Write("assets/b/typo.json", R"({"type": "TestQuz"})");
    pack.Write("assets/c/dangling.json", R"({"type": "TestDilemma", "FollowUp": "nowhere", "Cost": 7})");
    const auto database = Load();
    ASSERT_EQ(report.Count(), 3u);
    std::vector<std::string> files;
    for (const ContentProblem& problem : report.Problems()) files.push_back(problem.file);
    // Compared without regard to order, since syntax, type and reference problems may be found at
    // different stages of the load.
    EXPECT_THAT(files, UnorderedElementsAre("assets/a/broken.json", "assets/b/typo.json", "assets/c/dangling.json"));
    // An asset with a bad reference is still there, with its other fields read.
    EXPECT_EQ(database->Get<TestDilemma>("c/dangling")->cost, 7);
    EXPECT_EQ(database->Get<TestDilemma>("c/dangling")->followUp, nullptr);
    EXPECT_EQ(database->Find("a/broken"), nullptr);
    EXPECT_EQ(database->Find("b/typo"), nullptr);
    // The two clean assets and "c/dangling". The files with broken syntax or an unknown type added
    // nothing.
    EXPECT_EQ(database->All().size(), 3u);
}

TEST_F(AssetDatabaseTest, LeavesTemplateReferencesForThePack) {
    // The template is not in the pack, yet nothing is reported: the database does not resolve such
    // a name but records where it was used.
    pack.Write("assets/d.json", R"({"type": "TestDilemma", "Panel": "ui/question"})");
    const auto database = Load();
    ASSERT_THAT(Lines(report), IsEmpty());
    std::vector<PendingTemplate> templates = database->TakePendingTemplates();
    ASSERT_EQ(templates.size(), 1u);
    // The entry points straight at the field inside the loaded asset, so the database must stay
    // alive until the template has been filled in.
    EXPECT_EQ(templates[0].field, &database->Get<TestDilemma>("d")->panel);
    EXPECT_EQ(templates[0].name, "ui/question");
    EXPECT_EQ(templates[0].file, "assets/d.json");
    EXPECT_EQ(templates[0].path, "/Panel");
    // Taking hands the list over and leaves none behind, so the same reference is not processed
    // twice.
    EXPECT_TRUE(database->TakePendingTemplates().empty());
}

TEST_F(AssetDatabaseTest, APackWithoutAssetsIsAnEmptyDatabase) {
    // The temporary database lives until the end of the full expression, so All can still be read
    // here.
    EXPECT_TRUE(Load()->All().empty());
    // Even a folder that does not exist gives an empty database and no report.
    EXPECT_TRUE(AssetDatabase::Load(pack.Path() / "no such pack", report)->All().empty());
    EXPECT_THAT(Lines(report), IsEmpty());
}

TEST_F(AssetDatabaseTest, GetNamesCloseMatchesOrTheActualType) {
    WriteCleanPack();
    const auto database = Load();
    ASSERT_THAT(Lines(report), IsEmpty());
    EXPECT_EQ(database->Get<TestQuiz>("quizzes/a")->answer, 4);
    // Asking for the base type accepts an asset of whatever type. It is the same object that Find
    // returns.
    EXPECT_EQ(database->Get<Asset>("quizzes/a"), database->Find("quizzes/a"));
    // Caught by hand because the wording matters here: it has to offer the close match, which a
    // check of the exception type alone would not show.
    try {
        database->Get<TestQuiz>("quizzes/b");
        FAIL() << "no exception";
    } catch (const KeyNotFoundError& error) {
        EXPECT_STREQ(error.what(), R"(no asset named "quizzes/b" (did you mean quizzes/a?))");
    }
    try {
        // A name that exists with another type raises the same exception as an unknown one. Only
        // the text tells them apart.
        database->Get<TestDilemma>("quizzes/a");
        FAIL() << "no exception";
    } catch (const KeyNotFoundError& error) {
        EXPECT_STREQ(error.what(), R"("quizzes/a" is a TestQuiz, expected a TestDilemma)");
    }
}

// The scene loader queues the asset references of scene files and resolves them here.
TEST_F(AssetDatabaseTest, ResolvesReferencesQueuedElsewhere) {
    WriteCleanPack();
    const auto database = Load();
    ASSERT_THAT(Lines(report), IsEmpty());

    const json component = json::parse(R"({"type": "QuestionUI", "FollowUp": "dilemmas/market_01",
                                           "Portrait": "art/map.jpg", "Quizzes": ["quizzes/a", ""]})");
    TestDilemma fields;
    // Starts with the two entries in the opposite order from the JSON, so a leftover value would
    // show: the quiz has to move to the first place and the second has to be cleared.
    fields.quizzes = {nullptr, database->Get<TestQuiz>("quizzes/a")};
    PendingReferences pending;
    // The file and path given here are put in front of each report. A problem in Portrait thus
    // appears as "/objects/0/components/1/Portrait" in the scene file.
    JsonFieldReader reader(component, "scenes/Main.json", "/objects/0/components/1", report, pending);
    // This key belongs to the component entry and is not a field of TestDilemma, so it would
    // otherwise count as unknown.
    reader.IgnoreKeys({"type"});
    // Reading only queues the references in pending, together with the places to fill. The fields
    // object therefore has to stay where it is until ResolveAssets has run.
    fields.Fields(reader);
    reader.Finish();
    database->ResolveAssets(pending, report);

    // Resolving empties the queue, including the entry whose file was not found.
    EXPECT_TRUE(pending.assets.empty());
    EXPECT_EQ(fields.followUp, database->Find("dilemmas/market_01"));
    EXPECT_THAT(fields.quizzes, ElementsAre(database->Find("quizzes/a"), nullptr));  // "" sets none
    EXPECT_THAT(Lines(report), ElementsAre(R"(scenes/Main.json @/objects/0/components/1/Portrait: missing file "art/map.jpg" (did you mean art/map.png?))"));
}

TEST_F(AssetDatabaseTest, AddTakesNamedAssetsOnce) {
    AssetDatabase database;
    auto quiz = std::make_unique<TestQuiz>();
    quiz->SetIdentity("quizzes/x", "");
    // The database takes over ownership. The returned reference is to the stored object, the same
    // one that Find gives.
    Asset& added = database.Add(std::move(quiz));
    EXPECT_EQ(added.TypeName(), "TestQuiz");
    EXPECT_EQ(database.Find("quizzes/x"), &added);
    EXPECT_THAT(database.Names(), ElementsAre("quizzes/x"));

    auto again = std::make_unique<TestQuiz>();
    again->SetIdentity("quizzes/x", "TestQuiz");
    EXPECT_THROW(database.Add(std::move(again)), ArgumentError);
    // No identity was set on this one, and an asset without a name cannot be added.
    EXPECT_THROW(database.Add(std::make_unique<TestQuiz>()), ArgumentError);
    // The two refused assets have left the database as it was.
    EXPECT_EQ(database.All().size(), 1u);
}

}  // namespace
}  // namespace engine
