// The content records' debug forms, the warnings of their text properties, good choices, the
// tutorial line picture, and opening content held in "any asset" fields.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/base/LogCapture.h"
#include "engine/data/MediaAsset.h"
#include "engine/testing/HeadlessRunner.h"
#include "game/core/Dilemma.h"
#include "game/core/DilemmaDatabase.h"
#include "game/core/GameManager.h"
#include "game/core/LearningFlow.h"
#include "game/core/Quiz.h"
#include "game/core/TopicInformation.h"
#include "game/core/TutorialMessage.h"
#include "game/core/VideoEvent.h"
#include "game/speech/TextWithSpeech.h"

namespace {

using Crossway::Dilemma;
using Crossway::DilemmaChoice;
using Crossway::GameValueType;
using Crossway::IOpenableContent;
using Crossway::LocationType;

// GoogleTest builds a new fixture for each test, so a test may change these objects freely. The
// objects point at one another by address, which holds because all of them live until the test
// ends.
class ContentModel : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        // The identity supplies the asset name that the debug forms and warnings print. Objects a
        // test builds itself need the same call if their name is part of an expected text.
        dilemma.SetIdentity("dilemmas/market_01", "Dilemma");
        dilemma.Location = LocationType::Market;
        dilemma.DilemmaDescription = "Share your homework?";
        dilemma.FirstChoice.ChoiceText = "Yes";
        dilemma.SecondChoice.ChoiceText = "No";
        followUp.SetIdentity("dilemmas/follow", "Dilemma");
        topic.SetIdentity("topics/sharing", "TopicInformation");
        topic.InformationText = "Sharing answers hides what you need to learn.";
        quiz.SetIdentity("quizzes/health", "Quiz");
        text.SetIdentity("texts/hello", "TextWithSpeech");
    }

    // The warning lines captured so far.
    std::vector<std::string> Warnings() const {
        // Lines of other levels are left out, so a test that must rule out all logging looks at
        // log.Lines() directly.
        std::vector<std::string> found;
        for (const engine::LogLine& line : log.Lines()) {
            if (line.level == engine::LogLevel::Warning) found.push_back(line.message);
        }
        return found;
    }

    // Declared first, so it is built before the content objects and destroyed after them.
    engine::LogCapture log;
    Dilemma dilemma;
    Dilemma followUp;
    TopicInformation topic;
    Quiz quiz;
    TextWithSpeech text;
};

TEST_F(ContentModel, DilemmaDebugFormKeepsItsBlanksAndQuoteMarks) {
    // Each case applies its change to a fresh dilemma and compares the complete string, blanks
    // included.
    struct Case {
        const char* what;
        std::function<void(Dilemma&)> change;
        std::string expected;
    };
    // The blanks depend on which parts are present. With no first reaction, the blank after
    // Choice1 is followed by another one before Choice2. With a first reaction, that text stands
    // between them and one blank remains on either side.
    const Case cases[] = {
        {"no reactions, no topic: two blanks before Choice2, the form ends in a quote, a comma and a blank",
         [](Dilemma&) {}, "'dilemmas/market_01', Market, \"Share your homework?\", \"Choice1: Yes\",  \"Choice2: No\", "},
        {"a reaction on the second choice follows its comma directly; the topic follows the last blank",
         [this](Dilemma& d) {
             // The second reaction has no blank in front of it but one behind it, which is where
             // the topic then attaches. With neither, as in the first case, the form simply ends
             // in that blank.
             d.SecondChoice.ReactionComment = "Honest and kind.";
             d.TopicInformation = &topic;
         },
         "'dilemmas/market_01', Market, \"Share your homework?\", \"Choice1: Yes\",  \"Choice2: No\",\"Reaction: "
         "Honest and kind.\", (TopicInfo: topics/sharing)"},
        {"a reaction on the first choice, which also triggers a dilemma",
         [this](Dilemma& d) {
             d.FirstChoice.ReactionComment = "Think again.";
             // The triggered dilemma is printed by name inside the quotes of the choice, before
             // the reaction.
             d.FirstChoice.TriggersDilemma = &followUp;
         },
         "'dilemmas/market_01', Market, \"Share your homework?\", \"Choice1: Yes(triggers dilemma: dilemmas/follow)\", "
         "\"Reaction: Think again.\", \"Choice2: No\", "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so a reaction or topic set by one case cannot leak into the
        // next.
        Dilemma d;
        d.SetIdentity(dilemma.Name(), "Dilemma");
        d.Location = dilemma.Location;
        d.DilemmaDescription = dilemma.DilemmaDescription;
        d.FirstChoice.ChoiceText = "Yes";
        d.SecondChoice.ChoiceText = "No";
        c.change(d);
        EXPECT_EQ(d.ToString(), c.expected);
    }
    // A null choice is accepted and gives an empty text.
    EXPECT_EQ(Dilemma::ChoiceReactionToString(nullptr), "");
}

TEST_F(ContentModel, QuizTopicAndTextDebugForms) {
    Quiz::QuizQuestion hands;
    hands.Question = "When should you wash your hands?";
    // Right and wrong answers alternate here, while the expected form lists both right ones first
    // and then both wrong ones. This shows that the form groups the answers and keeps their
    // authored order within each group.
    hands.Answers = {{"Before eating", true}, {"Never", false}, {"After the toilet", true}, {"Only on Sundays", false}};
    Quiz::QuizQuestion water;
    water.Question = "Is clean water good to drink?";
    water.Answers = {{"Yes", true}};
    // The questions are copied into the quiz, so the two locals can still be printed separately
    // below.
    quiz.Questions = {hands, water};

    // Every wrong answer is followed by a quote mark it never opened.
    const std::string handsForm = "\"When should you wash your hands?\", Correct Answers,\"Before eating\", "
                                  "\"After the toilet\", \"Wrong answers: Never\", Only on Sundays\", ";
    // With no wrong answers the heading is still written, and its opening quote stays unclosed.
    const std::string waterForm = "\"Is clean water good to drink?\", Correct Answers,\"Yes\", \"Wrong answers: ";
    EXPECT_EQ(hands.ToString(), handsForm);
    EXPECT_EQ(water.ToString(), waterForm);
    // The quiz adds a comma and a blank after each question, the last one included. The first
    // question's form already ends in a comma and a blank, so two commas follow one another there.
    EXPECT_EQ(quiz.ToString(), "quizzes/health, " + handsForm + ", " + waterForm + ", ");

    EXPECT_EQ(topic.ToString(), "topics/sharing, \"Sharing answers hides what you need to learn.\"");

    struct Case {
        bool isAnswer, maleOnly, femaleOnly;
        std::string expected;
    };
    // The second case sets both gender flags, and the male form wins. With neither set, the text
    // counts as fit for both. All three forms end in a blank.
    const Case cases[] = {
        {true, false, true, "'texts/hello', \"Hello\", \"True\", \"FEMALE ONLY!!\" "},
        {false, true, true, "'texts/hello', \"Hello\", \"False\", \"MALE ONLY!\" "},
        {false, false, false, "'texts/hello', \"Hello\", \"False\", \"both male and female\" "},
    };
    text.Text = "Hello";
    for (const Case& c : cases) {
        text.IsAnswer = c.isAnswer;
        text.MaleOnly = c.maleOnly;
        text.FemaleOnly = c.femaleOnly;
        EXPECT_EQ(text.ToString(), c.expected);
    }
}

TEST_F(ContentModel, MissingTextObjectsWarnWithTheDebugFormAndGiveNothing) {
    // The read is kept as a callable so that its warning is logged after the log has been cleared
    // for that case.
    struct Case {
        const char* what;
        std::function<TextWithSpeech*()> read;
        std::string warning;  // empty: the read returns the stored text without a warning
    };
    Dilemma emptyDescription;
    emptyDescription.SetIdentity("dilemmas/empty", "Dilemma");
    // The empty text must be set explicitly, because a new dilemma starts with a default
    // description. The getters warn differently for the two states: authored text without a text
    // object, and no authored text at all.
    emptyDescription.DilemmaDescription = "";
    DilemmaChoice emptyChoice;
    emptyChoice.ChoiceText = "";
    TopicInformation emptyTopic;
    emptyTopic.SetIdentity("topics/empty", "TopicInformation");
    emptyTopic.InformationText = "";
    Dilemma withText;
    // Stored text objects take the quiet path: the getter returns them without a warning, whatever
    // the authored text is.
    withText.SetDilemmaDescriptionText(&text);
    withText.FirstChoice.SetChoiceTextWithSpeech(&text);
    TopicInformation topicWithText;
    topicWithText.SetInformationTextWithSpeech(&text);

    // The expected texts are exact. The choice warning ends in the choice's own text, so for an
    // empty choice it stops after the blank. The warning for an empty topic begins with a blank.
    const Case cases[] = {
        {"description", [&] { return dilemma.DilemmaDescriptionText(); }, "No Dilemma Description set for " + dilemma.ToString()},
        {"empty description", [&] { return emptyDescription.DilemmaDescriptionText(); },
         "Dilemma Description is empty for " + emptyDescription.ToString()},
        {"choice", [&] { return dilemma.FirstChoice.ChoiceTextWithSpeech(); }, "No Choice Text set for Yes"},
        {"empty choice", [&] { return emptyChoice.ChoiceTextWithSpeech(); }, "Choice Text is empty for "},
        {"topic", [&] { return topic.InformationTextWithSpeech(); },
         "No Information Text set for topics/sharing, \"Sharing answers hides what you need to learn.\""},
        {"empty topic", [&] { return emptyTopic.InformationTextWithSpeech(); },
         " Information Text is empty for topics/empty, \"\""},
        {"stored description", [&] { return withText.DilemmaDescriptionText(); }, ""},
        {"stored choice", [&] { return withText.FirstChoice.ChoiceTextWithSpeech(); }, ""},
        {"stored topic", [&] { return topicWithText.InformationTextWithSpeech(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, warnings from earlier cases would still be counted.
        log.Clear();
        TextWithSpeech* got = c.read();
        if (c.warning.empty()) {
            EXPECT_EQ(got, &text);
            EXPECT_TRUE(Warnings().empty());
        } else {
            EXPECT_EQ(got, nullptr);
            // Comparing the whole list checks both the wording and that exactly one warning was
            // logged.
            EXPECT_EQ(Warnings(), std::vector<std::string>{c.warning});
        }
    }
}

TEST_F(ContentModel, ForceShowWarnsOnlyWhenSet) {
    EXPECT_FALSE(dilemma.debugForceShow());
    // Looks at lines of all levels, so reading the unset flag must log nothing whatsoever.
    EXPECT_TRUE(log.Lines().empty());
    dilemma._debugForceShow = true;
    EXPECT_TRUE(dilemma.debugForceShow());
    EXPECT_EQ(Warnings(), std::vector<std::string>{"<b>Force Showing Dilemma:</b> dilemmas/market_01"});
}

TEST(ContentChoice, AGoodChoiceRaisesEveryValueAndHasOne) {
    using Value = DilemmaChoice::AffectedValue;
    struct Case {
        std::vector<Value> values;
        bool good;
    };
    // No values at all is not good, and one loss spoils a gain: Friends 10 with Family -5 fails.
    // Zero does not count as a raise, so Education 0 fails too. Two values of 5 pass.
    const Case cases[] = {
        {{}, false},
        {{{GameValueType::Friends, 10}, {GameValueType::Family, -5}}, false},
        {{{GameValueType::Education, 0}}, false},
        {{{GameValueType::Friends, 5}, {GameValueType::Education, 5}}, true},
    };
    for (const Case& c : cases) {
        DilemmaChoice choice;
        choice.AffectedValues = c.values;
        EXPECT_EQ(choice.IsGoodChoice(), c.good) << c.values.size() << " values";
    }
}

TEST(ContentTutorial, TheLinePictureComesFromItsDynamicImage) {
    engine::Sprite own, guide;
    // The chosen guide is a static field of GameManager, so the line can find its picture without
    // a manager object existing.
    Crossway::GameManager::GuidingCharacterChosen.Sprite = &guide;
    Crossway::TutorialMessage::TutorialLine line;
    line._image = &own;
    // The line's own image is used for None alone. PlayerCharacter gives null even though an own
    // image is set, so there is no fallback to it.
    const std::pair<Crossway::DynamicImage, engine::Sprite*> cases[] = {
        {Crossway::DynamicImage::None, &own},
        {Crossway::DynamicImage::GuidingCharacter, &guide},
        {Crossway::DynamicImage::PlayerCharacter, nullptr},
    };
    for (const auto& [source, expected] : cases) {
        line.dynamicImage = source;
        EXPECT_EQ(line.image(), expected) << engine::EnumName(source);
    }
}

// Fields that hold "any asset" are opened only through IOpenableContent::From.
TEST_F(ContentModel, ContentThatCannotBeOpenedFailsWithAnInvalidCastNamingItAndTheField) {
    // An empty field is not an error: null passes through as null, and callers have to check for
    // it.
    EXPECT_EQ(IOpenableContent::From(nullptr, "OpensContent"), nullptr);
    // The expected pointer is converted to the interface first, because a base part of an object
    // may lie at a different address than the object itself.
    EXPECT_EQ(IOpenableContent::From(&followUp, "OpensContent"), static_cast<IOpenableContent*>(&followUp));

    // Passes only if opening throws InvalidCastError. A normal return reaches the added failure,
    // and an exception of another type is not caught here.
    auto expectInvalidCast = [](const std::function<void()>& open, const std::string& field) {
        try {
            open();
            ADD_FAILURE() << field << ": a Quiz was opened as content";
        } catch (const engine::InvalidCastError& error) {
            // The message has to name both the field and the asset, with the asset's name in
            // quotes, so that an author can find the bad reference.
            const std::string message = error.what();
            EXPECT_NE(message.find(field), std::string::npos) << message;
            EXPECT_NE(message.find("\"quizzes/health\""), std::string::npos) << message;
        }
    };
    // The assignment compiles because the field takes any asset. The mismatch comes to light only
    // when From is called.
    dilemma.FirstChoice.OpensContent = &quiz;
    expectInvalidCast([&] { IOpenableContent::From(dilemma.FirstChoice.OpensContent, "OpensContent"); }, "OpensContent");

    // The same three outcomes for a video's follow-up: null when unset, the interface when it can
    // be opened, and an exception when it cannot.
    Crossway::VideoEvent video;
    EXPECT_EQ(video.OpenAfter(), nullptr);
    video.OpensAfter = &followUp;
    EXPECT_EQ(video.OpenAfter(), static_cast<IOpenableContent*>(&followUp));
    video.OpensAfter = &quiz;
    expectInvalidCast([&] { video.OpenAfter(); }, "OpensAfter");
}

// A learning location hands its content to the game manager, which opens it 2 s later; content
// that cannot be opened fails at once and nothing opens.
TEST_F(ContentModel, ALearningLocationOpensItsContentThroughTheManagerAfterTwoSeconds) {
    engine::HeadlessRunner runner;
    Crossway::DilemmaDatabase database;
    database.SetIdentity("dilemmas/database", "DilemmaDatabase");
    engine::SceneObject& holder = runner.CreateObject("GameManager");
    // The object is inactive while the manager is added and gets its database, and becomes active
    // only afterwards, so the manager is not active without one.
    holder.SetActive(false);
    auto& manager = holder.AddComponent<Crossway::GameManager>();
    manager.Database = &database;
    holder.SetActive(true);
    int opened = 0;
    // Counts just the DilemmaOpen events. Other game events pass through this listener without
    // effect.
    Crossway::GameManager::OnGameEvent.AddListener(holder, [&](Crossway::GameEvent event) {
        if (event == Crossway::GameEvent::DilemmaOpen) ++opened;
    });

    Crossway::LearningFlow::LearningLocationOption option;
    // The failing case comes first, so the counter must still be zero when the working case
    // begins.
    option.LocationOpen = &quiz;
    try {
        option.Open();
        ADD_FAILURE() << "a Quiz was handed on to be opened";
    } catch (const engine::InvalidCastError& error) {
        EXPECT_NE(std::string(error.what()).find("LocationOpen"), std::string::npos) << error.what();
    }
    // Longer than the 2 s delay, so an opening that had been scheduled in spite of the exception
    // would have happened by now.
    runner.RunFor(2.5);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(manager.CurrentDilemma, nullptr);

    option.LocationOpen = &followUp;
    option.Open();
    // 1.9 s is just short of the delay, and the further 0.2 s brings the total to 2.1 s, just past
    // it. Together they pin the opening to that gap.
    runner.RunFor(1.9);
    EXPECT_EQ(opened, 0) << "opened before its 2 s";
    runner.RunFor(0.2);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(manager.CurrentDilemma, &followUp);
}

// There is no GameManager in this test. LocationOpen keeps its null default, so Open must warn and
// return.
TEST_F(ContentModel, ALearningLocationWithNothingToOpenWarnsAndOpensNothing) {
    Crossway::LearningFlow::LearningLocationOption option;
    option.Location = LocationType::School;
    option.LocationChoiceText = "Go to school";
    option.Open();
    // An ASSERT, because the next lines index the first warning.
    ASSERT_EQ(Warnings().size(), 1u);
    // Only the location and the field name are required, which leaves the rest of the wording
    // free.
    EXPECT_NE(Warnings()[0].find("School"), std::string::npos);
    EXPECT_NE(Warnings()[0].find("LocationOpen"), std::string::npos);
}

}  // namespace
