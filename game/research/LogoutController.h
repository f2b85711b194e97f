#pragma once
// The logout control of the game scene: the first press runs the post questionnaire and its close
// starts a new game; a press once the post questionnaire has started (by this control or by the
// game) starts the new game at once. Listens to GameManager::OnGameEvent while enabled.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/core/GameEvent.h"

class LogoutController : public engine::Behaviour {
public:
    // Wired to the logout button.
    void LogoutButton();
    bool PostQuestionnaireStarted() const { return _postQuestionnaireStarted; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGameEvent(Crossway::GameEvent gameEvent);

    bool _postQuestionnaireStarted = false;
    engine::ListenerId listener_ = 0;
};
