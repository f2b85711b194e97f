/*
 * Checks the bundled screen templates as a player would meet them: their layout, texts, colours,
 * speech and buttons. SetUp takes the managers from the rig but builds its own canvas from the
 * templates in place of calling Begin, then fills the rig's pointers so the same lookup helpers
 * work. The tests open a screen through the game's own calls, step or run frames until it settles,
 * and measure what is shown. Most finish by requiring a log with nothing above plain information,
 * so a template that merely warns fails too.
 */
#include "engine/data/Instantiate.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/ContentSubset.h"
#include "tests/game/screens/QuizWinRig.h"
#include "tests/game/ScreenBox.h"

namespace quizwintest {

using gametest::BoxOf;
using gametest::Overlap;
using gametest::ScreenBox;

namespace {

// The bundled quiz, win and game-over templates, loaded from a pack of their own with the bundled
// art, animation clips and closing lines, on one canvas with the real screen manager.
class TemplateTest : public QuizWinTest {
protected:
    void SetUp() override {
        // Supplies the pack folder, the game manager and the audio service. Begin is not called,
        // so the small fixture scene is never built here.
        QuizWinTest::SetUp();
        // Checked first so that absent art stops the test with a hint on how to make it, before
        // the pack is loaded.
        ASSERT_TRUE(fs::exists(gametest::ContentSubset::BundledContent() / "art/endscreens/panel.png"))
            << "rasterise the art (tools/make_art.sh)";
        engine::ContentReport report;
        bundled = gametest::ContentSubset(runner.Platform().AppDataPath() / "bundled", "End screens")
                      .Template("screens/quiz")
                      .Template("screens/win_overlay")
                      .Template("screens/end_screen")
                      .Template("ui/button")
                      .Media("art")
                      .Assets("anim/win")
                      .Assets("texts/win")
                      .Assets("texts/feedback")
                      .Load(report);
        ASSERT_TRUE(bundled && report.Empty()) << report.Format();

        canvas = &runner.CreateObject("Canvas");
        // The canvas stays inactive while its parts are added, so the screens do not start before
        // the controller's references are set. Activation further down starts them together.
        canvas->SetActive(false);
        canvas->ReplaceTransform<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        CanvasController& screens = canvas->AddComponent<CanvasController>();
        mainScreen = &runner.CreateObject("Main", canvas).AddComponent<UI::GameScreen>();
        // The plain main screen is made in code, so it needs its holder and its place as
        // WindowOpened set by hand; the fixture scene does the same through paths.
        mainScreen->Holder.Reset(&runner.CreateObject("Holder", &mainScreen->Owner()));
        screens.WindowOpened.Reset(mainScreen);
        quiz = engine::Instantiate(*bundled->FindTemplate("screens/quiz"), canvas).GetComponent<UI::QuizUI>();
        end = engine::Instantiate(*bundled->FindTemplate("screens/end_screen"), canvas).GetComponent<UI::EndScreen>();
        win = engine::Instantiate(*bundled->FindTemplate("screens/win_overlay"), canvas).GetComponent<UIWin>();
        // The pointers come from a component lookup that may find nothing, so they are checked
        // before the controller is given them.
        ASSERT_TRUE(quiz && end && win);
        screens.QuizUI.Reset(quiz);
        screens.EndScreen.Reset(end);
        canvas->SetActive(true);
        // Lets the activated screens start and settle before a test looks at them.
        runner.Step(2);
    }

    // Everything shown inside the screen, touch targets at least 48 units, body text at least 24,
    // and the named parts apart from each other.
    void CheckLayout(const std::vector<std::string>& parts) {
        // Turns screen pixels into layout units of a 1280-wide reference. On a screen 1920 pixels
        // wide this is 1.5, so a target of 48 units must measure 72 pixels.
        const float pixelsPerUnit = engine::Canvas::ScreenSize().x / 1280.0f;
        std::vector<ScreenBox> boxes;
        for (const std::string& part : parts) boxes.push_back(BoxOf(Find(part)));
        for (size_t i = 0; i < boxes.size(); ++i) {
            const ScreenBox& box = boxes[i];
            // Boxes are in pixels, and half a pixel of slack at each edge absorbs rounding.
            EXPECT_GE(box.left, -0.5f) << box.name;
            EXPECT_GE(box.bottom, -0.5f) << box.name;
            EXPECT_LE(box.right, engine::Canvas::ScreenSize().x + 0.5f) << box.name;
            EXPECT_LE(box.top, engine::Canvas::ScreenSize().y + 0.5f) << box.name;
            // Starting at i + 1 compares each pair once and never a box with itself; five parts
            // give ten comparisons.
            for (size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(Overlap(box, boxes[j])) << box.name << " / " << boxes[j].name;
        }
        // Covers targets found under the whole canvas, not just the named parts, so a button left
        // out of the list is still measured. The 0.01 allows for the division above.
        for (const engine::Selectable* target : canvas->GetComponentsInChildren<engine::Selectable>(false)) {
            const ScreenBox box = BoxOf(target->Owner());
            EXPECT_GE((box.right - box.left) / pixelsPerUnit, 48 - 0.01f) << box.name;
            EXPECT_GE((box.top - box.bottom) / pixelsPerUnit, 48 - 0.01f) << box.name;
        }
        for (const engine::Text* text : canvas->GetComponentsInChildren<engine::Text>(false)) {
            EXPECT_GE(text->FontSize(), 24) << text->Path();
        }
    }

    // Reads the whole log kept so far, so a call at the end of a test also covers SetUp. A test
    // that expects a warning cannot use it.
    void ExpectCleanLog() {
        for (const engine::LogLine& line : runner.Log().Lines()) {
            EXPECT_EQ(line.level, engine::LogLevel::Info) << line.message;
        }
    }

    // Separate from the rig's own pack, and kept for the whole test because the screens were made
    // from its templates and use its assets.
    std::unique_ptr<engine::ContentPack> bundled;
};

TEST_F(TemplateTest, StartsClosedAndHidden) {
    ExpectCleanLog();
    EXPECT_TRUE(mainScreen->IsOpen());
    EXPECT_FALSE(quiz->IsOpen());
    EXPECT_FALSE(end->IsOpen());
    EXPECT_FALSE(Find("WinOverlay/Panel").ActiveSelf());
}

TEST_F(TemplateTest, TheQuizLaysOutThreeAnswersAndScores) {
    Quiz health;
    health.SetIdentity("quizzes/health", "Quiz");
    health.Questions.push_back({"When should you wash your hands with soap?", nullptr,
                                {{"Before eating", true}, {"After using the toilet", true}, {"Only when they look dirty", false}}});
    CanvasController::OpenQuiz(&health, GameValueType::Education);
    // Picks the wrong answer, the third, which also brings up the submit button. The two frames
    // that follow let the new answers and the button be laid out before they are measured.
    quiz->InstantiatedObjects.at(2)->Button->SetIsOn(true);
    runner.Step(2);
    ASSERT_TRUE(Find("Quiz/Holder/Card/Submit").ActiveSelf());
    std::vector<std::string> parts = {"Quiz/Holder/Card/Question", "Quiz/Holder/Card/Submit", "Quiz/Holder/Card/Close"};
    for (const auto& answer : quiz->InstantiatedObjects) {
        // Path includes the canvas, while Find starts below it, so the leading \"Canvas/\" is cut
        // off.
        parts.push_back(answer->Owner().Path().substr(std::string("Canvas/").size()));
        EXPECT_EQ(answer->AnswerText->GetText(), answer->QuestionAnswer.Answer);
    }
    CheckLayout(parts);
    const ScreenBox row = BoxOf(Find("Quiz/Holder/Card/Answers"));
    for (const auto& answer : quiz->InstantiatedObjects) {
        const ScreenBox box = BoxOf(answer->Owner());
        EXPECT_TRUE(box.left >= row.left - 0.5f && box.right <= row.right + 0.5f) << box.name << " inside the row";
    }
    EXPECT_TRUE(quiz->InstantiatedObjects.at(2)->Button->Checkmark()->Enabled()) << "the chosen answer shows its mark";

    ButtonAt("Quiz/Holder/Card/Submit").Press();
    EXPECT_EQ(runner.Analytics().Count("quiz_answered"), 1);
    // A one-question quiz has no authored score line: it ends on the bare numbers and says so.
    ASSERT_TRUE(runner.RunUntil([this] { return !quiz->IsOpen(); }, 10));
    // The quiz has one question and the wrong answer was submitted, hence 0 of 1. This expected
    // warning is why the test does not ask for a clean log.
    EXPECT_EQ(runner.Log().Count(engine::LogLevel::Warning, "has no score line for 0 of 1 right"), 1);
}

// Each answer is answered in words and colour where the answers were, and the quiz ends on its
// score, spoken, before it closes; the value has risen by the right answers alone.
TEST_F(TemplateTest, EachAnswerSaysRightOrWrongAndTheQuizEndsOnItsScore) {
    struct Step {
        size_t pick;
        std::string said;
        engine::Color color;
    };
    // Colour channels run from 0 to 1, so each byte is divided by 255: 0x1B is 27, about 0.106.
    const engine::Color green(0x1B / 255.0f, 0x5E / 255.0f, 0x20 / 255.0f);
    const engine::Color red(0xB7 / 255.0f, 0x1C / 255.0f, 0x1C / 255.0f);
    const Step steps[] = {{0, "Right! Well done.", green}, {2, "Not this one. Keep learning!", red}, {0, "Right! Well done.", green}};
    Quiz health;
    health.SetIdentity("quizzes/health", "Quiz");
    health.PointsPrCorrectAnswer = 5;
    for (int q = 0; q < 3; ++q) {
        health.Questions.push_back({"Question " + std::to_string(q), nullptr, {{"Yes", true}, {"Also yes", true}, {"No", false}}});
    }
    SetValue(GameValueType::Education, 40);
    CanvasController::OpenQuiz(&health, GameValueType::Education);
    engine::Text& feedback = TextAt("Quiz/Holder/Card/Feedback");
    for (size_t q = 0; q < 3; ++q) {
        SCOPED_TRACE(q);
        EXPECT_FALSE(feedback.Owner().ActiveInHierarchy());
        EXPECT_EQ(TextAt("Quiz/Holder/Card/Question").GetText(), "Question " + std::to_string(q));
        quiz->InstantiatedObjects.at(steps[q].pick)->Button->SetIsOn(true);
        ButtonAt("Quiz/Holder/Card/Submit").Press();
        runner.Step();
        EXPECT_TRUE(feedback.Owner().ActiveInHierarchy());
        EXPECT_EQ(feedback.GetText(), steps[q].said);
        // Red and green are enough to tell the two colours apart: red is about 0.106 against
        // 0.718, and green about 0.369 against 0.110.
        EXPECT_NEAR(feedback.Color().r, steps[q].color.r, 0.01f);
        EXPECT_NEAR(feedback.Color().g, steps[q].color.g, 0.01f);
        EXPECT_FALSE(Find("Quiz/Holder/Card/Answers").ActiveSelf()) << "the answers give way";
        EXPECT_FALSE(Find("Quiz/Holder/Card/Submit").ActiveSelf());
        EXPECT_NE(speaking->Clip(), nullptr) << "spoken";
        EXPECT_TRUE(speaking->IsPlaying());
        CheckLayout({"Quiz/Holder/Card/Question", "Quiz/Holder/Card/Feedback", "Quiz/Holder/Card/Close"});
        quiz->SubmitAnswer();  // a second submit while the answer is answered changes nothing
        // The feedback going away marks the next question. After the last answer it stays up to
        // show the score, so waiting for it to hide would not fit there.
        if (q < 2) ASSERT_TRUE(runner.RunUntil([&] { return !feedback.Owner().ActiveInHierarchy(); }, 10));
    }
    // Three events for six submits: the repeated call in each round sent nothing.
    EXPECT_EQ(runner.Analytics().Count("quiz_answered"), 3);
    // The last answer's words stay in the same text object until the score replaces them, so a
    // change of text is the sign to wait for.
    ASSERT_TRUE(runner.RunUntil([&] { return feedback.GetText() != steps[2].said; }, 10));
    EXPECT_EQ(feedback.GetText(), "2 of 3 right. Good work!");
    EXPECT_TRUE(quiz->IsOpen()) << "the score shows before the quiz closes";
    EXPECT_EQ(quiz->RightAnswers(), 2);
    EXPECT_TRUE(speaking->IsPlaying());
    ASSERT_TRUE(runner.RunUntil([this] { return !quiz->IsOpen(); }, 10));
    // 40 plus 5 for the first and third answers; the wrong second one takes nothing away.
    EXPECT_EQ(GameManager::GetValue(GameValueType::Education).CurrentValue(), 50);
    ExpectCleanLog();
}

// A finger leaves the quiz with the close button: nothing is scored or sent, and the quiz can be
// taken again from its first question.
TEST_F(TemplateTest, TheCloseButtonLeavesTheQuizByTouch) {
    Quiz health;
    health.SetIdentity("quizzes/health", "Quiz");
    health.Questions.push_back({"When should you wash your hands with soap?", nullptr, {{"Before eating", true}, {"Never", false}}});
    health.Questions.push_back({"How long should you wash them?", nullptr, {{"20 seconds", true}, {"1 second", false}}});
    const int before = GameManager::GetValue(GameValueType::Education).CurrentValue();
    CanvasController::OpenQuiz(&health, GameValueType::Education);
    runner.Step();
    // An answer is chosen but not submitted, so closing now shows that a mere choice neither
    // scores nor sends an event.
    quiz->InstantiatedObjects.at(0)->Button->SetIsOn(true);
    ButtonAt("Quiz/Holder/Card/Close").Press();
    runner.Step();
    EXPECT_FALSE(quiz->IsOpen());
    EXPECT_TRUE(mainScreen->IsOpen()) << "back where the quiz was opened";
    EXPECT_EQ(GameManager::GetValue(GameValueType::Education).CurrentValue(), before);
    EXPECT_EQ(runner.Analytics().Count("quiz_answered"), 0);

    CanvasController::OpenQuiz(&health, GameValueType::Education);
    EXPECT_TRUE(quiz->IsOpen());
    EXPECT_EQ(Find("Quiz/Holder/Card/Question").GetComponent<engine::Text>()->GetText(),
              "When should you wash your hands with soap?");
    ExpectCleanLog();
}

TEST_F(TemplateTest, TheOverlayFillsCelebratesAndLeavesOnContinue) {
    SetValue(GameValueType::Education, 90);
    // 90 + 10 lands exactly on 100, the requested value that starts the overlay.
    GameManager::UpdateGameValue(10, GameValueType::Education);
    runner.Step(2);
    engine::ParticleSystem* confetti = Find("WinOverlay/Panel/Confetti").GetComponent<engine::ParticleSystem>();
    EXPECT_TRUE(confetti->IsPlaying());
    // The buttons come once the closing line has been spoken (a few seconds of speech).
    ASSERT_TRUE(runner.RunUntil([this] { return Find("WinOverlay/Panel/Card/Chapter").ActiveSelf(); }, 12));
    // The game is still paused once the buttons have come, so the particles counted next must be
    // running on real time.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_GT(confetti->ParticleCount(), 0) << "falls while the game is paused";
    EXPECT_GT(Find("WinOverlay/Panel/Fireworks").GetComponent<engine::ParticleSystem>()->ParticleCount(), 0);
    EXPECT_EQ(TextAt("WinOverlay/Panel/Card/Header").GetText(), "You Won!");
    EXPECT_EQ(TextAt("WinOverlay/Panel/Card/Description").GetText(),
              "You kept learning all the way. Your teachers are proud of you!");
    EXPECT_EQ(Find("WinOverlay/Panel/Card/Icon").GetComponent<engine::Image>()->GetSprite()->Name(),
              "art/endscreens/education.png");
    CheckLayout({"WinOverlay/Panel/Card/Header", "WinOverlay/Panel/Card/Icon", "WinOverlay/Panel/Card/Description",
                 "WinOverlay/Panel/Card/Continue", "WinOverlay/Panel/Card/Chapter"});

    ButtonAt("WinOverlay/Panel/Card/Continue").Press();
    // A few frames let the overlay act on the press and hide its panel before the check.
    runner.Step(3);
    EXPECT_FALSE(Find("WinOverlay/Panel").ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    ExpectCleanLog();
}

TEST_F(TemplateTest, TheGameOverScreenShowsTheValuesTextAndItsButtonQuits) {
    // The three values are shown one after another on the same screen, so the layout below is
    // measured with the last one, Education.
    for (GameValueType type : {GameValueType::Friends, GameValueType::Family, GameValueType::Education}) {
        CanvasController::ShowGameOver(type, false);
        EXPECT_NE(TextAt("EndScreen/Holder/Card/Description").GetText(), "") << engine::EnumName(type);
    }
    runner.Step();
    CheckLayout({"EndScreen/Holder/Card/Picture", "EndScreen/Holder/Card/Title", "EndScreen/Holder/Card/Description",
                 "EndScreen/Holder/Card/Close"});
    ButtonAt("EndScreen/Holder/Card/Close").Press();
    // The test platform records the request, so the test can go on and check the log after
    // quitting was asked for.
    EXPECT_TRUE(runner.Platform().QuitRequested());
    ExpectCleanLog();
}

}  // namespace
}  // namespace quizwintest
