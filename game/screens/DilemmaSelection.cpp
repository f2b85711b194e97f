/*
 * Carries a two-tap answer from the select button to the submission. DilemmaUI's opening event
 * supplies the current dilemma and the CloseDilemma game event takes it away; SelectAnswer needs
 * it, while the submitting path uses only the side. SelectAnswer shows one confirm button and
 * starts a slide whose handle blocks further selections. The confirm buttons and SubmitAnswer both
 * lead to MoveBackAndSubmit, which runs the slide back beside its own waits and then hands the
 * side to DilemmaUI.
 */
#include "game/screens/DilemmaSelection.h"

#include "engine/base/Errors.h"
#include "engine/data/FieldVisitor.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "engine/widgets/Button.h"
#include "game/anim/ImageFade.h"
#include "game/anim/UiPosition.h"
#include "game/screens/CharacterSlide.h"
#include "game/character/Sex.h"
#include "game/core/Dilemma.h"
#include "game/core/GameManager.h"
#include "game/screens/DilemmaChoiceUI.h"
#include "game/screens/DilemmaUI.h"
#include "game/speech/AudioController.h"

namespace Crossway::UI {

void DilemmaSelection::Start() {
    // A missing confirm button is skipped; SubmitAnswer still starts the same routine for that
    // side.
    if (engine::Button* confirm = _leftOption.confirmButtton.Get()) {
        confirm->onClick.AddListener(*this, [this] { StartRoutine(MoveBackAndSubmit(true)); });
    }
    if (engine::Button* confirm = _rightOption.confirmButtton.Get()) {
        confirm->onClick.AddListener(*this, [this] { StartRoutine(MoveBackAndSubmit(false)); });
    }
    if (!_character) {
        throw engine::MissingReferenceError("'" + Owner().Path() +
                                            "': DilemmaSelection needs _character, the player's character to slide");
    }
    // MoveBack returns the character here, so this has to be read before the first slide moves it.
    _characterStartPos = UiPosition::Local(*_character);
    DilemmaUI::OnDilemmaOpened.AddListener(*this, [this](Dilemma* d) { OnDilemmaOpen(d); });
    GameManager::OnGameEvent.AddListener(*this, [this](GameEvent gameEvent) { OnGameEvent(gameEvent); });
}

void DilemmaSelection::OnDilemmaOpen(Dilemma* d) { _currentDilemma = d; }

// Without the reset, SelectAnswer would go on reading the choices of a dilemma that has closed.
void DilemmaSelection::OnGameEvent(GameEvent gameEvent) {
    if (gameEvent == GameEvent::CloseDilemma) _currentDilemma = nullptr;
}

void DilemmaSelection::SelectAnswer(bool left) {
    // A slide cut short (its object deactivated) leaves its handle behind but no longer blocks taps.
    if (selectionRoutine.IsRunning()) return;
    if (!_currentDilemma) {
        throw engine::InvalidOperationError("'" + Owner().Path() +
                                            "': an answer was selected while no dilemma is open");
    }
    // At most one side is left confirmable: choosing the other side shows its button and takes the
    // former one away.
    EnableSubmitButton(left);
    DisableSubmitButton(!left);
    // The left option shows the second choice (the first is on the right).
    const DilemmaChoice& choice = left ? _currentDilemma->SecondChoice : _currentDilemma->FirstChoice;
    AudioController::PlaySpeech(choice.ChoiceTextWithSpeech(), 1, Sex::Other);
    selectionRoutine = StartRoutine(MoveTowardsAnswer(left));
}

void DilemmaSelection::SubmitAnswer(bool left) { StartRoutine(MoveBackAndSubmit(left)); }

void DilemmaSelection::EnableSubmitButton(bool left) {
    Option(left).ShowConfirm(true);
}

void DilemmaSelection::DisableSubmitButton(bool left) {
    Option(left).ShowConfirm(false);
}

engine::Routine DilemmaSelection::MoveTowardsAnswer(bool left) {
    engine::Vector3 target = UiPosition::Local(*_character);
    // Only x changes, and it is an absolute pose: with 300 the character goes to -300 or 300 from
    // wherever it stands, so crossing from one side to the other covers 600.
    target.x = left ? -_moveAmount : _moveAmount;
    CharacterSlide slide(*_character, target);
    co_await engine::EndOfFrame();
    while (slide.Step(_selectionAnimTime, _selectionAnimCurve)) co_await engine::EndOfFrame();
    selectionRoutine = {};
}

engine::Routine DilemmaSelection::MoveBack() {
    CharacterSlide slide(*_character, _characterStartPos);
    co_await engine::EndOfFrame();
    while (slide.Step(_selectionAnimTime, _selectionAnimCurve)) co_await engine::EndOfFrame();
}

engine::Routine DilemmaSelection::MoveBackAndSubmit(bool left) {
    // Started as a routine of its own, so the slide back runs alongside the closing options and
    // the delay.
    StartRoutine(MoveBack());
    for (const UIDilemmaOption* option : {&_leftOption, &_rightOption}) {
        if (DilemmaChoiceUI* choiceUI = option->choiceUI.Get()) choiceUI->StartRoutine(choiceUI->CloseChoice());
    }
    AudioController::StopMainSpeech();
    AudioController::StopSpeakingSpeech();
    DisableSubmitButton(true);
    DisableSubmitButton(false);
    co_await engine::WaitForSeconds(SUBMIT_DELAY);
    // The delay is a minimum. A fade still running after 0.2 s holds the submission back, and a
    // missing fade counts as finished.
    co_await engine::WaitUntil([this] {
        const ImageFade* leftFade = _leftOption.confirmButttonFade.Get();
        const ImageFade* rightFade = _rightOption.confirmButttonFade.Get();
        return !(leftFade && leftFade->fading) && !(rightFade && rightFade->fading);
    });
    DilemmaUI::SubmitAnswer(left);
}

void DilemmaSelection::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("_leftOption", _leftOption);
    visitor.Field("_rightOption", _rightOption);
    visitor.Field("_selectionAnimTime", _selectionAnimTime);
    visitor.Field("_selectionAnimCurve", _selectionAnimCurve);
    visitor.Field("_character", _character, engine::Required);
    visitor.Field("_moveAmount", _moveAmount);
}

}  // namespace Crossway::UI
