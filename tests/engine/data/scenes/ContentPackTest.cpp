/*
 * Loads whole packs from a temporary folder and checks both what the pack then offers and what the
 * report says. Each test writes a manifest, scenes and templates, calls Load, and compares the
 * problems by file, path and message. Mistakes in the manifest run as a table of parameters, and
 * the later tests mix mistakes across files to fix how often and where each is reported. Apart
 * from a missing manifest, the mistakes checked for a result here still give a pack.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/data/ContentPack.h"
#include "tests/engine/data/scenes/SceneTestTypes.h"

namespace engine {
namespace {

using testsupport::PackFolder;
using ::testing::ElementsAre;
using ::testing::FieldsAre;

// These tests load with no world running: the check makes its own and leaves none behind.
class ContentPackTest : public ::testing::Test {
protected:
    // Must come before Load, since component types in the scenes are looked up by their registered
    // names.
    void SetUp() override { testsupport::RegisterSceneTestTypes(); }

    // GoogleTest builds a new fixture for each test, so each one starts with its own folder.
    PackFolder folder;
};

// The clean case: the report must be empty, and names, files and lookups must match what was
// written.
TEST_F(ContentPackTest, LoadsScenesAndTemplatesByName) {
    // The argument is the inside of the "scenes" list, in the order SceneNames returns it. The
    // first scene is left to its default here, which the check below expects to be "Main".
    folder.WriteManifest(R"("Main", "Market")");
    folder.Write("scenes/Main.json", R"({"objects": [{"name": "Square"}]})");
    folder.Write("scenes/Market.json", R"(// comments are allowed
        {"objects": []})");
    // A template is named by its path under templates/ without the extension, so this one is
    // "ui/question", and a lookup of plain "question" finds nothing.
    folder.Write("templates/ui/question.json", R"({"name": "Question"})");
    folder.Write("templates/cart.json", R"({"name": "Cart", "children": [{"template": "ui/question"}]})");
    // Neither becomes a template nor adds a problem.
    folder.Write("templates/notes.txt", "not a template");

    ContentReport report;
    auto pack = folder.Load(report);
    ASSERT_TRUE(pack);
    EXPECT_TRUE(report.Empty()) << report.Format();
    EXPECT_EQ(pack->Name(), "Test pack");
    EXPECT_EQ(pack->Version(), "1");
    EXPECT_EQ(pack->FirstScene(), "Main");
    EXPECT_THAT(pack->SceneNames(), ElementsAre("Main", "Market"));
    EXPECT_EQ(pack->Folder(), folder.Path());
    // Written in the other order above, so the names do not simply follow the order of writing.
    EXPECT_THAT(pack->TemplateNames(), ElementsAre("cart", "ui/question"));
    ASSERT_NE(pack->FindTemplate("ui/question"), nullptr);
    EXPECT_EQ(pack->FindTemplate("ui/question")->File(), "templates/ui/question.json");
    EXPECT_EQ(pack->FindTemplate("ui/question")->Pack(), pack.get());
    EXPECT_EQ(pack->FindTemplate("question"), nullptr);
    ASSERT_NE(pack->FindScene("Main"), nullptr);
    // The scene is kept as parsed JSON; dump() prints it without spaces, which is why this text
    // differs from the file's.
    EXPECT_EQ(pack->FindScene("Main")->dump(), R"({"objects":[{"name":"Square"}]})");
    // Loading must not leave a current world behind for whatever runs next.
    EXPECT_EQ(World::CurrentOrNull(), nullptr);
}

// Without pack.json there is nothing to load, so the result is null, with one problem whose path
// is empty because it concerns the whole file.
TEST_F(ContentPackTest, MissingManifestGivesNoPack) {
    ContentReport report;
    EXPECT_EQ(folder.Load(report), nullptr);
    EXPECT_THAT(report.Problems(), ElementsAre(FieldsAre("pack.json", "", R"(missing file "pack.json")")));
}

// One broken manifest with the single problem it must cause; path is a JSON pointer into
// pack.json, empty for the file as a whole.
struct ManifestMistake {
    const char* label;
    const char* manifest;
    const char* path;
    const char* message;
};

// Takes the folder and type registration from ContentPackTest and adds GetParam().
class ManifestMistakeTest : public ContentPackTest, public ::testing::WithParamInterface<ManifestMistake> {};

TEST_P(ManifestMistakeTest, IsReportedAgainstPackJson) {
    folder.Write("pack.json", GetParam().manifest);
    // The listed scene has to exist, or a missing file would add a second problem to every row.
    folder.Write("scenes/Main.json", R"({"objects": []})");
    ContentReport report;
    folder.Load(report);
    EXPECT_THAT(report.Problems(), ElementsAre(FieldsAre("pack.json", GetParam().path, GetParam().message)));
}

// The label becomes the end of the test's name, so it has to be unique and made of letters, digits
// or underscores. UnknownKey spells the field both ways, so that the wrong key is the sole problem
// and "firstScene" is not missing as well.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, ManifestMistakeTest,
    ::testing::Values(
        ManifestMistake{"MissingFirstScene", R"({"name": "P", "version": "1", "scenes": ["Main"]})", "",
                        R"(missing field "firstScene")"},
        ManifestMistake{"FirstSceneNotListed", R"({"name": "P", "version": "1", "firstScene": "Mian", "scenes": ["Main"]})",
                        "/firstScene", R"(first scene "Mian" is not in "scenes" (did you mean Main?))"},
        ManifestMistake{"ListedSceneWithoutFile",
                        R"({"name": "P", "version": "1", "firstScene": "Main", "scenes": ["Main", "Intro"]})", "/scenes/1",
                        R"(missing file "scenes/Intro.json")"},
        ManifestMistake{"SceneListedTwice",
                        R"({"name": "P", "version": "1", "firstScene": "Main", "scenes": ["Main", "Main"]})", "/scenes/1",
                        R"(scene "Main" is listed twice)"},
        ManifestMistake{"UnknownKey",
                        R"({"name": "P", "version": "1", "firstscene": "Main", "firstScene": "Main", "scenes": ["Main"]})",
                        "/firstscene", R"(unknown key "firstscene" (did you mean firstScene?))"},
        ManifestMistake{"NameNotAString", R"({"name": 3, "version": "1", "firstScene": "Main", "scenes": ["Main"]})", "/name",
                        "expected a non-empty string, found 3"}),
    [](const ::testing::TestParamInfo<ManifestMistake>& info) { return std::string(info.param.label); });

// One mistake each in the manifest, a template and a scene. The expected order is part of the
// check: manifest first, then templates, then scenes.
TEST_F(ContentPackTest, ReportsEveryMistakeOfThePackOnceEach) {
    // The second argument sets "firstScene", here misspelt on purpose.
    folder.WriteManifest(R"("Main", "Market")", "Mian");
    folder.Write("scenes/Main.json", R"({"objects": [
        {"name": "Square", "components": [{"type": "TestOthr"}]},
        {"template": "ui/question"}
    ]})");
    folder.Write("scenes/Market.json", R"({"objects": [{"template": "ui/question", "name": "Q2"}]})");
    // Used by both scenes, and still reported once, against the template file.
    folder.Write("templates/ui/question.json", R"({
        "name": "Question",
        "components": [{"type": "TestProbe", "target": "Panel/Buton"}],
        "children": [{"name": "Panel", "children": [{"name": "Button"}]}]
    })");

    ContentReport report;
    // Three problems are reported and the pack is still returned.
    ASSERT_TRUE(folder.Load(report));
    EXPECT_THAT(report.Problems(),
                ElementsAre(FieldsAre("pack.json", "/firstScene", R"(first scene "Mian" is not in "scenes" (did you mean Main?))"),
                            FieldsAre("templates/ui/question.json", "/components/0/target",
                                      R"(no object "Panel/Buton" in template "ui/question" (did you mean Panel/Button?))"),
                            FieldsAre("scenes/Main.json", "/objects/0/components/0/type",
                                      R"(unknown component type "TestOthr" (did you mean TestOther?))")));
}

// The loop gives two problems, one per template in it. Starting from loop/a, the way leads to
// loop/b and back, so the mistake is reported in b.json; starting from loop/b it is found in
// a.json. Main uses loop/a too, and that adds no third report.
TEST_F(ContentPackTest, TemplateFileMistakes) {
    folder.WriteManifest(R"("Main")");
    folder.Write("scenes/Main.json", R"({"objects": [{"template": "loop/a"}]})");
    folder.Write("templates/loop/a.json", R"({"name": "A", "children": [{"template": "loop/b"}]})");
    folder.Write("templates/loop/b.json", R"({"name": "B", "children": [{"template": "loop/a"}]})");
    folder.Write("templates/broken.json", R"({"name": "Broken",)");
    folder.Write("templates/list.json", R"([{"name": "X"}])");

    ContentReport report;
    ASSERT_TRUE(folder.Load(report));
    std::vector<std::string> lines;
    // Joined into one string so that exact lines and a StartsWith can stand in one matcher; the
    // parser's own wording after "invalid JSON" is left open. An empty path shows as two spaces in
    // a row.
    for (const ContentProblem& problem : report.Problems()) lines.push_back(problem.file + " " + problem.path + " " + problem.message);
    EXPECT_THAT(lines, ::testing::UnorderedElementsAre(
                           ::testing::StartsWith("templates/broken.json  invalid JSON"),
                           R"(templates/list.json  a template file holds one object {"name", "components", "children"}, found [{"name":"X"}])",
                           R"(templates/loop/b.json /children/0/template template "loop/a" contains itself (loop/a > loop/b > loop/a))",
                           R"(templates/loop/a.json /children/0/template template "loop/b" contains itself (loop/b > loop/a > loop/b))"));
}

}  // namespace
}  // namespace engine
