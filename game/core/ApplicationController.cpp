#include "game/core/ApplicationController.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/SceneLoadOperation.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Platform.h"
#include "game/anim/AnimationSystem.h"
#include "game/character/MainCharacterController.h"
#include "game/core/CanvasController.h"
#include "game/core/EventSystemPersist.h"
#include "game/core/GameManager.h"
#include "game/core/MainCamera.h"
#include "game/core/SavedGame.h"
#include "game/speech/AudioController.h"

engine::Ref<ApplicationController> ApplicationController::instance;
std::string ApplicationController::mainSceneName;

namespace {

const char* INTRO_SCENE = "Intro";
const char* KEY_USER_ID = "userId";
const char* KEY_SESSION_ID = "sessionId";
// The share of the load that counts as a full bar: progress 0.9 fills about 0.91.
constexpr float FULL_PROGRESS = 0.99f;

// Roots of the persistent scene that the program itself keeps for its services (the script player,
// the input event system): they are no part of a game.
constexpr std::string_view PROGRAM_OBJECTS[] = {"Engine"};

bool IsProgramObject(const engine::SceneObject& root) {
    return std::find(std::begin(PROGRAM_OBJECTS), std::end(PROGRAM_OBJECTS), root.Name()) != std::end(PROGRAM_OBJECTS);
}

// The game's single instances, each when present.
std::vector<engine::Component*> GameSingles() {
    return {Crossway::GameManager::Instance.Get(),   EventSystemPersist::Instance.Get(),
            MainCamera::Instance.Get(),              Crossway::CanvasController::Instance.Get(),
            MainCharacterController::Instance.Get(), AudioController::Instance.Get(),
            AnimationSystem::Instance.Get()};
}

bool Contains(const engine::SceneObject& branch, const engine::SceneObject* object) {
    for (; object; object = object->Parent()) {
        if (object == &branch) return true;
    }
    return false;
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
    ApplicationController& controller = *instance;  // StartGame has thrown without one

    // Everything kept across loads belongs to the old game, but the program's own objects and this
    // controller with its loading screen, which carry the load into the new one.
    engine::SceneObject& own = controller.Owner();
    for (engine::SceneObject* root : own.GetWorld().PersistentScene().Roots()) {
        if (root->IsDestroyPending() || IsProgramObject(*root)) continue;
        if (root != &own) {
            engine::Destroy(*root);
            continue;
        }
        // Its own object keeps what shows the loading screen (a canvas, the screen itself); single
        // instances of the game that content put beside it go, and so do its other children.
        for (engine::Component* single : GameSingles()) {
            if (single && &single->Owner() == &own && !single->IsDestroyPending()) engine::Destroy(*single);
        }
        for (engine::SceneObject* child : own.Children()) {
            if (!Contains(*child, controller.loadingScreen.Get())) engine::Destroy(*child);
        }
    }

    engine::KeyValueStore& prefs = engine::Platform::Current().Prefs();
    prefs.DeleteKeys({KEY_USER_ID, KEY_SESSION_ID});
    Crossway::SavedGame::Remove();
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
