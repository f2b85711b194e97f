#pragma once
// The quiz screen: always a child screen over the current one, kept when the main screen changes.
// It asks the quiz's questions in authored order, each read aloud, with one answer toggle per
// answer; each submitted answer is sent as "quiz_answered" and a correct one adds the quiz's
// points to the value the quiz was opened for. It closes after the last question, or when the
// player leaves it (Close: its close button, or Escape through the screen manager).
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ToggleGroup.h"
#include "game/core/GameValueType.h"
#include "game/core/Quiz.h"
#include "game/screens/GameScreen.h"
#include "game/screens/QuizAnswer.h"

namespace Crossway::UI {

class QuizUI : public GameScreen {
public:
    Quiz* CurrentQuiz = nullptr;
    // The question the next submit shows.
    int CurrentQuestionIndex = 0;
    // The answer toggles of the question shown.
    std::vector<engine::Ref<QuizAnswer>> InstantiatedObjects;

    // Nothing while no game is under way (GameManager::GameStarted false). A null quiz throws
    // ArgumentError.
    void OpenQuiz(Quiz* q, GameValueType gameValueType);
    // Shows question i, or closes the screen when i is past the last question. Throws
    // InvalidOperationError with no quiz open, IndexOutOfRangeError for i < 0 and
    // MissingReferenceError, before anything changes, for an unset part of the layout.
    void ShowQuestion(int i);
    // The submit button's action: scores the selected answer, sends it, shows the next question.
    // Nothing happens while no answer is on.
    void SubmitAnswer();
    // The answer of the first toggle of the group that is on; nullptr when none is.
    const Quiz::QuestionAnswer* GetSelectedAnswer() const;
    // Run on every change of an answer toggle: the submit button shows while an answer is on, and
    // the toggle sound plays.
    void OnToggleChange();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    // Makes it a child screen that stays when the main screen changes.
    void Awake() override;

private:
    engine::Text& QuestionLabel() const;
    QuizAnswer& AnswerExample() const;
    engine::ToggleGroup& Toggles() const;
    void ClearAnswers();
    void ShowSubmit(bool shown) const;

    engine::Ref<engine::Text> _question;
    engine::Ref<QuizAnswer> _answerExample;
    engine::Ref<engine::ToggleGroup> _toggles;
    engine::Ref<engine::Button> _submitButton;
    GameValueType _gameValueType = GameValueType::Friends;
};

}  // namespace Crossway::UI
