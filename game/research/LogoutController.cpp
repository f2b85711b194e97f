/*
 * Turns the logout button and two game events into one flow, steered by a single flag that is set
 * by the first press or by the questionnaire's own event.
 */
#include "game/research/LogoutController.h"

#include "game/core/ApplicationController.h"
#include "game/core/GameManager.h"

using Crossway::GameEvent;
using Crossway::GameManager;

void LogoutController::OnEnable() {
    listener_ = GameManager::OnGameEvent.AddListener(*this, [this](GameEvent gameEvent) { OnGameEvent(gameEvent); });
}

void LogoutController::OnDisable() {
    GameManager::OnGameEvent.RemoveListener(listener_);
    listener_ = 0;
}

void LogoutController::OnGameEvent(GameEvent gameEvent) {
    if (gameEvent == GameEvent::PostQuestionnaire) _postQuestionnaireStarted = true;
    if (gameEvent == GameEvent::ClosedPostQuestionnaire) ApplicationController::StartNewGame();
}

void LogoutController::LogoutButton() {
    if (_postQuestionnaireStarted) {
        ApplicationController::StartNewGame();
        return;
    }
    // The flag is also set directly below, so a second press does not depend on this object's own
    // listener having received the event.
    GameManager::OnGameEvent.Invoke(GameEvent::PostQuestionnaire);
    _postQuestionnaireStarted = true;
}
