/*
 * Loads scenes from the intro and keeps the Continue button, its label and the message in step
 * through ShowContinue. Start shows what reading the saved game gave; ContinueGame falls back to
 * the message when continuing fails.
 */
#include "game/core/Intro.h"

#include "engine/data/FieldVisitor.h"
#include "engine/data/SceneManager.h"
#include "game/core/SavedGame.h"

void Intro::LoadScene(const std::string& name) { engine::SceneManager::Instance().LoadScene(name); }

void Intro::Start() {
    // State and problem are looked at separately: with neither, both the button and the message
    // stay hidden.
    const Crossway::SavedGame::ReadResult saved = Crossway::SavedGame::ReadForContinue();
    ShowContinue(saved.state.has_value(), !saved.problem.empty(), saved.state ? saved.state->character.name : "");
}

void Intro::ContinueGame() {
    const bool continued = Crossway::SavedGame::Continue();
    if (!continued) ShowContinue(false, true);
}

void Intro::ShowContinue(bool shown, bool damaged, const std::string& name) {
    if (engine::SceneObject* button = _continueButton.Get()) button->SetActive(shown);
    // A saved name Awa gives "Continue: Awa", an empty one plain "Continue". A hidden button keeps
    // its old label.
    if (engine::Text* label = _continueLabel.Get(); label && shown) {
        label->SetText(name.empty() ? CONTINUE_LABEL : std::string(CONTINUE_LABEL) + ": " + name);
    }
    if (engine::Text* message = _messageText.Get()) {
        message->SetText(damaged ? DAMAGED_MESSAGE : "");
        message->Owner().SetActive(damaged);
    }
}

void Intro::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("_continueButton", _continueButton);
    visitor.Field("_continueLabel", _continueLabel);
    visitor.Field("_messageText", _messageText);
}
