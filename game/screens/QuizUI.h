#pragma once
// The quiz screen: always a child screen over the current one, kept when the main screen changes.
// It asks the quiz's questions in authored order, each read aloud, with one answer toggle per
// answer; each submitted answer is sent as "quiz_answered" and a correct one adds the quiz's
// points to the value the quiz was opened for. It closes after the last question, or when the
// player leaves it (Close: its close button, or Escape through the screen manager).
//
// With a _feedback label in its layout, each submitted answer is first answered in words and colour
// (_rightText in _rightColor, _wrongText in _wrongColor, spoken) while the answers hide, and the
// quiz ends with the number right out of the questions (the matching _scoreLines entry, spoken)
// before it closes; each stays for _feedbackTime seconds of game time, or its speech if longer.
// Without one, the next question shows at once.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ToggleGroup.h"
#include "game/core/GameValueType.h"
#include "game/core/Quiz.h"
#include "game/screens/GameScreen.h"
#include "game/screens/QuizAnswer.h"

class TextWithSpeech;

namespace Crossway::UI {

class QuizUI : public GameScreen {
public:
    // The line that ends a quiz of Questions questions with Right of them answered right.
    struct ScoreLine {
        int Right = 0;
        int Questions = 0;
        ::TextWithSpeech* Line = nullptr;
        void Fields(engine::FieldVisitor& visitor);
    };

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
    // Answers scored right since the quiz opened.
    int RightAnswers() const { return rightAnswers_; }
    // The _scoreLines entry for right of questions, nullptr without one (the quiz then ends on
    // "<right> / <questions>", unspoken, and warns).
    const ScoreLine* FindScoreLine(int right, int questions) const;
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
    // Shows text on _feedback in color and speaks speech; seconds it stays.
    float ShowFeedback(const std::string& text, const engine::Color& color, ::TextWithSpeech* speech);
    void HideFeedback();
    engine::Routine AfterFeedback(float seconds);

    engine::Ref<engine::Text> _question;
    engine::Ref<QuizAnswer> _answerExample;
    engine::Ref<engine::ToggleGroup> _toggles;
    engine::Ref<engine::Button> _submitButton;
    GameValueType _gameValueType = GameValueType::Friends;
    engine::Ref<engine::Text> _feedback;
    ::TextWithSpeech* _rightText = nullptr;
    ::TextWithSpeech* _wrongText = nullptr;
    engine::Color _rightColor = engine::Color(0.11f, 0.37f, 0.13f, 1);
    engine::Color _wrongColor = engine::Color(0.72f, 0.11f, 0.11f, 1);
    engine::Color _scoreColor = engine::Color(0.24f, 0.15f, 0.14f, 1);
    std::vector<ScoreLine> _scoreLines;
    float _feedbackTime = 2.5f;

    int rightAnswers_ = 0;
    engine::RoutineHandle feedbackRoutine_;
};

}  // namespace Crossway::UI
