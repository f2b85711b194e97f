/*
 * Checks which names and symbolic links a content pack may use to reach its files. The fixture
 * writes a clean pack beside an outside folder; a table entry then spoils it with a bad name or a
 * real link, and Load turns the resulting problems into lines of text that must match the entry's
 * list exactly. Another test follows links that stay inside and looks at the names their content
 * gets. The last two tests call the name rules of PackPath directly, without loading a pack.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/ContentPack.h"
#include "engine/data/PackPath.h"
#include "tests/engine/data/scenes/SceneTestTypes.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class PathNote : public Asset {
public:
    int value = 0;
    // The JSON key is "Value" with a capital, and the files written below use the same spelling.
    void Fields(FieldVisitor& visitor) override { visitor.Field("Value", value); }
};

// These hints end the expected messages, so a change in the loader's wording has to be repeated
// here.
const char* const SCENE_HINT = " (a scene is named like \"Main\" or \"minigames/Runner\")";
const char* const SPRITE_HINT = " (a Sprite is named by its path in the pack, like \"folder/name.png\")";
// The place of the icon field in the scene that WriteScene produces: first object, first
// component. It changes with that JSON.
const char* const ICON = "scenes/Main.json @/objects/0/components/0/icon: ";

// A clean pack in <temp>/pack beside a folder <temp>/outside that it must not reach; each case
// spoils the pack with a name or a real link.
class PackPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::RegisterSceneTestTypes();
        TypeRegistry::Instance().RegisterAsset<PathNote>("PathNote");
        WriteManifest(R"(["Main"])", "Main");
        WriteScene("Main", R"("art/pic.png")");
        Write("art/pic.png", "picture bytes");
        // A real file, so the wrong-ending case is refused for its name and not because nothing is
        // there.
        Write("art/notes.txt", "not a picture");
        Write("templates/t.json", R"({"name": "T"})");
        Write("assets/note.json", R"({"type": "PathNote", "Value": 1})");
        // Load calls fs::canonical on this folder, which throws for a path that does not exist.
        fs::create_directories(Outside());
    }

public:
    // The helpers are public and const because the table's lambdas are not members and receive the
    // fixture as a const reference.
    fs::path Pack() const { return temp / "pack"; }
    fs::path Outside() const { return temp / "outside"; }

    void Write(const std::string& relative, const std::string& text) const { WriteAt(Pack() / relative, text); }
    // The path may climb out of the folder: "../x.json" lands beside the pack, exactly where the
    // escaping names in the table lead.
    void WriteOutside(const std::string& relative, const std::string& text) const { WriteAt(Outside() / relative, text); }
    // scenes is inserted as raw JSON and must be an array, while first is plain text that gets its
    // quotes here.
    void WriteManifest(const std::string& scenes, const std::string& first) const {
        Write("pack.json", R"({"name": "P", "version": "1", "firstScene": ")" + first + R"(", "scenes": )" + scenes + "}");
    }
    // icon is raw JSON too, so a path needs its own quotes and null is passed bare.
    void WriteScene(const std::string& name, const std::string& icon) const {
        Write("scenes/" + name + ".json",
              R"({"objects": [{"name": "A", "components": [{"type": "TestProbe", "icon": )" + icon + "}]}]}");
    }
    // Replaces whatever is at the pack path with a link to target (absolute, or relative to the link).
    void Link(const std::string& relative, const fs::path& target) const {
        const fs::path at = Pack() / relative;
        // create_symlink fails when something is already at the path, so the clean file or folder
        // is deleted first.
        fs::remove_all(at);
        fs::create_directories(at.parent_path());
        // A relative target counts from the folder holding the link: "../common/pic.png" placed at
        // art/pic.png leads to common/pic.png in the pack, and "." placed at assets/again leads to
        // assets itself.
        fs::create_symlink(target, at);
    }

    // "file @path: message" per problem, with the resolved pack and outside folders as <pack> and <outside>.
    std::vector<std::string> Load(std::unique_ptr<ContentPack>* loaded = nullptr) const {
        ContentReport report;
        std::unique_ptr<ContentPack> pack = ContentPack::Load(Pack(), report);
        std::vector<std::string> lines;
        for (const ContentProblem& problem : report.Problems()) {
            std::string line = problem.file + " @" + problem.path + ": " + problem.message;
            // Messages show resolved paths, and the temporary folder may itself lie behind a link,
            // so the canonical form is what has to be searched for.
            for (const auto& [folder, shown] : {std::pair{fs::canonical(Outside()).string(), "<outside>"},
                                                std::pair{fs::canonical(Pack()).string(), "<pack>"}}) {
                // Replaces repeated occurrences too, and ends because the shown text does not
                // contain the folder's path.
                for (size_t at; (at = line.find(folder)) != std::string::npos;) line.replace(at, folder.size(), shown);
            }
            lines.push_back(line);
        }
        // The pack is handed over only when the caller asks for it; otherwise it is destroyed on
        // return, which the copied lines do not depend on.
        if (loaded) *loaded = std::move(pack);
        return lines;
    }

private:
    static void WriteAt(const fs::path& full, const std::string& text) {
        fs::create_directories(full.parent_path());
        TempFolder::Write(full, text);
    }

    TempFolder temp;
};

struct Escape {
    const char* label;
    // A plain function pointer, so the lambdas in the table cannot capture and reach the pack
    // through their argument.
    void (*spoil)(const PackPathTest&);
    // The complete list in report order; an empty list means the load must find no problem.
    std::vector<std::string> expected;
};

void PrintTo(const Escape& escape, std::ostream* out) { *out << escape.label; }

// PackPathTest is already a GoogleTest fixture, so just the parameter interface is added, and
// tests without a parameter can keep using the base.
class PackEscapeTest : public PackPathTest, public ::testing::WithParamInterface<Escape> {};

// A file outside the pack that a load must not open: opening it would add a problem of its own.
const char* const NOT_CONTENT = "this file lies outside the pack";

// Where a name is at fault, the file it would lead to often exists and is valid, so a load that
// skipped the name check would succeed and the row would fail. Where a link is at fault, the
// target often holds NOT_CONTENT, so opening it would add a second problem to the list.
INSTANTIATE_TEST_SUITE_P(
    Escapes, PackEscapeTest,
    ::testing::Values(
        Escape{"SceneNameWithDotDot",
               [](const PackPathTest& t) {
                   // From the scenes folder, "../../x" leads to x.json beside the pack, and the
                   // next line puts a valid scene there.
                   t.WriteManifest(R"(["Main", "../../x"])", "Main");
                   t.WriteOutside("../x.json", R"({"objects": []})");
               },
               {std::string(R"(pack.json @/scenes/1: scene name "../../x" leaves the pack)") + SCENE_HINT}},
        Escape{"AbsoluteSceneName", [](const PackPathTest& t) { t.WriteManifest(R"(["Main", "/x"])", "Main"); },
               {std::string(R"(pack.json @/scenes/1: scene name "/x" is an absolute path)") + SCENE_HINT}},
        Escape{"FirstSceneWithDotDot", [](const PackPathTest& t) { t.WriteManifest(R"(["Main"])", "../x"); },
               {std::string(R"(pack.json @/firstScene: scene name "../x" leaves the pack)") + SCENE_HINT}},
        Escape{"SceneNameWithBackslash",
               [](const PackPathTest& t) {
                   // The raw string holds a JSON escape, so the scene name has a single backslash.
                   // The next line writes a file of that name, which is an ordinary character in
                   // file names on POSIX systems.
                   t.WriteManifest(R"(["Main", "a\\b"])", "Main");
                   t.WriteScene("a\\b", "null");
               },
               {std::string(R"(pack.json @/scenes/1: scene name "a\\b" has a backslash)") + SCENE_HINT}},
        Escape{"SceneNameWithEmptySegment",
               [](const PackPathTest& t) {
                   // File systems treat the doubled slash as one, so this name would open the
                   // scene written next if its form were not checked.
                   t.WriteManifest(R"(["Main", "minigames//Runner"])", "Main");
                   t.WriteScene("minigames/Runner", "null");
               },
               {std::string(R"(pack.json @/scenes/1: scene name "minigames//Runner" has an empty segment)") + SCENE_HINT}},
        Escape{"SceneFileLinkedOut",
               [](const PackPathTest& t) {
                   t.WriteOutside("Main.json", R"({"objects": []})");
                   // The name "Main" is fine here, so the refusal has to come from following the
                   // link.
                   t.Link("scenes/Main.json", t.Outside() / "Main.json");
               },
               {R"(scenes/Main.json @: the file is a link to "<outside>/Main.json", outside the pack)"}},
        Escape{"AssetFileLinkedOut",
               [](const PackPathTest& t) {
                   t.WriteOutside("note.json", NOT_CONTENT);
                   t.Link("assets/note.json", t.Outside() / "note.json");
               },
               {R"(assets/note.json @: the file is a link to "<outside>/note.json", outside the pack)"}},
        Escape{"AssetFolderLinkedOut",
               [](const PackPathTest& t) {
                   t.WriteOutside("shared/secret.json", NOT_CONTENT);
                   // The folder is reported once as a link, and the file inside it gets no line of
                   // its own.
                   t.Link("assets/shared", t.Outside() / "shared");
               },
               {R"(assets/shared @: the folder is a link to "<outside>/shared", outside the pack)"}},
        Escape{"AssetsFolderLinkedOut",
               [](const PackPathTest& t) {
                   t.WriteOutside("assets/secret.json", NOT_CONTENT);
                   // Link removes the clean assets folder and its note first, so the single
                   // expected line concerns the root folder itself.
                   t.Link("assets", t.Outside() / "assets");
               },
               {R"(assets @: the folder is a link to "<outside>/assets", outside the pack)"}},
        Escape{"AssetFolderLinkedToOneHoldingIt", [](const PackPathTest& t) { t.Link("assets/again", "."); },
               {R"(assets/again @: the folder is a link to "<pack>/assets", a folder that holds it)"}},
        Escape{"TemplateFileLinkedOut",
               [](const PackPathTest& t) {
                   t.WriteOutside("t.json", NOT_CONTENT);
                   t.Link("templates/t.json", t.Outside() / "t.json");
               },
               {R"(templates/t.json @: the file is a link to "<outside>/t.json", outside the pack)"}},
        Escape{"MediaFileLinkedOut",
               [](const PackPathTest& t) {
                   t.WriteOutside("pic.png", "picture bytes");
                   t.Link("art/pic.png", t.Outside() / "pic.png");
               },
               {std::string(ICON) + R"("art/pic.png" is a link to "<outside>/pic.png", outside the pack)" + SPRITE_HINT}},
        Escape{"MediaThroughAFolderLinkedOut",
               [](const PackPathTest& t) {
                   t.WriteOutside("art/pic.png", "picture bytes");
                   // The picture is an ordinary file and its parent folder is the link, hence
                   // "goes through a link" instead of "is a link".
                   t.Link("art", t.Outside() / "art");
               },
               {std::string(ICON) + R"("art/pic.png" goes through a link to "<outside>/art/pic.png", outside the pack)" +
                SPRITE_HINT}},
        Escape{"MediaWithDotDot",
               [](const PackPathTest& t) {
                   t.WriteOutside("../x.png", "picture bytes");
                   // The first ".." cancels "a" and the second climbs above the pack. No folder
                   // "a" is created, so the name is judged by its text.
                   t.WriteScene("Main", R"("a/../../x.png")");
               },
               {std::string(ICON) + R"("a/../../x.png" leaves the pack)" + SPRITE_HINT}},
        Escape{"MediaWithTheWrongEnding", [](const PackPathTest& t) { t.WriteScene("Main", R"("art/notes.txt")"); },
               {std::string(ICON) + R"("art/notes.txt" does not end in .png, .jpg or .jpeg)" + SPRITE_HINT}},
        Escape{"MediaEndingAfterANul", [](const PackPathTest& t) { t.WriteScene("Main", R"("art/notes.txt\u0000.png")"); },
               {std::string(ICON) + R"("art/notes.txt\u0000.png" has a control character)" + SPRITE_HINT}},
        Escape{"LinksThatStayInside",
               [](const PackPathTest& t) {
                   t.Write("common/pic.png", "picture bytes");
                   t.Write("common/Main.json", R"({"objects": []})");
                   // One link is relative and the next absolute; both end inside the pack, so
                   // neither form is refused for its own sake.
                   t.Link("art/pic.png", "../common/pic.png");
                   t.Link("scenes/Main.json", t.Pack() / "common/Main.json");
               },
               {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_P(PackEscapeTest, IsRefusedWithoutOpeningIt) {
    // Runs after SetUp, so each entry starts from the clean pack and its own change accounts for
    // the problems.
    GetParam().spoil(*this);
    EXPECT_THAT(Load(), ElementsAreArray(GetParam().expected));
}

TEST_F(PackPathTest, LinksInsideThePackAreFollowed) {
    Write("common/pic.png", "picture bytes");
    Write("common/t.json", R"({"name": "Shared"})");
    Write("common/notes/a.json", R"({"type": "PathNote", "Value": 7})");
    Link("art/pic.png", "../common/pic.png");
    Link("templates/shared.json", Pack() / "common/t.json");
    // Links a whole folder, so the note inside it is found by a path that goes through the link.
    Link("assets/linked", "../common/notes");

    std::unique_ptr<ContentPack> pack;
    // Stops on a problem, because the lines below dereference the pack.
    ASSERT_THAT(Load(&pack), IsEmpty());
    const Sprite* picture = pack->Assets().Get<Sprite>("art/pic.png");
    // The sprite keeps the path it was named by, not the resolved path of the link's target.
    EXPECT_EQ(picture->FullPath(), Pack() / "art/pic.png");
    // The asset is named after the link's place under assets, "linked/a", and the value 7 tells it
    // from the clean note, which has 1.
    EXPECT_EQ(pack->Assets().Get<PathNote>("linked/a")->value, 7);
    // The template is named after the link's file, shared.json, and neither after its target
    // t.json nor after the "Shared" in the JSON.
    ASSERT_NE(pack->FindTemplate("shared"), nullptr);
    EXPECT_EQ(pack->FindTemplate("shared")->File(), "templates/shared.json");
}

struct NameCase {
    const char* name;
    const char* refusal;  // "" when the name passes
    // Compared only for names that pass CheckName; the scene name test does not read it.
    const char* normalised;
};

// The form of a name, before the file system is asked.
TEST(PackPathNameTest, RefusesAnythingButARelativePathWithItsEnding) {
    const PackPath pack("pack");
    const std::vector<std::string> endings = {".png", ".jpg"};
    // "./art/../art/Map.PNG" drops the dot, cancels "art/..", and gives "art/Map.PNG": the ending
    // matches ".png" whatever its case, and the name keeps its capitals. In "art/..png" the dots
    // are part of a file name, not a step upwards, so it passes. A slash at the end counts as an
    // empty last segment.
    for (const NameCase& row : std::vector<NameCase>{
             {"art/map.png", "", "art/map.png"},
             {"./art/../art/Map.PNG", "", "art/Map.PNG"},
             {"", "is empty", ""},
             {"C:/art/map.png", "names a drive", ""},
             {"c:map.png", "names a drive", ""},
             {"//server/map.png", "is an absolute path", ""},
             {"art\\..\\..\\map.png", "has a backslash", ""},
             {"art/map.png/", "has an empty segment", ""},
             {"art/\tmap.png", "has a control character", ""},
             {"art/../..", "leaves the pack", ""},
             {"art/map.png.txt", "does not end in .png or .jpg", ""},
             {"art/..png", "", "art/..png"},
         }) {
        const PackPath::Checked checked = pack.CheckName(row.name, endings);
        EXPECT_EQ(checked.refusal, row.refusal) << row.name;
        // Checked is true when the name passed, so name and full are not examined for a refused
        // one.
        if (checked) {
            EXPECT_EQ(checked.name, row.normalised) << row.name;
            EXPECT_EQ(checked.full, fs::path("pack") / row.normalised) << row.name;
        }
    }
}

TEST(PackPathNameTest, SceneNamesArePlain) {
    // Stricter than CheckName, since a scene name is not normalised: "./Main" is refused for its
    // dot, and "minigames/../Main" for its ".." even though it would end up inside. For "Mäin" the
    // message must quote the whole character, which takes two bytes in UTF-8.
    for (const NameCase& row : std::vector<NameCase>{
             {"Main", "", ""},
             {"minigames/Runner_2-b", "", ""},
             {"minigames/../Main", "leaves the pack", ""},
             {"./Main", R"(has ".", which a scene name cannot hold)", ""},
             {"Main Menu", R"(has " ", which a scene name cannot hold)", ""},
             {"Mäin", R"(has "ä", which a scene name cannot hold)", ""},
             {"minigames/", "has an empty segment", ""},
         }) {
        EXPECT_EQ(PackPath::SceneNameRefusal(row.name), row.refusal) << row.name;
    }
}

}  // namespace
}  // namespace engine
