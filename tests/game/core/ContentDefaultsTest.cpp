// A new asset or record has the authored fields and defaults of the content model, under their
// authored names; every asset type is registered by its class name.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/data/JsonFieldWriter.h"
#include "engine/data/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/core/Dilemma.h"
#include "game/core/LearningFlow.h"
#include "game/core/Quiz.h"
#include "game/core/TutorialMessage.h"
#include "game/speech/Localization.h"
#include "game/speech/TextWithSpeech.h"

namespace {

using nlohmann::json;

// The written form of an untouched choice. It serves as its own case and again twice inside the
// Dilemma case, so a changed choice default shows in both. Empty lists are spelled json::array()
// because bare braces would become null in nlohmann's JSON, which is also how an unset reference
// is written.
const json NEW_CHOICE = {
    {"ChoiceText", "Definitely Maybe!"}, {"choiceTextWithSpeech", nullptr}, {"PositiveChoice", false},
    {"StartMinigame", "None"},           {"ReactionComment", ""},           {"reactionCommentWithSpeech", nullptr},
    {"ReactionToChoice", "Indifferent"}, {"AffectedValues", json::array()}, {"TriggersDilemma", nullptr},
    {"OpensContent", nullptr}};

// For plain records, which are built directly as C++ types and need no entry in the registry.
template <class T>
json WriteRecord() {
    // Nothing is assigned between construction and writing, so the result holds just what the
    // constructor and member initialisers leave.
    T record;
    engine::JsonFieldWriter writer;
    record.Fields(writer);
    return writer.Result();
}

// Goes through the registry by class name, so the same call also shows that the type is registered
// under that name. RegisterGameTypes has to run first.
json WriteNewAsset(const std::string& typeName) {
    std::unique_ptr<engine::Asset> asset = engine::TypeRegistry::Instance().CreateAsset(typeName);
    engine::JsonFieldWriter writer;
    asset->Fields(writer);
    return writer.Result();
}

// The write step is stored as a callable, so it runs inside the checking loop, under the trace
// that names its kind.
struct DefaultsCase {
    std::string kind;
    std::function<json()> write;
    json expected;
};

TEST(ContentDefaults, NewAssetsAndRecordsHaveTheirAuthoredDefaults) {
    RegisterGameTypes();
    // Returns a callable that creates the asset later. It keeps the bare character pointer, which
    // is fine for the string literals passed here because they live as long as the program.
    auto asset = [](const char* typeName) { return [typeName] { return WriteNewAsset(typeName); }; };
    const DefaultsCase cases[] = {
        {"Dilemma", asset("Dilemma"),
         {{"completesRequirement", nullptr}, {"_debugForceShow", false}, {"TopicInformation", nullptr},
          {"Location", "Home"}, {"WhoIsAsking", "Self"}, {"customCharacter", nullptr},
          {"DilemmaDescription", "Do you want to create a new dilemma?"}, {"dilemmaDescriptionText", nullptr},
          {"FirstChoice", NEW_CHOICE}, {"SecondChoice", NEW_CHOICE}, {"AvailableFromStart", true},
          {"HasBeenShown", false}, {"RecurringDilemma", false}, {"DilemmaHasToHappen", false},
          {"MaleAppropiate", true}, {"FemaleAppropiate", true}}},
        {"DilemmaChoice", WriteRecord<Crossway::DilemmaChoice>, NEW_CHOICE},
        {"AffectedValue", WriteRecord<Crossway::DilemmaChoice::AffectedValue>, {{"ValueType", "Friends"}, {"Value", 0}}},
        {"DilemmaDatabase", asset("DilemmaDatabase"), {{"AllDilemmas", json::array()}, {"AllQuizzes", json::array()}}},
        {"LearningFlow", asset("LearningFlow"), {{"MapChoiceText", ""}, {"LearningLocationOptions", json::array()}}},
        {"LearningLocationOption", WriteRecord<Crossway::LearningFlow::LearningLocationOption>,
         {{"Location", "Home"}, {"LocationChoiceText", ""}, {"LocationOpen", nullptr}}},
        {"VideoEvent", asset("VideoEvent"),
         {{"Video", nullptr}, {"Location", "Home"}, {"OpensAfter", nullptr}, {"completesRequirement", nullptr}}},
        {"GenericGameScreen", asset("GenericGameScreen"), {{"_location", "Home"}, {"_gameScreenToOpen", ""}}},
        {"TopicInformation", asset("TopicInformation"),
         {{"headline", ""}, {"InformationText", "Here you can write the information about the topic"},
          {"informationTextWithSpeech", nullptr}}},
        {"Quiz", asset("Quiz"),
         {{"GameValueType", "Friends"}, {"Questions", json::array()}, {"PointsPrCorrectAnswer", 5},
          {"RandomizeOrder", false}}},
        {"QuizQuestion", WriteRecord<Quiz::QuizQuestion>, {{"Question", ""}, {"speech", nullptr}, {"Answers", json::array()}}},
        {"QuestionAnswer", WriteRecord<Quiz::QuestionAnswer>, {{"Answer", ""}, {"IsCorrectAnswer", false}}},
        {"TutorialMessage", asset("TutorialMessage"),
         {{"EventTrigger", "SelectGuardian"}, {"headline", ""}, {"Lines", json::array()}, {"SelectOneAtRandom", false},
          {"Recurring", false}, {"HasBeenShown", false}, {"LockOtherInteraction", true},
          {"AnchorPositions", json::array()}}},
        {"TutorialLine", WriteRecord<Crossway::TutorialMessage::TutorialLine>,
         {{"Line", nullptr}, {"_image", nullptr}, {"dynamicImage", "None"}}},
        {"QuestionnaireRequirement", asset("QuestionnaireRequirement"),
         {{"hasBeenCompleted", false}, {"genderSpecific", "Both"}}},
        {"TextWithSpeech", asset("TextWithSpeech"),
         {{"Localizations", json::array()}, {"IsAnswer", false}, {"Text", ""}, {"MaleOnly", false}, {"FemaleOnly", false}}},
        {"TextAudioLocalization", WriteRecord<TextWithSpeech::TextAudioLocalization>,
         {{"Language", "English"}, {"Audio", nullptr}, {"Text", ""}, {"Gender", "Male"}}},
        {"LocalizationDb", asset("LocalizationDb"), {{"TextsWithSpeech", json::array()}}},
    };
    for (const DefaultsCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // Compares whole JSON objects: a missing, extra or renamed field fails just like a wrong
        // value, while the order of the fields does not matter.
        EXPECT_EQ(c.write(), c.expected);
    }
    // Localization is a component and not an asset, so it has no row above and is looked up among
    // the components.
    EXPECT_TRUE(engine::TypeRegistry::Instance().HasComponent("Localization"));
    // These are static fields, so the check sees their starting values as long as nothing run
    // earlier in this process has changed them. Note that they start as Krio, whereas a new
    // TextAudioLocalization record starts as English.
    EXPECT_EQ(Localization::TextLanguage, Language::Krio);
    EXPECT_EQ(Localization::VoiceOverLanguage, Language::Krio);
}

}  // namespace
