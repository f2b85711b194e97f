/*
 * Runs a quiz as a cycle of showing a question and submitting an answer. OpenQuiz resets the score
 * and shows question 0, ShowQuestion copies the answer template into the toggle group once per
 * answer, and SubmitAnswer scores the toggle that is on. It then moves on directly, or through the
 * AfterFeedback routine when a feedback label is set. While a question waits for its answer,
 * CurrentQuestionIndex is one ahead of it, so the code shows that index first and increments it
 * afterwards. A running feedbackRoutine_ also serves as the lock against a second submit.
 */
#include "game/screens/QuizUI.h"

#include <algorithm>
#include <string>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "game/core/GameAnalytics.h"
#include "game/core/GameManager.h"
#include "game/core/SavedGame.h"
#include "game/speech/AudioController.h"
#include "game/speech/TextWithSpeech.h"

namespace Crossway::UI {

namespace {

// Turns an unset layout field into an error that names the screen and the field, so callers can
// use the returned reference without a null check.
template <class T>
T& Required(const engine::Ref<T>& field, const QuizUI& screen, const char* name) {
    T* found = field.Get();
    if (!found) {
        throw engine::MissingReferenceError("the QuizUI on '" + screen.Path() + "' has no " + name + ": set " + name +
                                            " in the quiz screen's layout");
    }
    return *found;
}

}  // namespace

engine::Text& QuizUI::QuestionLabel() const { return Required(_question, *this, "_question"); }
QuizAnswer& QuizUI::AnswerExample() const { return Required(_answerExample, *this, "_answerExample"); }
engine::ToggleGroup& QuizUI::Toggles() const { return Required(_toggles, *this, "_toggles"); }

void QuizUI::ShowSubmit(bool shown) const { Required(_submitButton, *this, "_submitButton").Owner().SetActive(shown); }

// Set on waking rather than at Start so that a quiz opened before the screen's first frame is a
// child screen as well.
void QuizUI::Awake() {
    RemainAsChildOnChange = true;
    ChildWindow = true;
}

void QuizUI::ScoreLine::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("Right", Right);
    visitor.Field("Questions", Questions);
    visitor.Field("Line", Line);
}

void QuizUI::OpenQuiz(Quiz* q, GameValueType gameValueType) {
    if (!GameManager::GameStarted) return;
    if (!q) throw engine::ArgumentError("QuizUI.OpenQuiz needs a quiz to ask, not null");
    // A feedback routine left from an earlier quiz must end before the state is reset, or it would
    // wake later and advance the new quiz.
    StopRoutine(feedbackRoutine_);
    // Also brings back the toggle group, which ShowFeedback had hidden.
    HideFeedback();
    rightAnswers_ = 0;
    OpenAsChild();
    _gameValueType = gameValueType;
    CurrentQuiz = q;
    CurrentQuestionIndex = 1;
    // A quiz without questions closes again right here, because index 0 is already past its end.
    ShowQuestion(0);
}

void QuizUI::ShowQuestion(int i) {
    if (!CurrentQuiz) {
        throw engine::InvalidOperationError("QuizUI.ShowQuestion on '" + Path() + "': no quiz is open; open one with OpenQuiz");
    }
    if (i < 0) {
        throw engine::IndexOutOfRangeError("QuizUI.ShowQuestion: there is no question " + std::to_string(i) +
                                           " in the quiz '" + CurrentQuiz->Name() + "'");
    }
    // Without a feedback label this is how a quiz ends. With 3 questions, the third submit asks
    // for index 3, and 3 >= 3 closes the screen.
    if (static_cast<size_t>(i) >= CurrentQuiz->Questions.size()) {
        Close();
        return;
    }
    const Quiz::QuizQuestion& question = CurrentQuiz->Questions[static_cast<size_t>(i)];
    // Checked before anything changes, so broken layouts fail without a half-built question.
    engine::Text& label = QuestionLabel();
    QuizAnswer& example = AnswerExample();
    engine::ToggleGroup& group = Toggles();
    // The copies' Button is dereferenced unchecked in the loop below, so the template has to have
    // one.
    if (!example.Button) {
        throw engine::MissingReferenceError("the answer template '" + example.Path() +
                                            "' of the quiz screen has no Button: set Button to its toggle");
    }

    label.SetText(question.Question);
    AudioController::PlaySpeech(question.speech, 1.0f, Sex::Other);
    ClearAnswers();

    for (const Quiz::QuestionAnswer& answer : question.Answers) {
        engine::SceneObject& copy = engine::Instantiate(example.Owner(), &group.Owner());
        // The list was just emptied, so names restart at "Answer1" for each question.
        copy.SetName("Answer" + std::to_string(InstantiatedObjects.size() + 1));
        QuizAnswer* made = copy.GetComponent<QuizAnswer>();
        made->QuestionAnswer = answer;
        if (engine::Text* text = made->AnswerText.Get()) text->SetText(answer.Answer);
        engine::Toggle& toggle = *made->Button;
        // A fresh answer starts off whatever state the template was left in.
        toggle.SetIsOnWithoutNotify(false);
        toggle.SetGroup(&group);
        // Added after the toggle is set up, so building the answers neither plays the toggle sound
        // nor touches the submit button.
        toggle.onValueChanged.AddListener(*this, [this](bool) { OnToggleChange(); });
        // From the second question on the template is already hidden, so its copies have to be
        // switched on explicitly.
        copy.SetActive(true);
        InstantiatedObjects.emplace_back(made);
    }
    example.Owner().SetActive(false);
    // No answer of the new question is on yet.
    ShowSubmit(false);
}

void QuizUI::ClearAnswers() {
    for (const engine::Ref<QuizAnswer>& answer : InstantiatedObjects) {
        if (!answer) continue;
        // Out of the toggle group now; the object itself goes at the end of the frame.
        answer->Owner().SetActive(false);
        engine::Destroy(answer->Owner());
    }
    // Emptied now, although the objects live until the end of the frame, so GetSelectedAnswer can
    // no longer match an outgoing toggle.
    InstantiatedObjects.clear();
}

// Matches the toggles that are on to the answers by identity. The pointer leads into the
// QuizAnswer component, so it must not be used after ClearAnswers has destroyed that answer.
const Quiz::QuestionAnswer* QuizUI::GetSelectedAnswer() const {
    const engine::ToggleGroup* group = _toggles.Get();
    if (!group) return nullptr;
    for (engine::Toggle* on : group->ActiveToggles()) {
        for (const engine::Ref<QuizAnswer>& answer : InstantiatedObjects) {
            if (answer && answer->Button.Get() == on) return &answer->QuestionAnswer;
        }
    }
    return nullptr;
}

void QuizUI::OnToggleChange() {
    ShowSubmit(Toggles().AnyTogglesOn());
    AudioController::PlaySound(UISound::Toggle, 1.0f);
}

void QuizUI::SubmitAnswer() {
    // While an answer is being answered, the next submit waits for the next question.
    if (feedbackRoutine_.IsRunning()) return;
    const Quiz::QuestionAnswer* selected = GetSelectedAnswer();
    if (!selected || !CurrentQuiz) return;
    // Copied: the toggles go when the next question shows.
    const Quiz::QuestionAnswer answer = *selected;
    if (answer.IsCorrectAnswer) {
        ++rightAnswers_;
        GameManager::UpdateGameValue(CurrentQuiz->PointsPrCorrectAnswer, _gameValueType);
    }
    // Sent before ShowQuestion runs, while the label still holds the question that was answered.
    GameAnalytics::Send("quiz_answered", {{"quiz_question", QuestionLabel().GetText()}, {"quiz_answer", answer.Answer}});
    if (_feedback) {
        ::TextWithSpeech* said = answer.IsCorrectAnswer ? _rightText : _wrongText;
        // Falls back to fixed words when the layout has no text for this outcome.
        const std::string shown = said ? said->GetText() : (answer.IsCorrectAnswer ? "Right!" : "Not right");
        const float seconds = ShowFeedback(shown, answer.IsCorrectAnswer ? _rightColor : _wrongColor, said);
        feedbackRoutine_ = StartRoutine(AfterFeedback(seconds));
    } else {
        // Shown before the increment: after question 0 the index is 1, so question 1 appears and
        // the index becomes 2.
        ShowQuestion(CurrentQuestionIndex);
        ++CurrentQuestionIndex;
    }
    // Comes after the value update, so the save includes the new points; with feedback it happens
    // as the feedback starts, not when it ends.
    SavedGame::Save();
}

// Both numbers must match exactly; among duplicate entries the first one wins.
const QuizUI::ScoreLine* QuizUI::FindScoreLine(int right, int questions) const {
    for (const ScoreLine& line : _scoreLines) {
        if (line.Right == right && line.Questions == questions) return &line;
    }
    return nullptr;
}

// Needs _feedback to be set, which SubmitAnswer checks before it takes the feedback path.
float QuizUI::ShowFeedback(const std::string& text, const engine::Color& color, ::TextWithSpeech* speech) {
    Toggles().Owner().SetActive(false);
    ShowSubmit(false);
    engine::Text& label = *_feedback;
    label.SetText(text);
    label.SetColor(color);
    label.Owner().SetActive(true);
    const float spoken = AudioController::PlaySpeech(speech, 1.0f, Sex::Other);
    // With the default 2.5 seconds, a line spoken for 4 seconds stays for 4, and one spoken for 1
    // second stays for 2.5.
    return std::max(_feedbackTime, spoken);
}

void QuizUI::HideFeedback() {
    if (engine::Text* label = _feedback.Get()) label->Owner().SetActive(false);
    if (engine::ToggleGroup* group = _toggles.Get()) group->Owner().SetActive(true);
}

engine::Routine QuizUI::AfterFeedback(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // The player may have left the screen during the wait.
    if (!IsOpen() || !CurrentQuiz) co_return;
    const int questions = static_cast<int>(CurrentQuiz->Questions.size());
    // With 3 questions the index is 1 after the first answer, so question 1 follows; after the
    // third it is 3 and the score is shown instead.
    if (CurrentQuestionIndex < questions) {
        HideFeedback();
        ShowQuestion(CurrentQuestionIndex);
        ++CurrentQuestionIndex;
        co_return;
    }
    // The last answer: the score, then the screen closes.
    ++CurrentQuestionIndex;
    const ScoreLine* line = FindScoreLine(rightAnswers_, questions);
    std::string shown = std::to_string(rightAnswers_) + " / " + std::to_string(questions);
    if (line && line->Line) {
        shown = line->Line->GetText();
    } else {
        engine::Log::Warning("the quiz screen on '" + Path() + "' has no score line for " + std::to_string(rightAnswers_) +
                             " of " + std::to_string(questions) + " right: add one to its _scoreLines");
    }
    // Empties the question so the score stands alone.
    QuestionLabel().SetText("");
    // This second wait belongs to the same routine, so submits stay blocked while the score shows.
    co_await engine::WaitForSeconds(ShowFeedback(shown, _scoreColor, line ? line->Line : nullptr));
    if (!IsOpen()) co_return;
    HideFeedback();
    Close();
}

// The four required fields are the ones read through the Required helper; a quiz also runs without
// the feedback fields.
void QuizUI::Fields(engine::FieldVisitor& visitor) {
    GameScreen::Fields(visitor);
    visitor.Field("_question", _question, engine::Required);
    visitor.Field("_answerExample", _answerExample, engine::Required);
    visitor.Field("_toggles", _toggles, engine::Required);
    visitor.Field("_submitButton", _submitButton, engine::Required);
    visitor.Field("_gameValueType", _gameValueType);
    visitor.Field("_feedback", _feedback);
    visitor.Field("_rightText", _rightText);
    visitor.Field("_wrongText", _wrongText);
    visitor.Field("_rightColor", _rightColor);
    visitor.Field("_wrongColor", _wrongColor);
    visitor.Field("_scoreColor", _scoreColor);
    visitor.Field("_scoreLines", _scoreLines);
    visitor.Field("_feedbackTime", _feedbackTime);
}

}  // namespace Crossway::UI
