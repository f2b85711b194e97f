/*
 * Drives the quiz screen of the small fixture scene through its toggles and submit button and
 * checks the score, the analytics events, the sounds and the open state that follow. SetUp authors
 * a three-question quiz worth 5 points a right answer; a test calls Begin to load the scene, opens
 * the quiz through the canvas controller for a chosen game value, and answers by index. The value
 * the quiz was opened for collects the points, and a win at exactly 100 is followed on to the
 * overlay.
 */
#include <gmock/gmock.h>

#include "tests/game/screens/QuizWinRig.h"

namespace quizwintest {
namespace {

using ::testing::ElementsAre;

class QuizTest : public QuizWinTest {
protected:
    void SetUp() override {
        QuizWinTest::SetUp();
        quizAsset.SetIdentity("quizzes/test", "Quiz");
        quizAsset.PointsPrCorrectAnswer = 5;
        for (int i = 0; i < 3; ++i) {
            TextWithSpeech& speech = speeches.emplace_back();
            speech.SetIdentity("texts/q" + std::to_string(i), "TextWithSpeech");
            speech.Localizations.push_back({Language::English, &Tone("question" + std::to_string(i), 3), "", Sex::Male});
            Quiz::QuizQuestion question;
            question.Question = "Question " + std::to_string(i);
            question.speech = &speech;
            question.Answers = {{"Right " + std::to_string(i), true}, {"Wrong " + std::to_string(i), false}};
            // Question 0 has two right answers, at indexes 0 and 2 with the wrong one between
            // them, so a test can check that either scores.
            if (i == 0) question.Answers.push_back({"Also right 0", true});
            quizAsset.Questions.push_back(question);
        }
    }

    std::vector<std::string> AnswerLabels() const {
        std::vector<std::string> labels;
        for (const auto& answer : quiz->InstantiatedObjects) labels.push_back(answer->AnswerText->GetText());
        return labels;
    }
    engine::Toggle& AnswerToggle(size_t i) const { return *quiz->InstantiatedObjects.at(i)->Button; }
    bool SubmitShown() const { return Find("Quiz/Holder/Submit").ActiveSelf(); }
    // The toggle must go on before the press: the submit button starts hidden and shows while an
    // answer is on.
    void Answer(size_t i) {
        AnswerToggle(i).SetIsOn(true);
        ButtonAt("Quiz/Holder/Submit").Press();
    }

    Quiz quizAsset;
    // The questions keep pointers to these elements. Adding to the end of a deque leaves its
    // earlier elements where they are, while a growing vector could move them and leave the
    // pointers dangling.
    std::deque<TextWithSpeech> speeches;
};

TEST_F(QuizTest, RightWrongRightScoresTwiceSendsEachAnswerAndClosesAfterTheLast) {
    Begin();
    SetValue(GameValueType::Family, 40);
    CanvasController::OpenQuiz(&quizAsset, GameValueType::Family);
    ASSERT_TRUE(quiz->IsOpen());
    EXPECT_TRUE(mainScreen->IsOpen()) << "a child over the main screen";
    EXPECT_EQ(CanvasController::Instance->ChildWindow.Get(), quiz);

    std::vector<int> values;
    GameManager::GetValue(GameValueType::Family).OnValueChange.AddListener([&](int, int v) { values.push_back(v); });
    const std::vector<std::vector<std::string>> labels = {
        {"Right 0", "Wrong 0", "Also right 0"}, {"Right 1", "Wrong 1"}, {"Right 2", "Wrong 2"}};
    // Indexes into the answers of questions 0, 1 and 2: \"Right 0\", \"Wrong 1\", \"Right 2\". The
    // same indexes pick the expected analytics text out of the labels below.
    const size_t picks[] = {0, 1, 0};
    for (size_t q = 0; q < 3; ++q) {
        SCOPED_TRACE(q);
        EXPECT_EQ(TextAt("Quiz/Holder/Question").GetText(), "Question " + std::to_string(q));
        EXPECT_EQ(speaking->Clip(), quizAsset.Questions[q].speech->GetAudioClip()) << "read aloud";
        EXPECT_EQ(AnswerLabels(), labels[q]) << "in authored order";
        EXPECT_FALSE(Find("Quiz/Holder/Answers/Example").ActiveSelf()) << "the template hides";
        EXPECT_FALSE(SubmitShown());
        for (const auto& answer : quiz->InstantiatedObjects) {
            EXPECT_FALSE(answer->Button->IsOn()) << "a fresh answer starts off";
            EXPECT_EQ(answer->Button->Group(), Find("Quiz/Holder/Answers").GetComponent<engine::ToggleGroup>());
        }
        Answer(picks[q]);
        runner.Step();  // the old toggles go at the end of the frame
        EXPECT_EQ(Find("Quiz/Holder/Answers").ChildCount(), quiz->InstantiatedObjects.size() + 1) << "only the template and the answers shown";
    }
    // The value starts at 40; the first right answer makes it 45, the wrong one raises no event,
    // and the last makes it 50.
    EXPECT_THAT(values, ElementsAre(45, 50)) << "two steps of 5";
    EXPECT_EQ(Value(GameValueType::Family), 50);
    EXPECT_FALSE(quiz->IsOpen());
    EXPECT_TRUE(mainScreen->IsOpen());

    const auto& sent = runner.Analytics().Events();
    ASSERT_EQ(sent.size(), 3u);
    for (size_t q = 0; q < 3; ++q) {
        EXPECT_EQ(sent[q].name, "quiz_answered");
        EXPECT_EQ(std::get<std::string>(sent[q].parameters.at("quiz_question")), "Question " + std::to_string(q));
        EXPECT_EQ(std::get<std::string>(sent[q].parameters.at("quiz_answer")), labels[q][picks[q]]);
    }
    EXPECT_EQ(runner.Log().Count(engine::LogLevel::Info, "(Analytics) quiz_answered: <i>Ok</i>"), 3);

    // Reopening starts at the first question again.
    CanvasController::OpenQuiz(&quizAsset, GameValueType::Family);
    EXPECT_EQ(TextAt("Quiz/Holder/Question").GetText(), "Question 0");
    // The index has already moved past the question on show: it reads 1 while question 0 is
    // displayed.
    EXPECT_EQ(quiz->CurrentQuestionIndex, 1);
}

TEST_F(QuizTest, EitherCorrectAnswerScoresIntoTheValueTheQuizWasOpenedFor) {
    Begin();
    quizAsset.GameValueType = GameValueType::Education;  // not consulted: the opening names the value
    // The value goes back to 40 and the quiz is reopened for each pick, so both passes answer
    // question 0 and both must end on 45.
    for (size_t pick : {size_t{0}, size_t{2}}) {
        SCOPED_TRACE(pick);
        SetValue(GameValueType::Friends, 40);
        CanvasController::OpenQuiz(&quizAsset, GameValueType::Friends);
        Answer(pick);
        EXPECT_EQ(Value(GameValueType::Friends), 45);
        EXPECT_EQ(Value(GameValueType::Education), 50);
    }
}

TEST_F(QuizTest, SubmittingWithNoAnswerOnDoesNothing) {
    Begin();
    CanvasController::OpenQuiz(&quizAsset, GameValueType::Family);
    AnswerToggle(0).SetIsOn(true);
    AnswerToggle(0).SetIsOn(false);
    // Called directly because the submit button is hidden with no answer on; this reaches the
    // method's own handling of an empty choice. The index stays at 1, so the quiz has not moved
    // on.
    quiz->SubmitAnswer();
    EXPECT_EQ(Value(GameValueType::Family), 50);
    EXPECT_TRUE(runner.Analytics().Events().empty());
    EXPECT_EQ(TextAt("Quiz/Holder/Question").GetText(), "Question 0");
    EXPECT_EQ(quiz->CurrentQuestionIndex, 1);
    EXPECT_EQ(quiz->GetSelectedAnswer(), nullptr);
}

TEST_F(QuizTest, TheSubmitButtonFollowsTheTogglesAndEveryChangePlaysTheToggleSound) {
    Begin();
    CanvasController::OpenQuiz(&quizAsset, GameValueType::Family);
    AnswerToggle(0).SetIsOn(true);
    EXPECT_TRUE(SubmitShown());
    // Voices counts clips still sounding. The toggle tone lasts 3 seconds and no frame is stepped
    // between the changes, so the counts add up: 1, then 3 after the switch, then 4.
    EXPECT_EQ(Voices(*toggleSound), 1);
    // Switching to another answer turns the first off: two changes, two sounds.
    AnswerToggle(1).SetIsOn(true);
    EXPECT_FALSE(AnswerToggle(0).IsOn());
    EXPECT_TRUE(SubmitShown());
    EXPECT_EQ(Voices(*toggleSound), 3);
    ASSERT_NE(quiz->GetSelectedAnswer(), nullptr);
    EXPECT_EQ(quiz->GetSelectedAnswer()->Answer, "Wrong 0");
    AnswerToggle(1).SetIsOn(false);
    EXPECT_FALSE(SubmitShown());
    EXPECT_EQ(Voices(*toggleSound), 4) << "turning an answer off sounds too";
}

TEST_F(QuizTest, OpensNothingBeforeTheGameStartsAndAQuizWithoutQuestionsClosesAtOnce) {
    Begin();
    GameManager::GameStarted = false;
    CanvasController::OpenQuiz(&quizAsset, GameValueType::Family);
    EXPECT_FALSE(quiz->IsOpen());
    EXPECT_EQ(quiz->CurrentQuiz, nullptr);

    GameManager::GameStarted = true;
    Quiz empty;
    empty.SetIdentity("quizzes/empty", "Quiz");
    int closes = 0;
    // A closed screen alone would look the same as one that never opened, as in the first half of
    // this test. The count shows that the empty quiz went through a close, and just once.
    quiz->OnClose.AddListener([&] { ++closes; });
    CanvasController::OpenQuiz(&empty, GameValueType::Family);
    EXPECT_FALSE(quiz->IsOpen());
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(mainScreen->IsOpen());
}

TEST_F(QuizTest, StaysOpenWhenTheMainScreenChanges) {
    Begin();
    CanvasController::OpenQuiz(&quizAsset, GameValueType::Family);
    // Opening another main screen replaces the first one, but the quiz is a child window and is
    // left alone.
    Find("Other").GetComponent<UI::GameScreen>()->Open();
    EXPECT_FALSE(mainScreen->IsOpen());
    EXPECT_TRUE(quiz->IsOpen());
}

// The event carries the requested value: 95 + 5 ends at 100 and starts the overlay; 97 + 5 is
// stored as 100 but its event says 102, so the overlay stays idle.
TEST_F(QuizTest, ACorrectAnswerReachingExactlyAHundredStartsTheWinOverlay) {
    struct Case {
        int start;
        std::string condition;
    };
    for (const Case& c : {Case{95, "won"}, Case{97, ""}}) {
        SCOPED_TRACE(c.start);
        // Each case needs fresh values and an overlay that has not yet been started, so the world
        // is rebuilt before the value is set. The first pass has no canvas yet, which Restart
        // allows for.
        Restart();
        SetValue(GameValueType::Education, c.start);
        CanvasController::OpenQuiz(&quizAsset, GameValueType::Education);
        Answer(0);
        EXPECT_EQ(Value(GameValueType::Education), 100);
        EXPECT_EQ(win->condition, c.condition);
        EXPECT_EQ(engine::Time::TimeScale(), c.condition.empty() ? 1.0f : 0.0f);
        // The winning case leaves time at scale 0. Putting it back to 1 keeps that pause out of
        // the next case, which expects 1.
        engine::Time::SetTimeScale(1);
    }
}

}  // namespace
}  // namespace quizwintest
