/*
 * Runs a quiz of two-option questions, from the TouchingQuizStarted event to the opening of the
 * map. StartQuiz resets the state and SetContent shows a question; SelectAnswer slides the
 * character to a side and offers that side's confirm button, which leads to SubmitAnswer.
 * MoveBackAndSubmit then closes the options, shows the body markings and goes on to the next
 * question or to EndQuiz. _currentQuestionIndex holds the progress, and the two routine handles
 * keep taps from overlapping a slide or a submit.
 */
#include "game/minigames/touching/GoodTouchBadTouchController.h"

#include <exception>
#include <string>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/widgets/Button.h"
#include "game/anim/ImageFade.h"
#include "game/anim/UiPosition.h"
#include "game/screens/CharacterSlide.h"
#include "game/character/MainCharacterController.h"
#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/core/LearningFlow.h"
#include "game/core/QuestionnaireRequirement.h"
#include "game/minigames/touching/TouchingQuestion.h"
#include "game/screens/DilemmaChoiceUI.h"
#include "game/screens/ScalesOnDilemmaDrag.h"
#include "game/speech/AudioController.h"
#include "game/speech/TextWithSpeech.h"
#include "game/speech/Util.h"

namespace Crossway::GoodTouchBadTouch {

namespace {

void ShowText(const engine::Ref<engine::Text>& label, const ::TextWithSpeech* text) {
    // A null text empties the label, so the previous question's words do not stay on screen.
    if (engine::Text* shown = label.Get()) shown->SetText(text ? Util::ParseText(text->Text) : std::string());
}

}  // namespace

void GoodTouchBadTouchController::Start() {
    for (const UI::UIDilemmaOption* option : {&_leftOption, &_rightOption}) {
        if (engine::Button* confirm = option->confirmButtton.Get()) {
            // Both buttons pass false, whichever side they belong to. The side makes no
            // difference, because MoveBackAndSubmit does not read it and no answer is judged.
            confirm->onClick.AddListener(*this, [this] { SubmitAnswer(false); });
        }
    }
    GameManager::OnGameEvent.AddListener(*this, [this](GameEvent gameEvent) { OnGameEvent(gameEvent); });
}

void GoodTouchBadTouchController::OnGameEvent(GameEvent gameEvent) {
    if (gameEvent == GameEvent::TouchingQuizStarted) StartQuiz();
}

TouchingQuestion* GoodTouchBadTouchController::CurrentQuestion() const {
    // Null stands for "no such question", both past the end of the list and for a null entry in
    // it. MoveBackAndSubmit takes either as the end of the quiz.
    if (_currentQuestionIndex < 0 || _currentQuestionIndex >= static_cast<int>(_questions.size())) return nullptr;
    return _questions[static_cast<size_t>(_currentQuestionIndex)];
}

void GoodTouchBadTouchController::StartQuiz() {
    // Checked before anything is changed, because the slides dereference _character without a test
    // of their own.
    if (!_character) {
        throw engine::MissingReferenceError("the touching quiz on '" + Path() +
                                            "' has no _character: set it to the picture that slides towards an answer");
    }
    // A quiz left half-way (its screen closed by something else) starts over.
    Reset();
    const Sex player = MainCharacterController::Gender;
    // Each holder is hidden only for the opposite sex, so a player who is neither Male nor Female
    // sees both.
    if (engine::SceneObject* girl = _girlHolder.Get()) girl->SetActive(player != Sex::Male);
    if (engine::SceneObject* boy = _boyHolder.Get()) boy->SetActive(player != Sex::Female);
    // The resting place that MoveBack returns to after each answer, so it has to be read before
    // the first slide.
    _characterStartPos = UiPosition::Local(*_character);
    GameManager::MiniGameRunning = true;
    if (_questions.empty()) {
        engine::Log::Error("the touching quiz on '" + Path() +
                           "' has no _questions: add TouchingQuestion assets to it; the game goes on to the map");
        // Called with false, so a quiz without questions does not count as completed. EndQuiz also
        // clears the MiniGameRunning flag set just above.
        EndQuiz(false);
        return;
    }
    // Hidden first, so the appearing routines SetContent starts bring them in from nothing.
    for (const UI::UIDilemmaOption* option : {&_leftOption, &_rightOption}) {
        if (UI::DilemmaChoiceUI* choiceUI = option->choiceUI.Get()) choiceUI->DeactivateChoice();
    }
    SetContent();
}

bool GoodTouchBadTouchController::OptionsOpen() const {
    for (const UI::UIDilemmaOption* option : {&_leftOption, &_rightOption}) {
        const UI::DilemmaChoiceUI* choiceUI = option->choiceUI.Get();
        // The option widget enables its scaler once it has popped in and disables it when it closes.
        const UI::ScalesOnDilemmaDrag* scaler = choiceUI ? choiceUI->ScalesOnDilemmaDrag.Get() : nullptr;
        // One closed option is enough to refuse a tap. An option without a widget or scaler does
        // not hold anything up.
        if (scaler && !scaler->Enabled()) return false;
    }
    return true;
}

void GoodTouchBadTouchController::SetContent() {
    TouchingQuestion* question = CurrentQuestion();
    if (!question) {
        throw engine::InvalidOperationError("the touching quiz on '" + Path() + "' has no question " +
                                            std::to_string(_currentQuestionIndex) + " to show");
    }
    ShowText(_rightOption.text, question->rightChoice().textWithSpeech);
    ShowText(_leftOption.text, question->leftChoice().textWithSpeech);
    ShowText(_questionText, question->question());
    // The value returned by the speech call is the wait that both options get before they open,
    // which ties their appearance to the spoken question.
    const float wait = AudioController::PlaySpeech(question->question(), 1, MainCharacterController::Gender);
    for (const UI::UIDilemmaOption* option : {&_leftOption, &_rightOption}) {
        // Started on the widget, not on this controller, so the opening belongs to the widget's
        // own object.
        if (UI::DilemmaChoiceUI* choiceUI = option->choiceUI.Get()) choiceUI->StartRoutine(choiceUI->OpenChoice(wait));
    }
}

void GoodTouchBadTouchController::SelectAnswer(bool left) {
    // A slide cut short (its object deactivated) leaves its handle behind but no longer blocks taps.
    // A submit that began while an option was still popping in would close it under its own
    // opening, which then shows it again.
    if (selectionRoutine.IsRunning() || submitRoutine.IsRunning() || !OptionsOpen()) return;
    TouchingQuestion* question = CurrentQuestion();
    if (!question) return;
    // Showing one confirm button and hiding the other keeps a single one on offer, also when the
    // player changes sides before submitting.
    EnableSubmitButton(left);
    DisableSubmitButton(!left);
    const TouchingQuestion::Choice& choice = left ? question->leftChoice() : question->rightChoice();
    AudioController::PlaySpeech(choice.textWithSpeech, 1, MainCharacterController::Gender);
    selectionRoutine = StartRoutine(MoveTowardsAnswer(left));
}

void GoodTouchBadTouchController::SubmitAnswer(bool left) {
    // A second press during a submit is ignored; otherwise the index would advance twice for one
    // answer.
    if (submitRoutine.IsRunning() || !CurrentQuestion()) return;
    submitRoutine = StartRoutine(MoveBackAndSubmit(left));
}

void GoodTouchBadTouchController::EnableSubmitButton(bool left) {
    Option(left).ShowConfirm(true);
}

void GoodTouchBadTouchController::DisableSubmitButton(bool left) {
    Option(left).ShowConfirm(false);
}

engine::Routine GoodTouchBadTouchController::MoveTowardsAnswer(bool left) {
    engine::Vector3 target = UiPosition::Local(*_character);
    // The target is a fixed local x, not a step from the present place: with _moveAmount 200 the
    // character goes to -200 or 200 even when it comes from the other side. Height and depth stay.
    target.x = left ? -_moveAmount : _moveAmount;
    UI::CharacterSlide slide(*_character, target);
    co_await engine::EndOfFrame();
    while (slide.Step(_selectionAnimTime, _selectionAnimCurve)) co_await engine::EndOfFrame();
    // Clears the handle as the last step, after which SelectAnswer accepts a new choice.
    selectionRoutine = {};
}

engine::Routine GoodTouchBadTouchController::MoveBack() {
    UI::CharacterSlide slide(*_character, _characterStartPos);
    co_await engine::EndOfFrame();
    while (slide.Step(_selectionAnimTime, _selectionAnimCurve)) co_await engine::EndOfFrame();
}

// Tells MoveBackAndSubmit when the confirm buttons have faded out. An option with no graphic at
// all counts as transparent, so it cannot block the submit.
bool GoodTouchBadTouchController::ConfirmButtonsTransparent() const {
    for (const UI::UIDilemmaOption* option : {&_leftOption, &_rightOption}) {
        // The visible graphic is the fade's picture when there is one, else the button's own.
        const engine::Image* graphic = nullptr;
        if (const ImageFade* fade = option->confirmButttonFade.Get()) graphic = fade->Image;
        if (!graphic) {
            if (const engine::Button* confirm = option->confirmButtton.Get()) graphic = confirm->GetComponent<engine::Image>();
        }
        // Only an alpha of 0 ends the wait; 0.01 still counts as visible.
        if (graphic && graphic->Color().a > 0) return false;
    }
    return true;
}

engine::Routine GoodTouchBadTouchController::MoveBackAndSubmit(bool /*left*/) {
    // Runs beside the steps below and is not waited for: the pace of the submit comes from the
    // button fade and the marking pause, not from the slide.
    StartRoutine(MoveBack());
    // The question or the chosen answer may still be spoken, and is cut off here so it does not
    // run into the next question.
    if (AudioController::Instance) {
        AudioController::StopMainSpeech();
        AudioController::StopSpeakingSpeech();
    }
    // Both sides are hidden because the chosen one is not known here. This has to come before the
    // wait below, which ends only when no confirm graphic is visible.
    DisableSubmitButton(true);
    DisableSubmitButton(false);
    for (const UI::UIDilemmaOption* option : {&_leftOption, &_rightOption}) {
        if (UI::DilemmaChoiceUI* choiceUI = option->choiceUI.Get()) choiceUI->StartRoutine(choiceUI->CloseChoice());
    }
    co_await engine::WaitUntil([this] { return ConfirmButtonsTransparent(); });

    if (TouchingQuestion* question = CurrentQuestion()) {
        for (const Marking& marking : bodyMarkings) {
            // Every marking of the question's body area is shown, and it stays on until Reset.
            // After a question about Head and one about Hands, both areas are marked.
            if (marking.bodyArea != question->relatedBodyPart()) continue;
            if (engine::SceneObject* shown = marking.gameObject.Get()) shown->SetActive(true);
        }
    }
    co_await engine::WaitForSeconds(MARKING_PAUSE);

    // Advanced only after the pause, since the marking lookup above needs the question just
    // answered. With 3 questions the index goes from 2 to 3, CurrentQuestion gives null and the
    // quiz ends.
    ++_currentQuestionIndex;
    if (CurrentQuestion()) {
        SetContent();
    } else {
        EndQuiz(true);
    }
}

// Opens the map and clears the quiz state even if that fails. The requirement is marked only when
// the questions were gone through, not when the list was empty.
void GoodTouchBadTouchController::EndQuiz(bool answered) {
    std::exception_ptr failure;
    try {
        CanvasController::OpenMap(static_cast<LearningFlow*>(nullptr));
    } catch (...) {
        // Held back so that the flag, the requirement and the markings are settled first. The
        // rethrow at the end still lets the caller see the error.
        failure = std::current_exception();
    }
    // The quiz is over whether or not the map could open.
    GameManager::MiniGameRunning = false;
    if (answered && _completesRequirement) _completesRequirement->hasBeenCompleted = true;
    Reset();
    if (failure) std::rethrow_exception(failure);
}

// Used at both ends of a quiz: at the start it clears what an abandoned run left, at the end it
// hides the markings. It does not stop routines or move the character.
void GoodTouchBadTouchController::Reset() {
    _currentQuestionIndex = 0;
    for (const Marking& marking : bodyMarkings) {
        if (engine::SceneObject* shown = marking.gameObject.Get()) shown->SetActive(false);
    }
}

void GoodTouchBadTouchController::Fields(engine::FieldVisitor& visitor) {
    UI::GameScreen::Fields(visitor);
    // Required marks the references a complete screen should have. Of these only _character is
    // enforced when the quiz starts; a missing label or holder is skipped where it is used.
    visitor.Field("_questionText", _questionText, engine::Required);
    visitor.Field("_leftOption", _leftOption);
    visitor.Field("_rightOption", _rightOption);
    visitor.Field("bodyMarkings", bodyMarkings);
    visitor.Field("_girlHolder", _girlHolder, engine::Required);
    visitor.Field("_boyHolder", _boyHolder, engine::Required);
    visitor.Field("_selectionAnimTime", _selectionAnimTime);
    visitor.Field("_selectionAnimCurve", _selectionAnimCurve);
    visitor.Field("_character", _character, engine::Required);
    visitor.Field("_moveAmount", _moveAmount);
    visitor.Field("_questions", _questions);
    visitor.Field("_completesRequirement", _completesRequirement);
}

}  // namespace Crossway::GoodTouchBadTouch
