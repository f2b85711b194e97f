/*
 * Starts minigames and a video straight from buttons. Minigames with a scene of their own go
 * through LoadScene to ApplicationController, while the video and the touching quiz go through
 * GameManager. CloseScreen comes first on each path.
 */
#include "game/core/LiteLauncher.h"

#include "engine/base/Log.h"
#include "engine/data/FieldVisitor.h"
#include "game/core/ApplicationController.h"
#include "game/core/GameManager.h"
#include "game/core/MiniGame.h"
#include "game/core/VideoEvent.h"
#include "game/screens/GameScreen.h"

void LiteLauncher::CloseScreen() {
    if (Crossway::UI::GameScreen* screen = _gameScreen.Get()) {
        screen->Close();
        return;
    }
    // Only a warning, so the launch that called this still goes ahead.
    engine::Log::Warning("the LiteLauncher on '" + Path() + "' has no _gameScreen to close");
}

void LiteLauncher::LoadScene(const std::string& name) {
    CloseScreen();
    // Set before the load so the minigame scene starts playing at once.
    Crossway::GameManager::MiniGameRunning = true;
    ApplicationController::StartGame(name);
}

void LiteLauncher::LaunchSTIStories() { LoadScene(_STIStoriesMinigame); }

void LiteLauncher::LaunchRunningMinigame() { LoadScene(_runningMinigame); }

void LiteLauncher::LaunchUterusMinigame() { LoadScene(_uterusMinigame); }

void LiteLauncher::LaunchMenstruationVideo() {
    CloseScreen();
    // Going through OpenContent makes the video wait for any walk on the map to end, even with a
    // wait of 0. An unset video opens nothing.
    Crossway::GameManager::OpenContent(_menstruationVideo, 0);
}

void LiteLauncher::LaunchGTBT() {
    CloseScreen();
    // StartMiniGame is not static, so unlike OpenContent it needs a live instance to be called on.
    Crossway::GameManager* manager = Crossway::GameManager::Instance.Get();
    if (!manager) {
        throw engine::MissingReferenceError("the LiteLauncher on '" + Path() +
                                            "' cannot start the touching quiz: no GameManager is running");
    }
    // MiniGameRunning is not set here as in LoadScene: StartMiniGame looks after it and leaves it
    // false when it throws.
    manager->StartMiniGame(Crossway::MiniGame::Touching);
}

void LiteLauncher::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("_menstruationVideo", _menstruationVideo);
    visitor.Field("_STIStoriesMinigame", _STIStoriesMinigame);
    visitor.Field("_runningMinigame", _runningMinigame);
    visitor.Field("_uterusMinigame", _uterusMinigame);
    visitor.Field("_gameScreen", _gameScreen);
}
