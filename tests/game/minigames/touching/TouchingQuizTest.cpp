// The touching quiz as the bundled screen plays it: every question in order with its area marked
// for good, both answers leading on the same way, the end on the map, the player's figure, and the
// speech that sets when the answers appear.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "tests/game/ScreenBox.h"
#include "tests/game/minigames/touching/TouchingRig.h"

namespace touchingtest {
namespace {

using Marks = std::set<std::string>;

// The marking objects of each area, on both figures.
Marks MarksOf(BodyArea area) {
    static const std::map<BodyArea, std::vector<std::string>> names = {
        {BodyArea::Head, {"Head"}},           {BodyArea::Shoulder, {"ShoulderLeft", "ShoulderRight"}},
        {BodyArea::UpperBody, {"UpperBody"}}, {BodyArea::Stomach, {"Stomach"}},
        {BodyArea::LowerBody, {"LowerBody"}}, {BodyArea::Hands, {"HandLeft", "HandRight"}}};
    Marks marks;
    for (const std::string& name : names.at(area)) {
        marks.insert("GirlHolder/" + name);
        marks.insert("BoyHolder/" + name);
    }
    return marks;
}

class TouchingQuizTest : public ::testing::Test {
protected:
    TouchingRig rig;
};

TEST_F(TouchingQuizTest, EveryQuestionIsAskedInOrderAndEachAreaStaysMarkedUntilTheEnd) {
    ASSERT_TRUE(rig.quiz);
    std::vector<BodyArea> areas;
    for (int i = 0; i < 6; ++i) areas.push_back(rig.Question(i).relatedBodyPart());
    // Hands comes before Head, so the hands stay marked while the head is asked about and after.
    ASSERT_EQ(areas, (std::vector<BodyArea>{BodyArea::Hands, BodyArea::Shoulder, BodyArea::Head, BodyArea::Stomach,
                                            BodyArea::UpperBody, BodyArea::LowerBody}));
    QuestionnaireRequirement& requirement = rig.Asset<QuestionnaireRequirement>("requirements/touching_quiz");

    rig.Start(Sex::Female);
    EXPECT_TRUE(rig.quiz->IsOpen());
    EXPECT_TRUE(GameManager::MiniGameRunning);
    Marks expected;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(testing::Message() << "question " << i + 1);
        const TouchingQuestion& question = rig.Question(i);
        EXPECT_EQ(rig.quiz->CurrentQuestionIndex(), i);
        EXPECT_EQ(rig.QuestionShown(), question.question()->Text);
        EXPECT_EQ(rig.AnswerShown(true), question.leftChoice().textWithSpeech->Text);
        EXPECT_EQ(rig.AnswerShown(false), question.rightChoice().textWithSpeech->Text);
        EXPECT_EQ(rig.ShownMarkings(), expected) << "only the areas already answered are marked";

        rig.Answer(i % 2 == 0);
        const Marks added = MarksOf(question.relatedBodyPart());
        expected.insert(added.begin(), added.end());
        EXPECT_EQ(rig.ShownMarkings(), expected);
        EXPECT_EQ(rig.OptionScale(true), 0) << "both answers have closed";
        EXPECT_EQ(rig.OptionScale(false), 0);
        // The marking showed once the confirm button had faded out (0.3 s); what follows waits 2 s.
        rig.runner.RunFor(1.6);
        EXPECT_EQ(rig.QuestionShown(), question.question()->Text);
        EXPECT_TRUE(rig.quiz->IsOpen());
        EXPECT_TRUE(GameManager::MiniGameRunning);
        EXPECT_FALSE(requirement.hasBeenCompleted);
        rig.runner.RunFor(0.2);
    }

    // 2 s after the last marking the quiz is over.
    EXPECT_TRUE(rig.map->IsOpen());
    EXPECT_FALSE(rig.quiz->IsOpen());
    EXPECT_FALSE(GameManager::MiniGameRunning);
    EXPECT_TRUE(requirement.hasBeenCompleted);
    EXPECT_EQ(rig.quiz->CurrentQuestionIndex(), 0);
    EXPECT_EQ(rig.ShownMarkings(), Marks{});
    for (const engine::LogLine& line : rig.runner.Log().Lines()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.message;
    }

    // The next quiz starts from the first question with nothing marked.
    rig.Start(Sex::Female);
    EXPECT_EQ(rig.QuestionShown(), rig.Question(0).question()->Text);
    EXPECT_EQ(rig.ShownMarkings(), Marks{});
}

TEST_F(TouchingQuizTest, ConfirmingEitherSideGivesTheSameMarkingAndTheSameNextQuestion) {
    ASSERT_TRUE(rig.quiz);
    struct Outcome {
        Marks marked;
        std::string next;
        int index;
        bool operator==(const Outcome&) const = default;
    };
    std::vector<Outcome> outcomes;
    for (bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        rig.Start(Sex::Male);
        rig.Answer(left);
        EXPECT_FALSE(rig.quiz->Option(true).confirmButtton->Interactable());
        EXPECT_FALSE(rig.quiz->Option(false).confirmButtton->Interactable());
        // A second submit while the first runs (the scene may bind SubmitAnswer) changes nothing.
        rig.quiz->SubmitAnswer(!left);
        rig.runner.RunFor(1.9);
        // The picture is back where it stood.
        EXPECT_NEAR(rig.CharacterX(), 0, 1);
        outcomes.push_back({rig.ShownMarkings(), rig.QuestionShown(), rig.quiz->CurrentQuestionIndex()});
    }
    const Outcome hands{MarksOf(BodyArea::Hands), rig.Question(1).question()->Text, 1};
    EXPECT_EQ(outcomes[0], hands);
    EXPECT_EQ(outcomes[1], hands);
}

TEST_F(TouchingQuizTest, ThePlayersFigureShowsAndOtherSeesBothSideBySide) {
    ASSERT_TRUE(rig.quiz);
    struct Case {
        Sex player;
        bool girl, boy;
    };
    const Case cases[] = {{Sex::Female, true, false}, {Sex::Male, false, true}, {Sex::Other, true, true}};
    engine::SceneObject& girl = rig.Find("Holder/Character/GirlHolder");
    engine::SceneObject& boy = rig.Find("Holder/Character/BoyHolder");
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.player));
        rig.Start(c.player);
        rig.runner.Step();  // the row lays out
        EXPECT_EQ(girl.ActiveSelf(), c.girl);
        EXPECT_EQ(boy.ActiveSelf(), c.boy);
        const gametest::ScreenBox girlBox = gametest::BoxOf(girl);
        const gametest::ScreenBox boyBox = gametest::BoxOf(boy);
        for (const gametest::ScreenBox* box : {&girlBox, &boyBox}) {
            EXPECT_NEAR(box->right - box->left, 180, 1) << box->name << " keeps its authored size in the row";
            EXPECT_NEAR(box->top - box->bottom, 450, 1) << box->name;
        }
        if (c.girl && c.boy) {
            EXPECT_FALSE(gametest::Overlap(girlBox, boyBox));
            EXPECT_NEAR((girlBox.right + boyBox.left) / 2, 640, 1) << "the pair stands in the middle";
        } else {
            const gametest::ScreenBox& shown = c.girl ? girlBox : boyBox;
            EXPECT_NEAR((shown.left + shown.right) / 2, 640, 1) << "a single figure stands in the middle";
        }
    }
}

TEST_F(TouchingQuizTest, TheAnswersAppearOnceTheQuestionIsReadAndAnAnswerWithoutSpeechPlaysNothing) {
    ASSERT_TRUE(rig.quiz);
    rig.SilenceQuiz();
    TextWithSpeech& question = *rig.Question(0).question();
    TextWithSpeech& right = *rig.Question(0).rightChoice().textWithSpeech;
    rig.GiveSpeech(question, 1.5);
    rig.GiveSpeech(right, 0.5);

    rig.Start(Sex::Male);
    const double started = rig.runner.RealTime();
    EXPECT_TRUE(rig.speaking->IsPlaying());
    EXPECT_EQ(rig.speaking->Clip(), question.Localizations.front().Audio);
    rig.runner.RunFor(1.4);
    EXPECT_EQ(rig.OptionScale(true), 0) << "hidden while the question is read";
    EXPECT_EQ(rig.OptionScale(false), 0);
    // A tap while they pop in is ignored: confirming then would close them under their opening.
    ASSERT_TRUE(rig.runner.RunUntil([&] { return rig.OptionScale(true) > 0; }, 1));
    rig.Select(false);
    EXPECT_FALSE(rig.quiz->Option(false).confirmButtton->Interactable());
    EXPECT_FALSE(rig.mainSpeaking->IsPlaying());
    ASSERT_TRUE(rig.runner.RunUntil([&] { return rig.quiz->AnswersShown(); }, 3));
    EXPECT_GE(rig.runner.RealTime() - started, 1.5 + UI::DilemmaChoiceUI::OPEN_MIN_SECONDS);
    EXPECT_EQ(rig.OptionScale(true), 1);
    EXPECT_EQ(rig.OptionScale(false), 1);

    // The left answer has no speech: selecting it plays nothing, and the slide still goes left.
    rig.Select(true);
    EXPECT_FALSE(rig.mainSpeaking->IsPlaying());
    EXPECT_FALSE(rig.speaking->IsPlaying());
    rig.runner.RunFor(1);
    EXPECT_NEAR(rig.CharacterX(), -50, 2);
    // The right one is read in the player's voice.
    rig.Select(false);
    EXPECT_TRUE(rig.mainSpeaking->IsPlaying());
    EXPECT_EQ(rig.mainSpeaking->Clip(), right.Localizations.front().Audio);
    rig.runner.RunFor(1);
    rig.Confirm(false);
    EXPECT_FALSE(rig.mainSpeaking->IsPlaying()) << "confirming stops the answer's speech";

    // The next question has no speech: its answers pop in as soon as it shows.
    ASSERT_TRUE(rig.runner.RunUntil([&] { return rig.quiz->CurrentQuestionIndex() == 1; }, 4));
    const double shown = rig.runner.RealTime();
    EXPECT_FALSE(rig.speaking->IsPlaying());
    ASSERT_TRUE(rig.runner.RunUntil([&] { return rig.quiz->AnswersShown(); }, 3));
    EXPECT_LE(rig.runner.RealTime() - shown, UI::DilemmaChoiceUI::OPEN_MAX_SECONDS + 0.05);
}

TEST_F(TouchingQuizTest, AQuizWithoutQuestionsGoesBackToTheMapAtOnce) {
    ASSERT_TRUE(rig.quiz);
    rig.quiz->SetQuestions({});
    rig.Start(Sex::Female);
    EXPECT_TRUE(rig.map->IsOpen());
    EXPECT_FALSE(rig.quiz->IsOpen());
    EXPECT_FALSE(GameManager::MiniGameRunning);
    EXPECT_FALSE(rig.Asset<QuestionnaireRequirement>("requirements/touching_quiz").hasBeenCompleted);
    EXPECT_TRUE(rig.runner.Log().Contains(engine::LogLevel::Error, "has no _questions"));
}

}  // namespace
}  // namespace touchingtest
