// Content assets authored as JSON: references between them resolve to the same objects, the
// catalogue serves lookups once a scene's Localization names it, and the demo chapter's own
// content assets load clean and hold what the chapter needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentPack.h"
#include "engine/data/SceneManager.h"
#include "engine/testing/HeadlessRunner.h"
#include "game/GameTypes.h"
#include "game/core/Dilemma.h"
#include "game/core/DilemmaDatabase.h"
#include "game/core/QuestionnaireRequirement.h"
#include "game/core/Quiz.h"
#include "game/core/TopicInformation.h"
#include "game/speech/Localization.h"
#include "tests/engine/data/scenes/SceneTestTypes.h"
#include "tests/game/ContentSubset.h"

namespace {

using Crossway::Dilemma;
using Crossway::LocationType;

// Writes a small pack in which dilemmas, texts, a quiz, a topic and a requirement refer to one
// another by name. An asset's name is its path below assets without the extension, such as
// dilemmas/school_01.
class ContentSmallPack : public ::testing::Test {
protected:
    void SetUp() override {
        // The JSON names its types as strings, so they must be registered before the pack is
        // loaded.
        RegisterGameTypes();
        folder.WriteManifest(R"("Main")");
        // The scene ties the catalogue to the Localization component. The reaction lookup at the
        // end of the test depends on this link.
        folder.Write("scenes/Main.json", R"({"objects": [
            {"name": "Localization", "components": [{"type": "Localization", "LocalizationsDb": "texts/catalogue"}]}
        ]})");
        // The second choice has a ReactionComment but no reactionCommentWithSpeech, so its spoken
        // text can be found only by matching the words. The comment inside the JSON is accepted by
        // the loader, since the test expects an empty report.
        folder.Write("assets/dilemmas/school_01.json", R"({
            // A friend asks to copy homework; the first answer brings a follow-up dilemma.
            "type": "Dilemma", "Location": "School", "WhoIsAsking": "FriendBoy",
            "DilemmaDescription": "&ch, can I copy your homework?",
            "dilemmaDescriptionText": "texts/school_01/description",
            "TopicInformation": "topics/homework",
            "completesRequirement": "requirements/school",
            "FirstChoice": {"ChoiceText": "Yes, take it", "choiceTextWithSpeech": "texts/school_01/first",
                            "TriggersDilemma": "dilemmas/school_02",
                            "AffectedValues": [{"ValueType": "Friends", "Value": 10}, {"ValueType": "Education", "Value": -10}]},
            "SecondChoice": {"ChoiceText": "Let us do it together", "choiceTextWithSpeech": "texts/school_01/second",
                             "ReactionComment": "Kind and honest", "OpensContent": "dilemmas/school_02",
                             "AffectedValues": [{"ValueType": "Education", "Value": 10}]}
        })");
        // AvailableFromStart is true by default, so false here shows that the authored value was
        // read.
        folder.Write("assets/dilemmas/school_02.json",
                     R"({"type": "Dilemma", "Location": "School", "AvailableFromStart": false,
                         "DilemmaDescription": "The teacher saw two copies."})");
        folder.Write("assets/dilemmas/database.json", R"({"type": "DilemmaDatabase",
            "AllDilemmas": ["dilemmas/school_01", "dilemmas/school_02"], "AllQuizzes": ["quizzes/health"]})");
        // The quiz question reuses the dilemma's description text, which lets the test check that
        // two owners share one object.
        folder.Write("assets/quizzes/health.json", R"({"type": "Quiz", "GameValueType": "Education",
            "Questions": [{"Question": "Wash hands before eating?", "speech": "texts/school_01/description",
                           "Answers": [{"Answer": "Yes", "IsCorrectAnswer": true}, {"Answer": "No"}]}]})");
        folder.Write("assets/topics/homework.json", R"({"type": "TopicInformation", "headline": "Homework"})");
        folder.Write("assets/requirements/school.json", R"({"type": "QuestionnaireRequirement", "genderSpecific": "Female"})");
        // One file may hold several assets. Each name is added to the file's path, as in
        // texts/school_01/description. The Text of the reaction entry must equal the
        // ReactionComment of school_01's second choice, because that is the only link between
        // them.
        folder.Write("assets/texts/school_01.json", R"({"assets": [
            {"name": "description", "type": "TextWithSpeech", "Text": "&ch, can I copy your homework?",
             "Localizations": [{"Language": "English", "Text": "&ch, can I copy your homework?"},
                               {"Language": "Krio", "Text": "&ch, a kin kopi yu homwok?", "Gender": "Female"}]},
            {"name": "first", "type": "TextWithSpeech", "Text": "Yes, take it", "IsAnswer": true},
            {"name": "second", "type": "TextWithSpeech", "Text": "Let us do it together", "IsAnswer": true},
            {"name": "reaction", "type": "TextWithSpeech", "Text": "Kind and honest",
             "Localizations": [{"Language": "Krio", "Text": "Yu gɛt gud at"}]}
        ]})");
        // The test reads this list by position: 0 is the description and 2 is the second choice.
        folder.Write("assets/texts/catalogue.json", R"({"type": "LocalizationDb", "TextsWithSpeech": [
            "texts/school_01/description", "texts/school_01/first", "texts/school_01/second", "texts/school_01/reaction"]})");
    }

    engine::HeadlessRunner runner;
    engine::testsupport::PackFolder folder;
};

TEST_F(ContentSmallPack, ReferencesResolveToTheSameObjectsAndTheCatalogueServesLookups) {
    engine::ContentReport report;
    std::unique_ptr<engine::ContentPack> pack = folder.Load(report);
    // An ASSERT, because everything below uses the loaded pack. On failure the formatted report
    // tells which content was at fault.
    ASSERT_TRUE(pack && report.Empty()) << report.Format();
    const engine::AssetDatabase& assets = pack->Assets();

    // The database belongs to the pack, so the pack has to stay alive while these assets are in
    // use.
    auto* first = assets.Get<Dilemma>("dilemmas/school_01");
    auto* second = assets.Get<Dilemma>("dilemmas/school_02");
    EXPECT_EQ(first->Location, LocationType::School);
    EXPECT_EQ(first->WhoIsAsking, Crossway::AskingCharacter::FriendBoy);
    // Comparing pointers proves that a reference leads to the very object the database returns,
    // and not to a copy with equal fields.
    EXPECT_EQ(first->FirstChoice.TriggersDilemma, second);
    EXPECT_EQ(first->SecondChoice.OpensContent, second);
    EXPECT_FALSE(second->AvailableFromStart);
    EXPECT_EQ(first->TopicInformation, assets.Get<TopicInformation>("topics/homework"));
    EXPECT_EQ(first->completesRequirement, assets.Get<QuestionnaireRequirement>("requirements/school"));
    EXPECT_EQ(first->completesRequirement->genderSpecific, GenderSpec::Female);
    ASSERT_EQ(first->FirstChoice.AffectedValues.size(), 2u);
    EXPECT_EQ(first->FirstChoice.AffectedValues[1].ValueType, Crossway::GameValueType::Education);
    EXPECT_EQ(first->FirstChoice.AffectedValues[1].Value, -10);

    auto* description = assets.Get<TextWithSpeech>("texts/school_01/description");
    auto* catalogue = assets.Get<LocalizationDb>("texts/catalogue");
    EXPECT_EQ(first->DilemmaDescriptionText(), description);
    EXPECT_EQ(first->FirstChoice.ChoiceTextWithSpeech(), assets.Get<TextWithSpeech>("texts/school_01/first"));
    // Reaches the same text by two routes, the choice's reference and the catalogue's third entry.
    EXPECT_EQ(first->SecondChoice.ChoiceTextWithSpeech(), catalogue->TextsWithSpeech[2]);
    EXPECT_EQ(catalogue->TextsWithSpeech[0], description);
    EXPECT_EQ(description->Localizations[1].Gender, Sex::Female);

    auto* database = assets.Get<Crossway::DilemmaDatabase>("dilemmas/database");
    // The list must keep the authored order as well as the members.
    EXPECT_EQ(database->AllDilemmas, (std::vector<Dilemma*>{first, second}));
    ASSERT_EQ(database->AllQuizzes.size(), 1u);
    EXPECT_EQ(database->AllQuizzes[0]->Questions[0].speech, description);

    // The scene manager needs the pack before it can load a scene by name. One step then lets the
    // scene come up. The static pointer is cleared before the next ASSERT can leave the test, so
    // it does not outlast the pack.
    engine::SceneManager::SetPack(pack.get());
    engine::SceneManager::Instance().LoadScene("Main");
    runner.Step();
    engine::SceneManager::SetPack(nullptr);
    ASSERT_TRUE(Localization::Instance);
    EXPECT_EQ(Localization::Instance->LocalizationsDb, catalogue);
    // No text object was authored for this reaction. The getter takes the words "Kind and honest"
    // to the catalogue of the scene's Localization and returns the entry with the same Text.
    EXPECT_EQ(first->SecondChoice.ReactionCommentWithSpeech(), assets.Get<TextWithSpeech>("texts/school_01/reaction"))
        << "found by its authored Text";
}

// The demo chapter's content assets, loaded on their own (the pack's scenes need the whole game).
std::filesystem::path DemoContent() { return std::filesystem::path(CROSSWAY_CONTENT_DIR); }

// The folders of content assets this part of the game authors.
bool IsContentModelFile(const std::string& file) {
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix:
    // assets/topics/homework.json passes, while scenes/Main.json does not.
    for (const char* folder : {"assets/dilemmas/", "assets/quizzes/", "assets/texts/", "assets/topics/", "assets/requirements/"}) {
        if (file.rfind(folder, 0) == 0) return true;
    }
    return false;
}

TEST(ContentDemoChapter, TheChaptersDilemmasQuizAndTextsLoadCleanAndCoverTheMap) {
    RegisterGameTypes();
    engine::HeadlessRunner runner;
    engine::ContentReport report;
    std::unique_ptr<engine::AssetDatabase> assets = engine::AssetDatabase::Load(DemoContent(), report);
    // Problems in files outside the listed folders are let through, so the report as a whole need
    // not be empty.
    for (const engine::ContentProblem& problem : report.Problems()) {
        EXPECT_FALSE(IsContentModelFile(problem.file)) << problem.file << ": " << problem.path << ": " << problem.message;
    }

    auto* database = assets->Get<Crossway::DilemmaDatabase>("dilemmas/database");
    auto* catalogue = assets->Get<LocalizationDb>("texts/catalogue");
    // An ASSERT, because the next line takes the first quiz.
    ASSERT_EQ(database->AllQuizzes.size(), 1u);
    EXPECT_EQ(database->AllQuizzes[0]->Questions.size(), 3u);

    const std::set<TextWithSpeech*> listed(catalogue->TextsWithSpeech.begin(), catalogue->TextsWithSpeech.end());
    // Returns nothing because an ASSERT needs a void function. On null it leaves the lambda before
    // the text is read.
    auto spokenInBothLanguages = [&](TextWithSpeech* text, const std::string& what) {
        ASSERT_NE(text, nullptr) << what;
        EXPECT_TRUE(listed.count(text)) << what << ": " << text->Name() << " is not in the catalogue";
        // A set, so several variants in one language, such as one for each gender, count once. The
        // comparison is exact: a missing language fails, and so does a third one.
        std::set<Language> languages;
        for (const auto& variant : text->Localizations) {
            languages.insert(variant.Language);
            EXPECT_FALSE(variant.Text.empty()) << text->Name();
        }
        EXPECT_EQ(languages, (std::set<Language>{Language::English, Language::Krio})) << text->Name();
    };

    std::map<LocationType, int> perLocation;
    std::set<Dilemma*> triggered;
    int recurring = 0, mustHappen = 0, femaleOnly = 0, maleOnly = 0, reactions = 0;
    // A dilemma asset that was left out of the database makes this set smaller than the number of
    // loaded dilemmas.
    const std::set<Dilemma*> inDatabase(database->AllDilemmas.begin(), database->AllDilemmas.end());
    EXPECT_EQ(inDatabase.size(), assets->CountOfType("Dilemma")) << "the database lists every dilemma once";
    for (Dilemma* dilemma : database->AllDilemmas) {
        SCOPED_TRACE(dilemma->Name());
        ++perLocation[dilemma->Location];
        // Each flag adds 0 or 1.
        recurring += dilemma->RecurringDilemma;
        mustHappen += dilemma->DilemmaHasToHappen;
        // A dilemma fit for both sexes, which is the default, counts in neither of these two
        // totals.
        femaleOnly += !dilemma->MaleAppropiate && dilemma->FemaleAppropiate;
        maleOnly += dilemma->MaleAppropiate && !dilemma->FemaleAppropiate;
        spokenInBothLanguages(dilemma->DilemmaDescriptionText(), "description");
        for (Crossway::DilemmaChoice* choice : {&dilemma->FirstChoice, &dilemma->SecondChoice}) {
            spokenInBothLanguages(choice->ChoiceTextWithSpeech(), choice->ChoiceText);
            EXPECT_TRUE(choice->ChoiceTextWithSpeech()->IsAnswer) << choice->ChoiceText;
            EXPECT_FALSE(choice->AffectedValues.empty()) << choice->ChoiceText;
            // Gathered over the whole database first and compared in a later pass, because a
            // dilemma may be triggered by one that stands after it in the list.
            if (choice->TriggersDilemma) triggered.insert(choice->TriggersDilemma);
            if (!choice->ReactionComment.empty()) ++reactions;
            // An unset field passes, since From returns null for it. An asset that cannot be
            // opened would throw.
            EXPECT_NO_THROW(Crossway::IOpenableContent::From(choice->OpensContent, "OpensContent")) << choice->ChoiceText;
        }
    }
    for (LocationType location : {LocationType::Home, LocationType::School, LocationType::Hospital, LocationType::Neighbourhood,
                                  LocationType::Market, LocationType::Church, LocationType::Mosque}) {
        // A location without any dilemma reads as 0 from the map, so it fails here like one with
        // too few.
        EXPECT_GE(perLocation[location], 2) << engine::EnumName(location);
    }
    for (Dilemma* dilemma : database->AllDilemmas) {
        // Both sides must agree. A dilemma held back but not triggered could not be reached
        // through a choice, and one that is triggered yet available from the start fails as well.
        EXPECT_EQ(!dilemma->AvailableFromStart, triggered.count(dilemma) == 1)
            << dilemma->Name() << ": a dilemma held back from the start must be triggered by a choice, and only those";
    }
    // Without this, the loop above would also pass if no dilemma were held back and none
    // triggered.
    EXPECT_FALSE(triggered.empty());
    EXPECT_GE(recurring, 1);
    EXPECT_GE(mustHappen, 1);
    EXPECT_GE(femaleOnly, 1);
    EXPECT_GE(maleOnly, 1);
    EXPECT_GE(reactions, 1);
    EXPECT_GE(assets->CountOfType("TopicInformation"), 2u);
    EXPECT_GE(assets->CountOfType("QuestionnaireRequirement"), 1u);

    // Every reaction comment finds its spoken text in the catalogue, in the language shown.
    Localization& localization = runner.CreateWith<Localization>("Localization");
    // No scene is loaded in this test, so the catalogue is assigned by hand. It must be in place
    // before the lookups below.
    localization.LocalizationsDb = catalogue;
    for (Dilemma* dilemma : database->AllDilemmas) {
        for (Crossway::DilemmaChoice* choice : {&dilemma->FirstChoice, &dilemma->SecondChoice}) {
            // Choices without a reaction are skipped, as they have no words to look up.
            if (!choice->ReactionComment.empty()) {
                EXPECT_NE(choice->ReactionCommentWithSpeech(), nullptr) << dilemma->Name() << ": " << choice->ReactionComment;
            }
        }
    }
}

}  // namespace
