#include "game/core/ApplicationController.h"

#include <vector>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/SceneLoadOperation.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Platform.h"
#include "game/character/MainCharacterController.h"
#include "game/core/CanvasController.h"
#include "game/core/EventSystemPersist.h"
#include "game/core/GameManager.h"
#include "game/core/MainCamera.h"
#include "game/speech/AudioController.h"

engine::Ref<ApplicationController> ApplicationController::instance;
std::string ApplicationController::mainSceneName;

namespace {

const char* INTRO_SCENE = "Intro";
const char* KEY_USER_ID = "userId";
const char* KEY_SESSION_ID = "sessionId";
// The share of the load that counts as a full bar: progress 0.9 fills about 0.91.
constexpr float FULL_PROGRESS = 0.99f;

// Destroys the object a single instance sits on. The application controller survives every new
// game, so when content put it on the same object only the instance itself goes.
void DestroyInstanceObject(engine::Component* single) {
    if (!single || single->IsDestroyPending()) return;
    ApplicationController* controller = ApplicationController::instance.Get();
    if (controller && &controller->Owner() == &single->Owner()) {
        engine::Destroy(*single);
        return;
    }
    engine::Destroy(single->Owner());
}

}  // namespace

void ApplicationController::LoadMainScene() {
    if (mainSceneName.empty()) throw engine::InvalidOperationError("Main Scene String not set!");
    StartGame(mainSceneName);
}

void ApplicationController::StartGame(const std::string& sceneName) {
    ApplicationController* controller = instance.Get();
    if (!controller) {
        throw engine::MissingReferenceError("cannot load \"" + sceneName +
                                            "\": no ApplicationController has started; put one with its loading "
                                            "screen in the first scene");
    }
    // Started before the screen shows, so a scene name the pack does not list leaves the player
    // where they are instead of behind a loading screen that never ends.
    std::shared_ptr<engine::SceneLoadOperation> operation = engine::SceneManager::Instance().LoadSceneAsync(sceneName);
    controller->StartRoutine(controller->LoadingScreen(std::move(operation)));
}

engine::Routine ApplicationController::LoadingScreen(std::shared_ptr<engine::SceneLoadOperation> operation) {
    if (!loadingScreen || !LoadingSlider) {
        engine::Log::Warning("the ApplicationController on '" + Path() + "' has no " +
                             (loadingScreen ? "LoadingSlider" : "loadingScreen") + ": \"" + operation->SceneName() +
                             "\" loads without it");
    }
    if (engine::SceneObject* screen = loadingScreen.Get()) screen->SetActive(true);
    while (!operation->IsDone()) {
        if (engine::Image* bar = LoadingSlider.Get()) bar->SetFillAmount(operation->Progress() / FULL_PROGRESS);
        co_await engine::NextFrame();
    }
    if (engine::Image* bar = LoadingSlider.Get()) bar->SetFillAmount(1);
    if (engine::SceneObject* screen = loadingScreen.Get()) screen->SetActive(false);
}

void ApplicationController::StartNewGame() {
    StartGame(INTRO_SCENE);

    // The single instances of the old game; the questionnaire screen, the animation system and the
    // score sharing join this list when they are built.
    const std::vector<engine::Component*> oldGame = {
        Crossway::GameManager::Instance.Get(),  EventSystemPersist::Instance.Get(),
        MainCamera::Instance.Get(),             Crossway::CanvasController::Instance.Get(),
        MainCharacterController::Instance.Get(), AudioController::Instance.Get(),
    };
    for (engine::Component* single : oldGame) DestroyInstanceObject(single);

    engine::KeyValueStore& prefs = engine::Platform::Current().Prefs();
    prefs.DeleteKey(KEY_USER_ID);
    prefs.DeleteKey(KEY_SESSION_ID);
}

void ApplicationController::Start() {
    if (instance && instance.Get() != this) {
        engine::Destroy(Owner());
        return;
    }
    instance.Reset(this);
    Owner().GetWorld().KeepAcrossSceneLoads(Owner());
}

void ApplicationController::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("loadingScreen", loadingScreen);
    visitor.Field("LoadingSlider", LoadingSlider);
}
