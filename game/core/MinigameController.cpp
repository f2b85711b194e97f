/*
 * Brackets a minigame scene: Start raises GameManager::MiniGameRunning, and ExitMinigame lowers
 * it, marks any requirement completed and returns to the map.
 */
#include "game/core/MinigameController.h"

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/data/FieldVisitor.h"
#include "game/core/ApplicationController.h"
#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/core/QuestionnaireRequirement.h"

void MinigameController::Start() { Crossway::GameManager::MiniGameRunning = true; }

void MinigameController::ExitMinigame() {
    // Cleared before the map is made ready, so the map does not find a minigame still running.
    Crossway::GameManager::MiniGameRunning = false;
    if (requirement) requirement->hasBeenCompleted = true;
    // Without a main scene the player stays here, but the map is still made ready behind it.
    try {
        ApplicationController::LoadMainScene();
    } catch (const engine::Error& error) {
        engine::Log::Error(error.what());
    }
    // Comes after the catch, so it also runs when loading the main scene failed with an
    // engine::Error.
    Crossway::CanvasController::OpenMapAfterMini();
}

void MinigameController::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("requirement", requirement);
}
