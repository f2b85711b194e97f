/*
 * Shows the end screen through CanvasController::ShowGameOver and checks its text, the window
 * switch, the cleared GameStarted flag, the quit button and that quizzes stay shut afterwards.
 * Each test calls the fixture's Begin first, and TextAt and ButtonAt then find the parts of the
 * screen by path.
 */
#include "tests/game/screens/QuizWinRig.h"

namespace quizwintest {
namespace {

using EndScreenTest = QuizWinTest;

TEST_F(EndScreenTest, ShowsTheFirstTextForTheValueAsTheMainScreenAndEndsTheGame) {
    struct Case {
        GameValueType type;
        bool win;
        std::string text;
    };
    const Case cases[] = {
        {GameValueType::Family, false, "Family lost"},
        {GameValueType::Friends, false, "Friends lost"},
        {GameValueType::Family, true, "Family won"},
        {GameValueType::Education, false, ""},
        {GameValueType::Friends, true, ""},
    };
    Begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.type) + (c.win ? " won" : " lost"));
        // Raised again for each case, because showing the end clears it and the last check would
        // otherwise pass by itself from the second case on.
        GameManager::GameStarted = true;
        mainScreen->Open();
        CanvasController::ShowGameOver(c.type, c.win);
        EXPECT_EQ(TextAt("End/Holder/Text").GetText(), c.text);
        EXPECT_TRUE(end->IsOpen());
        EXPECT_FALSE(mainScreen->IsOpen());
        EXPECT_EQ(CanvasController::Instance->WindowOpened.Get(), end);
        EXPECT_FALSE(GameManager::GameStarted);
    }
    EXPECT_FALSE(runner.Platform().QuitRequested()) << "showing never quits";
}

TEST_F(EndScreenTest, ShownTwiceTheCloseButtonQuitsOnce) {
    Begin();
    CanvasController::ShowGameOver(GameValueType::Family, false);
    CanvasController::ShowGameOver(GameValueType::Family, false);
    // Each showing leaves its own listener, so the one press below reaches both.
    EXPECT_EQ(ButtonAt("End/Holder/Close").onClick.ListenerCount(), 2u);
    EXPECT_FALSE(runner.Platform().QuitRequested());
    ButtonAt("End/Holder/Close").Press();
    EXPECT_TRUE(runner.Platform().QuitRequested());
    EXPECT_EQ(runner.Log().Count(engine::LogLevel::Error), 0);
}

TEST_F(EndScreenTest, AfterGameOverNoQuizOpens) {
    Begin();
    CanvasController::ShowGameOver(GameValueType::Education, false);
    Quiz quizAsset;
    quizAsset.SetIdentity("quizzes/one", "Quiz");
    quizAsset.Questions.push_back({"Question", nullptr, {{"Yes", true}}});
    CanvasController::OpenQuiz(&quizAsset, GameValueType::Education);
    EXPECT_FALSE(quiz->IsOpen());
}

}  // namespace
}  // namespace quizwintest
