// Finding texts with speech by their string, the registered instance, name substitution and the
// voice of an asking character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/core/World.h"
#include "engine/testing/HeadlessRunner.h"
#include "game/character/MainCharacterController.h"
#include "game/core/DilemmaChoice.h"
#include "game/speech/Localization.h"
#include "game/speech/Util.h"
#include "tests/game/core/ContentTestSupport.h"

namespace {

using contenttest::MakeText;
using engine::LogLevel;

// Texts are shown in Krio (the setting at start) throughout.
class ContentCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        // The wiring happens before a test adds texts. The static FindTextObject gets no catalogue
        // argument, so it reaches this one through the instance that CreateWith has registered.
        catalogue.SetIdentity("texts/catalogue", "LocalizationDb");
        localization = &runner.CreateWith<Localization>("Localization");
        localization->LocalizationsDb = &catalogue;
    }
    // The fixture owns the text and the catalogue holds a plain pointer to it. The pointer stays
    // valid when owned grows, since moving a unique_ptr leaves the text where it is. The order of
    // Add calls is the order of the catalogue.
    TextWithSpeech* Add(std::unique_ptr<TextWithSpeech> text) {
        owned.push_back(std::move(text));
        catalogue.TextsWithSpeech.push_back(owned.back().get());
        return owned.back().get();
    }

    engine::HeadlessRunner runner;
    LocalizationDb catalogue;
    Localization* localization = nullptr;
    std::vector<std::unique_ptr<TextWithSpeech>> owned;
};

// Both entries have the same authored and shown string, so the flag alone can tell them apart.
// Running both orders rules out a match that depends on the position in the list.
TEST_F(ContentCatalogue, TheAnswerFlagChoosesBetweenEntriesOfTheSameStringInEitherOrder) {
    for (bool answerFirst : {true, false}) {
        SCOPED_TRACE(answerFirst ? "answer listed first" : "answer listed second");
        // This drops only the pointers. The texts of the first round live on in owned.
        catalogue.TextsWithSpeech.clear();
        auto answer = MakeText("texts/a", "Yes", {{Language::Krio, "Yɛs"}}, true);
        auto line = MakeText("texts/b", "Yes", {{Language::Krio, "Yɛs"}}, false);
        // Each round moves each text exactly once: with answerFirst true, first takes the answer
        // and second takes the line; with false it is the reverse.
        TextWithSpeech* first = Add(answerFirst ? std::move(answer) : std::move(line));
        TextWithSpeech* second = Add(answerFirst ? std::move(line) : std::move(answer));
        TextWithSpeech* answerEntry = answerFirst ? first : second;
        TextWithSpeech* lineEntry = answerFirst ? second : first;
        EXPECT_EQ(Localization::FindTextObject("Yɛs", true, nullptr), answerEntry);
        EXPECT_EQ(Localization::FindTextObject("Yɛs", false, nullptr), lineEntry);
    }
}

// FindTextObject compares with the shown text and the authored Text, GetLocalization with the
// shown text only. The authored string, the English variant and the Krio variant all differ, so
// each expectation shows which of them was compared.
TEST_F(ContentCatalogue, TheAuthoredTextFindsAnEntryForFindTextObjectButNotForGetLocalization) {
    TextWithSpeech* entry = Add(MakeText("texts/wash", "Wash your hands", {{Language::English, "Wash your hands!"}, {Language::Krio, "Was yu an"}}));
    EXPECT_EQ(Localization::FindTextObject("Was yu an", false, nullptr), entry) << "the shown text, in Krio";
    EXPECT_EQ(Localization::FindTextObject("Wash your hands", false, nullptr), entry) << "the authored Text";
    EXPECT_EQ(Localization::FindTextObject("Wash your hands!", false, nullptr), nullptr) << "English is not shown";
    EXPECT_EQ(Localization::FindTextObject("was yu an", false, nullptr), nullptr) << "case counts";

    // The file name given as second argument names nothing in this test and does not keep the
    // entry from being found.
    EXPECT_EQ(localization->GetLocalization("Was yu an", "ignored.json"), entry);
    // The misses above have already logged; clearing leaves just the lines of the next call to
    // count.
    runner.Log().Clear();
    EXPECT_EQ(localization->GetLocalization("Wash your hands", ""), nullptr);
    EXPECT_EQ(runner.Log().Count(LogLevel::Error, "no object for: Wash your hands"), 1);
    EXPECT_EQ(catalogue.GetObject("Was yu an"), entry);
}

// The two answers are identical, so only their order decides. The flag false passes over both and
// reaches the third entry, while GetLocalization takes no flag and returns the first of all.
TEST_F(ContentCatalogue, TheEarlierOfTwoMatchesWins) {
    TextWithSpeech* first = Add(MakeText("texts/1", "Go", {{Language::Krio, "Go"}}, true));
    TextWithSpeech* second = Add(MakeText("texts/2", "Go", {{Language::Krio, "Go"}}, true));
    TextWithSpeech* line = Add(MakeText("texts/3", "Go", {{Language::Krio, "Go"}}, false));
    (void)second;
    EXPECT_EQ(Localization::FindTextObject("Go", true, nullptr), first);
    EXPECT_EQ(Localization::FindTextObject("Go", false, nullptr), line);
    EXPECT_EQ(localization->GetLocalization("Go", ""), first);
}

TEST_F(ContentCatalogue, AMissNamesTheTextAndWhoAskedAndAnEmptyStringIsAnError) {
    Add(MakeText("texts/a", "Hello", {{Language::Krio, "Kushɛ"}}));
    // Market is made a child of Canvas so that the warning has to give the whole path,
    // 'Canvas/Market', and not just the object's own name.
    engine::SceneObject& market = runner.CreateObject("Market", &runner.CreateObject("Canvas"));
    EXPECT_EQ(Localization::FindTextObject("Goodbye", false, &market), nullptr);
    // The string is in the catalogue, but its entry is not an answer, so asking for an answer
    // misses. With a null asker the warning leaves out the "asked by" part.
    EXPECT_EQ(Localization::FindTextObject("Kushɛ", true, nullptr), nullptr);
    std::vector<std::string> warnings;
    // All warnings are gathered and compared as one list, so an extra, missing or reordered
    // warning fails too.
    for (const engine::LogLine& line : runner.Log().Lines()) {
        if (line.level == LogLevel::Warning) warnings.push_back(line.message);
    }
    EXPECT_EQ(warnings, (std::vector<std::string>{"No TextWithSpeech found for <i>Goodbye</i> (asked by 'Canvas/Market')",
                                                  "No TextWithSpeech found for <i>Kushɛ</i>"}));

    // A try block is used because the message is checked as well as the type. ADD_FAILURE is
    // reached only if the call returns instead of throwing.
    try {
        Localization::FindTextObject("", false, nullptr);
        ADD_FAILURE() << "an empty string was looked up";
    } catch (const engine::ArgumentError& error) {
        EXPECT_STREQ(error.what(), "Trying to find TextWithSpeech for an empty string.");
    }
}

TEST_F(ContentCatalogue, AReactionCommentIsLookedUpOnceAndCached) {
    TextWithSpeech* praise = Add(MakeText("texts/praise", "Well done", {{Language::Krio, "Yu du am fayn"}}));
    Crossway::DilemmaChoice choice;
    choice.ReactionComment = "Yu du am fayn";
    // The first call does the lookup and keeps the result in the choice.
    EXPECT_EQ(choice.ReactionCommentWithSpeech(), praise);

    // Were it looked up again it would now find nothing.
    catalogue.TextsWithSpeech.clear();
    runner.Log().Clear();
    EXPECT_EQ(choice.ReactionCommentWithSpeech(), praise);
    // A repeated lookup would have missed in the emptied catalogue and logged a warning, so an
    // empty log shows that none took place.
    EXPECT_TRUE(runner.Log().Lines().empty());

    // A fresh choice has nothing cached, so this one does search the empty catalogue. A miss gives
    // null and a warning, not an exception.
    Crossway::DilemmaChoice unknown;
    unknown.ReactionComment = "Not in the catalogue";
    EXPECT_EQ(unknown.ReactionCommentWithSpeech(), nullptr);
    EXPECT_EQ(runner.Log().Count(LogLevel::Warning, "No TextWithSpeech found for <i>Not in the catalogue</i>"), 1);
}

TEST(ContentLocalizationInstance, AnEmptyCommentNeedsNoCatalogueAndALookupWithoutOneIsAnError) {
    engine::HeadlessRunner runner;
    Crossway::DilemmaChoice choice;
    // An empty comment returns null before any instance is needed, although FindTextObject itself
    // throws for an empty string.
    EXPECT_EQ(choice.ReactionCommentWithSpeech(), nullptr);
    EXPECT_TRUE(runner.Log().Lines().empty());

    choice.ReactionComment = "Well done";
    // The same choice is asked again below and throws again, so a failed lookup is not remembered
    // as a null result.
    EXPECT_THROW(choice.ReactionCommentWithSpeech(), engine::InvalidOperationError) << "no Localization at all";
    // Created without the fixture, this instance is registered but has no LocalizationsDb, which
    // is the second way a lookup can fail.
    Localization& localization = runner.CreateWith<Localization>("Localization");
    EXPECT_EQ(Localization::Instance.Get(), &localization);
    EXPECT_THROW(choice.ReactionCommentWithSpeech(), engine::InvalidOperationError) << "no LocalizationsDb";
}

TEST(ContentLocalizationInstance, TheFirstLiveInstanceIsRegisteredAndLaterOnesStayPassive) {
    engine::HeadlessRunner runner;
    Localization& first = runner.CreateWith<Localization>("First");
    Localization& second = runner.CreateWith<Localization>("Second");
    // A frame is run before the checks, so that anything the second instance does in its first
    // frame has happened.
    runner.Step();
    EXPECT_EQ(Localization::Instance.Get(), &first);
    EXPECT_TRUE(second.Owner().IsAlive()) << "a second instance does not destroy itself";

    // Destroying the registered instance empties the slot. The second one, though still alive,
    // does not move up; only an instance created while the slot is empty, such as the third, takes
    // it.
    runner.GetWorld().Destroy(first.Owner());
    runner.Step();
    EXPECT_EQ(Localization::Instance.Get(), nullptr);
    Localization& third = runner.CreateWith<Localization>("Third");
    runner.Step();
    EXPECT_EQ(Localization::Instance.Get(), &third);
}

TEST(ContentParseText, TheNameStandsForEveryEscapeWordAndAnEmptyNameBecomesYou) {
    // nameAfter is needed because ParseText can change the static CharacterName as well as return
    // a text.
    struct Case {
        std::string name;
        std::string text;
        std::string expected;
        std::string nameAfter;
    };
    // The second "" row shows that an empty name becomes "you" even when the text has no &ch. In
    // "&&chch" the first & stays, the &ch after it becomes Fatu and the last ch is left over:
    // "&Fatuch".
    const Case cases[] = {
        {"Aminata", "&ch, are you ready, &ch?", "Aminata, are you ready, Aminata?", "Aminata"},
        {"", "&ch, are you ready, &ch?", "you, are you ready, you?", "you"},
        {"", "No name here", "No name here", "you"},
        {"Sorie", "&CH and &c h stay", "&CH and &c h stay", "Sorie"},
        {"&ch&ch", "Hi &ch!", "Hi &ch&ch!", "&ch&ch"},  // the inserted name is not scanned again
        {"Fatu", "&&chch", "&Fatuch", "Fatu"},
    };
    for (const Case& c : cases) {
        // Set anew for each row, since the call before may have replaced an empty name with "you".
        MainCharacterController::CharacterName = c.name;
        EXPECT_EQ(Util::ParseText(c.text), c.expected) << c.text;
        EXPECT_EQ(MainCharacterController::CharacterName, c.nameAfter);
    }
}

TEST(ContentVoiceOfAsker, EveryAskingCharacterHasAVoiceSexButTheCount) {
    using Crossway::AskingCharacter;
    // These characters keep their sex whatever the player chose, so the list is checked again for
    // each player sex below. Self is left out because it follows the player.
    const std::pair<AskingCharacter, Sex> fixed[] = {
        {AskingCharacter::Mother, Sex::Female},       {AskingCharacter::Nurse, Sex::Female},
        {AskingCharacter::TeacherMale, Sex::Male},    {AskingCharacter::FriendGirl, Sex::Female},
        {AskingCharacter::FriendBoy, Sex::Male},      {AskingCharacter::Dad, Sex::Male},
        {AskingCharacter::PoliceOfficer, Sex::Male},  {AskingCharacter::TeacherFemale, Sex::Female},
        {AskingCharacter::custom, Sex::Female},
    };
    for (Sex player : {Sex::Male, Sex::Female, Sex::Other}) {
        MainCharacterController::Gender = player;
        EXPECT_EQ(Util::CharacterToGender(AskingCharacter::Self), player);
        for (const auto& [character, sex] : fixed) EXPECT_EQ(Util::CharacterToGender(character), sex) << engine::EnumName(character);
    }
    // The casts produce values that belong to no asking character. They must be refused with an
    // error and not fall through to some default sex.
    for (int invalid : {9, 11, -1, 42}) {
        EXPECT_THROW(Util::CharacterToGender(static_cast<AskingCharacter>(invalid)), engine::ArgumentError) << invalid;
    }
}

}  // namespace
