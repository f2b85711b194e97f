#pragma once
// The touching quiz, the minigame Touching: a screen with a picture of a child (the girl, the boy,
// or both for a player of sex Other) beside one question at a time about being touched on a body
// area, answered in two taps as on the dilemma screen (select: the confirm button fades in, the
// answer is read out and the picture slides that way; confirm: it slides back and both options
// close). Once both confirm buttons have faded out the question's area is marked on the picture;
// markings add up until the quiz ends. No answer is shown as right or wrong.
//
// The quiz starts on the game event TouchingQuizStarted (GameManager::StartMiniGame opens the
// screen first). Every entry of _questions is asked, the last one too, in order; 2 s after the
// last answer's marking the map opens, GameManager::MiniGameRunning is cleared, _completesRequirement
// is completed and the quiz resets (first question, no markings). A quiz without questions ends at
// once on the map, with an error in the log and its requirement left as it was. All waits are game
// time.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvent.h"
#include "game/minigames/touching/Marking.h"
#include "game/screens/GameScreen.h"
#include "game/screens/UIDilemmaOption.h"

class QuestionnaireRequirement;

namespace Crossway::GoodTouchBadTouch {

class TouchingQuestion;

class GoodTouchBadTouchController : public UI::GameScreen {
public:
    static constexpr double MARKING_PAUSE = 2.0;  // game seconds between a marking and what follows

    void OnGameEvent(GameEvent gameEvent);
    // Shows the current question and reads it out; its options pop in once it has been read.
    void SetContent();
    // Bound to the options' select buttons (true = left). Ignored while the picture slides towards
    // an option, while the options are still popping in and while an answer is being submitted.
    void SelectAnswer(bool left);
    // Starts MoveBackAndSubmit; the side plays no part (either answer leads on the same way).
    void SubmitAnswer(bool left);
    void EnableSubmitButton(bool left);
    void DisableSubmitButton(bool left);

    engine::Routine MoveTowardsAnswer(bool left);
    engine::Routine MoveBack();
    engine::Routine MoveBackAndSubmit(bool left);

    // Back to the first question with every marking hidden.
    void Reset();

    // Authoring from code (content sets the same fields by name).
    void SetQuestionText(engine::Text* text) { _questionText.Reset(text); }
    void SetOptions(const UI::UIDilemmaOption& left, const UI::UIDilemmaOption& right) {
        _leftOption = left;
        _rightOption = right;
    }
    void SetMarkings(std::vector<Marking> markings) { bodyMarkings = std::move(markings); }
    void SetHolders(engine::SceneObject* girl, engine::SceneObject* boy) {
        _girlHolder.Reset(girl);
        _boyHolder.Reset(boy);
    }
    void SetCharacter(engine::RectTransform* character) { _character.Reset(character); }
    void SetSelectionAnimation(float seconds, const engine::AnimationCurve& curve, float moveAmount) {
        _selectionAnimTime = seconds;
        _selectionAnimCurve = curve;
        _moveAmount = moveAmount;
    }
    void SetQuestions(std::vector<TouchingQuestion*> questions) { _questions = std::move(questions); }
    void SetCompletesRequirement(::QuestionnaireRequirement* requirement) { _completesRequirement = requirement; }

    // Read-outs for tests.
    int CurrentQuestionIndex() const { return _currentQuestionIndex; }
    const UI::UIDilemmaOption& Option(bool left) const { return left ? _leftOption : _rightOption; }
    bool IsSliding() const { return selectionRoutine.IsRunning(); }
    bool IsSubmitting() const { return submitRoutine.IsRunning(); }
    // Both options have popped in.
    bool AnswersShown() const { return OptionsOpen(); }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    TouchingQuestion* CurrentQuestion() const;
    void StartQuiz();
    // Opens the map and clears the minigame flag; the requirement is completed only when every
    // question was answered.
    void EndQuiz(bool answered);
    bool ConfirmButtonsTransparent() const;
    bool OptionsOpen() const;

    engine::Ref<engine::Text> _questionText;
    UI::UIDilemmaOption _leftOption;
    UI::UIDilemmaOption _rightOption;
    std::vector<Marking> bodyMarkings;
    engine::Ref<engine::SceneObject> _girlHolder;
    engine::Ref<engine::SceneObject> _boyHolder;
    // Authored: the slide's duration in game seconds and its shape over elapsed / duration (an
    // empty curve keeps the picture where it is).
    float _selectionAnimTime = 0.8f;
    engine::AnimationCurve _selectionAnimCurve;
    // Authored: the sliding picture, and the x of its selected poses (-/+).
    engine::Ref<engine::RectTransform> _character;
    float _moveAmount = 300;
    int _currentQuestionIndex = 0;
    std::vector<TouchingQuestion*> _questions;
    ::QuestionnaireRequirement* _completesRequirement = nullptr;
    // Run state: the slide towards a selected option, and the submit of a confirmed answer.
    engine::RoutineHandle selectionRoutine;
    engine::RoutineHandle submitRoutine;
    engine::Vector3 _characterStartPos;
};

}  // namespace Crossway::GoodTouchBadTouch
