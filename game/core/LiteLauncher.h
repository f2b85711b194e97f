#pragma once
// A screen of direct launch buttons: the minigames and a video, started without a dilemma. Each
// operation closes the launcher's own screen first.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Crossway {
class VideoEvent;
namespace UI {
class GameScreen;
}
}  // namespace Crossway

class LiteLauncher : public engine::Behaviour {
public:
    // Each marks a minigame as running (GameManager::MiniGameRunning), then loads the scene behind
    // the loading screen.
    void LoadScene(const std::string& name);
    void LaunchSTIStories();
    void LaunchRunningMinigame();
    void LaunchUterusMinigame();
    // Opens the video through the game manager, on the next frame.
    void LaunchMenstruationVideo();
    // Starts the touching quiz, which is a screen of the main scene, not a scene of its own; throws
    // MissingReferenceError while no game manager runs.
    void LaunchGTBT();

    void Fields(engine::FieldVisitor& visitor) override;

private:
    void CloseScreen();

    Crossway::VideoEvent* _menstruationVideo = nullptr;
    std::string _STIStoriesMinigame;
    std::string _runningMinigame;
    std::string _uterusMinigame;
    engine::Ref<Crossway::UI::GameScreen> _gameScreen;
};
