#pragma once
// Loads scenes behind the loading screen, remembers which chapter scene is the main scene and
// starts a new game. One instance (the first that starts), kept across scene loads for the whole
// run; a copy brought by a later scene destroys its own object. The operations are static and act
// on that instance.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace engine {
class SceneLoadOperation;
}

class ApplicationController : public engine::Behaviour {
public:
    static engine::Ref<ApplicationController> instance;
    // Shown while a scene loads; a child of this object so that it outlives the scene it covers.
    engine::Ref<engine::SceneObject> loadingScreen;
    // The progress bar; its fill amount goes from 0 to 1 with the load.
    engine::Ref<engine::Image> LoadingSlider;
    // The chapter scene that counts as the main scene; empty until a chapter is chosen. It stays
    // for the process (a new game keeps it).
    static std::string mainSceneName;

    // StartGame(mainSceneName); throws InvalidOperationError "Main Scene String not set!" when no
    // chapter has been chosen, and nothing loads.
    static void LoadMainScene();
    // Starts loading sceneName in the background behind the loading screen. An unknown name throws
    // ArgumentError from the scene manager before anything is shown; without an instance it throws
    // MissingReferenceError.
    static void StartGame(const std::string& sceneName);
    // Loads "Intro" and destroys the old game: every object kept across scene loads but the
    // program's own "Engine" object and this controller's object with its loading screen (a single
    // instance of the game put beside the controller goes on its own). Deletes the login keys
    // "userId" and "sessionId" from the preferences and removes the saved game. The game's statics
    // keep their values.
    static void StartNewGame();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    // One frame at a time: the bar follows the load's progress (progress / 0.99), then fills and
    // the screen hides once the new scene is active.
    engine::Routine LoadingScreen(std::shared_ptr<engine::SceneLoadOperation> operation);
};
