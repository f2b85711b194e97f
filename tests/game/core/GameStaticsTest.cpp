// The game's statics outlive a world, as they do scenes and new games; every runner of a program
// that includes the reset starts with them as at process start.
#include <gtest/gtest.h>

#include "game/core/ApplicationController.h"
#include "game/guide/UIInfoWindow.h"
#include "tests/game/core/ManagerTestSupport.h"

namespace managertest {
namespace {

// Each static is first moved away from its expected start value, so one that was not put back
// fails its check below. The first runner lives only in the inner block; its end and the second
// runner's start are then looked at in turn.
TEST(GameStaticsTest, EveryRunnerStartsWithTheGameAsAtProcessStart) {
    // Declared outside the block because the listener holds a reference to it, and the last Invoke
    // would count here if the listener were still attached.
    int heard = 0;
    DilemmaDatabase database;
    {
        engine::HeadlessRunner runner;
        GameManager::GameStarted = true;
        GameManager::MiniGameRunning = true;
        CanvasController::firstTimeStart = false;
        ApplicationController::mainSceneName = "Chapter";
        MainCharacterController::CharacterName = "Ama";
        MainCharacterController::Gender = Sex::Female;
        UIInfoWindow::isOpened = true;
        GameManager::OnGameEvent.AddListener([&heard](GameEvent) { ++heard; });
        engine::SceneObject& managers = runner.CreateObject("Managers");
        // Adding the component to an inactive object holds back start-up until SetActive(true), so
        // Database is already set when the manager reads it.
        managers.SetActive(false);
        managers.AddComponent<GameManager>().Database = &database;
        managers.SetActive(true);
        ASSERT_TRUE(GameManager::Instance);
    }
    EXPECT_FALSE(GameManager::GameStarted) << "put back once the runner's world is gone";

    engine::HeadlessRunner runner;
    EXPECT_FALSE(GameManager::Instance);
    EXPECT_FALSE(GameManager::MiniGameRunning);
    EXPECT_TRUE(CanvasController::firstTimeStart);
    EXPECT_EQ(ApplicationController::mainSceneName, "");
    EXPECT_EQ(MainCharacterController::CharacterName, "");
    EXPECT_EQ(MainCharacterController::Gender, Sex::Male);
    EXPECT_FALSE(UIInfoWindow::isOpened);
    GameManager::OnGameEvent.Invoke(GameEvent::ValueChange);
    EXPECT_EQ(heard, 0) << "a listener of the last world is gone";
}

}  // namespace
}  // namespace managertest
