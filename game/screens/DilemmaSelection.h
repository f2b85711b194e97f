#pragma once
// Answering in two taps: a select button shows its confirm button, reads the answer out and slides the
// player's character to that side; the confirm button slides it back, closes both options and submits
// (DilemmaUI::SubmitAnswer) 0.2 s later once both fades are over. All on game time. Its start throws
// MissingReferenceError when _character is not set.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameEvent.h"
#include "game/screens/UIDilemmaOption.h"

namespace Crossway {
class Dilemma;
}

namespace Crossway::UI {

class DilemmaSelection : public engine::Behaviour {
public:
    static constexpr double SUBMIT_DELAY = 0.2;  // game seconds after the confirm tap

    // Bound to the options' select buttons (true = left). Ignored while a slide towards an option runs;
    // throws InvalidOperationError, changing nothing, while no dilemma is open.
    void SelectAnswer(bool left);
    // Starts MoveBackAndSubmit(left).
    void SubmitAnswer(bool left);
    void EnableSubmitButton(bool left);
    void DisableSubmitButton(bool left);

    engine::Routine MoveTowardsAnswer(bool left);
    engine::Routine MoveBack();
    engine::Routine MoveBackAndSubmit(bool left);

    void OnDilemmaOpen(Dilemma* d);
    void OnGameEvent(GameEvent gameEvent);

    // Authoring from code (content sets the same fields by name).
    void SetOptions(const UIDilemmaOption& left, const UIDilemmaOption& right) {
        _leftOption = left;
        _rightOption = right;
    }
    void SetCharacter(engine::RectTransform* character) { _character.Reset(character); }
    void SetSelectionAnimation(float seconds, const engine::AnimationCurve& curve) {
        _selectionAnimTime = seconds;
        _selectionAnimCurve = curve;
    }
    void SetMoveAmount(float amount) { _moveAmount = amount; }

    // Read-outs for the screen and tests.
    const UIDilemmaOption& LeftOption() const { return _leftOption; }
    const UIDilemmaOption& RightOption() const { return _rightOption; }
    Dilemma* CurrentDilemma() const { return _currentDilemma; }
    bool IsSliding() const { return selectionRoutine.IsRunning(); }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    const UIDilemmaOption& Option(bool left) const { return left ? _leftOption : _rightOption; }

    // Authored: the two options.
    UIDilemmaOption _leftOption;
    UIDilemmaOption _rightOption;
    // Authored: the slide's duration in game seconds and its shape over elapsed / duration (an empty
    // curve keeps the character where it is).
    float _selectionAnimTime = 0.8f;
    engine::AnimationCurve _selectionAnimCurve;
    // Authored: the player's character on the screen, and the x of its selected poses (-/+).
    engine::Ref<engine::RectTransform> _character;
    float _moveAmount = 300;
    // The running slide towards a selected option; empty when none runs.
    engine::RoutineHandle selectionRoutine;
    engine::Vector3 _characterStartPos;
    Dilemma* _currentDilemma = nullptr;
};

}  // namespace Crossway::UI
