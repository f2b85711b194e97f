/*
 * Checks that a pack lacking a required reference is reported precisely. For each entry in a
 * table, the test copies the bundled content to a temporary folder, rewrites one template with one
 * field erased, and loads the copy. The report must then hold a single line that gives the
 * template's file, the component's place in it and the missing field.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/common/AllTypes.h"
#include "engine/data/ContentPack.h"
#include "engine/data/JsonText.h"
#include "engine/platform/Json.h"
#include "tests/engine/data/assets/TestPack.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/ContentSubset.h"

namespace {

namespace fs = std::filesystem;

struct Removal {
    const char* file;       // a template of the bundled pack
    const char* component;  // the component type whose field goes
    const char* field;
};

// The bundled pack with one reference a screen cannot work without taken out of its template is
// refused for exactly that reference.
TEST(RequiredReferencesTest, TheBundledScreensNameWhatTheyCannotWorkWithout) {
    RegisterAllTypes();
    const Removal removals[] = {
        {"templates/screens/quiz.json", "QuizUI", "_question"},
        {"templates/screens/quiz.json", "QuizUI", "_submitButton"},
        {"templates/screens/win_overlay.json", "UIWin", "_header"},
        {"templates/screens/dilemma_screen.json", "DilemmaUI", "LeftOption"},
        {"templates/screens/character_creation.json", "CharacterCreationUI", "ConfirmButton"},
    };
    for (const Removal& removal : removals) {
        SCOPED_TRACE(std::string(removal.file) + " without " + removal.field);
        // A new folder for each removal keeps the cases apart: the copy starts complete, and
        // fs::copy, given no overwrite option, would fail on files already there.
        engine::testsupport::TempFolder folder;
        const fs::path pack = folder.Path() / "pack";
        fs::copy(gametest::ContentSubset::BundledContent(), pack, fs::copy_options::recursive);

        // Templates may hold comments, which strict JSON parsing would reject. They are lost when
        // the content is dumped back, which does not matter in the copy.
        nlohmann::json content = nlohmann::json::parse(engine::testsupport::TempFolder::Read(pack / removal.file),
                                                       nullptr, true, /*ignore_comments=*/true);
        std::string path;
        nlohmann::json& components = content["components"];
        for (size_t i = 0; i < components.size(); ++i) {
            if (components[i]["type"] != removal.component) continue;
            // The count returned by erase proves that the template had the field, so a renamed
            // field fails here and not as a puzzling report.
            ASSERT_EQ(components[i].erase(removal.field), 1u);
            // The index is part of the expected message: a component third in the list gives
            // "/components/2".
            path = "/components/" + std::to_string(i);
        }
        ASSERT_FALSE(path.empty());
        engine::testsupport::TempFolder::Write(pack / removal.file, content.dump());

        engine::ContentReport report;
        // Load still returns a pack when a reference is missing; the refusal is read from the
        // report.
        ASSERT_TRUE(engine::ContentPack::Load(pack, report));
        EXPECT_THAT(engine::testsupport::Lines(report),
                    ::testing::ElementsAre(std::string(removal.file) + " @" + path + ": missing required reference \"" +
                                           removal.field + "\" (" + engine::JsonText::WithArticle(removal.component) +
                                           " cannot work without it)"));
    }
}

}  // namespace
