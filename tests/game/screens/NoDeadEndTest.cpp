// An answer whose next step cannot happen -- a minigame that cannot start, follow-up content that
// cannot open -- is logged once and the player goes on to the map, answered on the real dilemma
// screen under the real screen manager.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>

#include "game/core/GenericGameScreen.h"
#include "tests/game/screens/DilemmaTestSupport.h"

namespace dilemmatest {
namespace {

class NoDeadEndTest : public DilemmaScreenTest {
protected:
    void SetUp() override {
        DilemmaScreenTest::SetUp();
        asked = &AddDilemma("asked", LocationType::Market);
        // Something for the map to offer however often it opens.
        AddDilemma("elsewhere", LocationType::School).RecurringDilemma = true;
        Begin();
        GameManager::GameStarted = true;
    }

    std::string ErrorLines() {
        std::string lines;
        for (const engine::LogLine& line : runner.Log().Lines()) {
            if (line.level == engine::LogLevel::Error) lines += line.message + "\n";
        }
        return lines;
    }

    Dilemma* asked = nullptr;
};

TEST_F(NoDeadEndTest, AnAnswerWhoseNextStepFailsLogsOneErrorAndEndsOnTheMap) {
    GenericGameScreen nowhere;
    nowhere.SetIdentity("nowhere", "GenericGameScreen");
    nowhere._gameScreenToOpen = "cinema";
    struct Case {
        const char* what;
        std::function<void(DilemmaChoice&)> author;
        const char* error;  // a fragment of the one error line
    };
    const Case cases[] = {
        {"a touching quiz without its screen", [](DilemmaChoice& c) { c.StartMinigame = MiniGame::Touching; },
         "has no TouchingGameScreen"},
        {"a running game without its scene", [](DilemmaChoice& c) { c.StartMinigame = MiniGame::RunningGame; },
         "has no MiniGameScene"},
        {"a minigame scene with no application controller to load it",
         [](DilemmaChoice& c) {
             c.StartMinigame = MiniGame::UterusGame;
             GameManager::Instance->UterusGameScene = "Uterus";
         },
         "no ApplicationController has started"},
        {"follow-up content naming a screen nobody knows", [&](DilemmaChoice& c) { c.OpensContent = &nowhere; },
         "\"<i>cinema</i>\" Game Screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        asked->FirstChoice = {};
        c.author(asked->FirstChoice);
        Open(*asked);
        runner.RunFor(5.5);
        ASSERT_TRUE(screen->IsOpen());
        runner.Log().Clear();
        journal.clear();

        DilemmaUI::SubmitAnswer(false);
        runner.RunFor(3.5);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "event:MapOpened"), 1) << "the map opens once";
        EXPECT_TRUE(map->IsOpen());
        EXPECT_EQ(screens->WindowOpened.Get(), map);
        EXPECT_FALSE(screen->IsOpen());
        EXPECT_FALSE(GameManager::MiniGameRunning) << "nothing waits for a minigame that never ran";
        EXPECT_EQ(runner.Log().Count(engine::LogLevel::Error), 1) << ErrorLines();
        EXPECT_EQ(runner.Log().Count(engine::LogLevel::Error, c.error), 1);
    }
}

}  // namespace
}  // namespace dilemmatest
