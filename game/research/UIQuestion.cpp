/*
 * Fills the widgets of one question page, reports edits to the screen that owns it and reads the
 * answer back from those widgets. SetContent comes first, since its copy of the question decides
 * how completion, answer and result are worked out. OnAnswerChange then connects the page to the
 * screen, and Reset undoes that before the page is discarded. A picked choice has no field of its
 * own: the toggle's object name carries the choice text, and both the answer and the correctness
 * check read it from there.
 */
#include "game/research/UIQuestion.h"

#include <string>

#include "engine/base/Errors.h"
#include "engine/core/SceneObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "game/research/UIQuestionnaireRandomized.h"

namespace {

const engine::Color CORRECT(0, 1, 0, 1);
const engine::Color WRONG(1, 0, 0, 1);

// Accepts null, so a template may leave out the widget its questions do not use.
void Show(engine::Component* widget, bool shown) {
    if (widget) widget->Owner().SetActive(shown);
}

}  // namespace

// Works on a copy, so later calls do not depend on the caller's question. A type other than the
// two tested changes the text alone and leaves both answer widgets as they were.
void UIQuestion::SetContent(const QuestionSet& question) {
    _questionSet = question;
    if (engine::Text* text = _questionText.Get()) text->SetText(question.question);
    if (question.questionType == QuestionType::MultipleChoice) {
        SetAsMultipleChoiceQuestion();
    } else if (question.questionType == QuestionType::InputField) {
        SetAsInputFieldQuestion();
    }
}

void UIQuestion::SetAsInputFieldQuestion() {
    Show(_inputField.Get(), true);
    Show(_toggleGroup.Get(), false);
}

void UIQuestion::SetAsMultipleChoiceQuestion() {
    Show(_toggleGroup.Get(), true);
    Show(_inputField.Get(), false);
    const std::vector<QuestionChoice>& choices = _questionSet.choices;
    // The limit is the number of labels, since the loop below runs over them. With 4 labels, 3
    // choices fill the first three rows and hide the fourth toggle, while 5 choices throw.
    if (choices.size() > _choiceLabels.size()) {
        throw engine::ArgumentError("the question \"" + _questionSet.question + "\" has " +
                                    std::to_string(choices.size()) + " choices but the question widget '" + Path() +
                                    "' has only " + std::to_string(_choiceLabels.size()) +
                                    " choice labels: give the template a toggle and a label for every choice");
    }
    for (size_t i = 0; i < _choiceLabels.size(); ++i) {
        // The toggle list may be shorter than the label list; a row without a toggle still gets
        // its text.
        engine::Toggle* toggle = i < _toggleChoices.size() ? _toggleChoices[i].Get() : nullptr;
        if (i >= choices.size()) {
            Show(toggle, false);
            continue;
        }
        if (toggle) {
            toggle->Owner().SetActive(true);
            // The name is the stored answer: answer() returns it and IsActiveCorrect() compares
            // it, so renaming this object elsewhere would change what is recorded.
            toggle->Owner().SetName(choices[i].choiceText);
        }
        if (engine::Text* label = _choiceLabels[i].Get()) label->SetText(choices[i].choiceText);
    }
}

void UIQuestion::OnAnswerChange(UIQuestionnaireRandomized& questionnaire) {
    UIQuestionnaireRandomized* screen = &questionnaire;
    if (engine::InputField* field = _inputField.Get()) {
        field->onValueChanged.AddListener(*screen, [screen](const std::string&) { screen->OnValueChange(); });
    }
    for (const engine::Ref<engine::Toggle>& toggle : _toggleChoices) {
        if (toggle) toggle->onValueChanged.AddListener(*screen, [screen](bool) { screen->OnValueChange(); });
    }
}

// A missing widget counts as unanswered, which keeps NextQuestion() on this page.
bool UIQuestion::IsCompleted() const {
    switch (_questionSet.questionType) {
        case QuestionType::MultipleChoice: return _toggleGroup && _toggleGroup->AnyTogglesOn();
        case QuestionType::InputField: return _inputField && !_inputField->GetText().empty();
    }
    throw engine::InvalidOperationError("Invalid IsCompleted Request.");
}

// Reads the label rather than the stored question. Finish() uses this text as the record key, so
// changing the label changes which record the answer joins.
std::string UIQuestion::question() const { return _questionText ? _questionText->GetText() : std::string(); }

std::string UIQuestion::answer() const {
    switch (_questionSet.questionType) {
        case QuestionType::MultipleChoice: {
            const engine::Toggle* active = GetActiveToggle();
            return active ? active->Owner().Name() : std::string();
        }
        case QuestionType::InputField: return _inputField ? _inputField->GetText() : std::string();
    }
    throw engine::NotImplementedError("the question \"" + _questionSet.question + "\" has the question type " +
                                      std::to_string(static_cast<int>(_questionSet.questionType)) +
                                      ", which has no answer: use InputField or MultipleChoice");
}

void UIQuestion::Reset() {
    // The listeners go first, so emptying the answer does not page the questionnaire.
    if (engine::InputField* field = _inputField.Get()) {
        field->onValueChanged.RemoveAllListeners();
        field->SetText("");
    }
    for (const engine::Ref<engine::Toggle>& toggle : _toggleChoices) {
        if (!toggle) continue;
        toggle->onValueChanged.RemoveAllListeners();
        // White undoes the green or red that ShowResult() left on the checkmark.
        if (engine::Graphic* graphic = toggle->Checkmark()) graphic->SetColor(engine::Color::white);
        toggle->SetInteractable(true);
    }
    // Runs after the toggle listeners are gone, for the same reason as the input field above.
    if (engine::ToggleGroup* group = _toggleGroup.Get()) group->SetAllTogglesOff();
    _hasBeenShown = false;
}

// Colours by the choice, not by what was picked, so a wrong choice turns red even when it was left
// off. A question without choices colours nothing but is still marked as shown, which spares it a
// second result pause in SwitchQuestion().
void UIQuestion::ShowResult() {
    const std::vector<QuestionChoice>& choices = _questionSet.choices;
    for (size_t i = 0; i < choices.size() && i < _toggleChoices.size(); ++i) {
        engine::Toggle* toggle = _toggleChoices[i].Get();
        engine::Graphic* graphic = toggle ? toggle->Checkmark() : nullptr;
        if (graphic) graphic->SetColor(choices[i].isCorrect ? CORRECT : WRONG);
    }
    _hasBeenShown = true;
}

// Compares the picked toggle's name with the text of the first choice marked correct. The result
// is false when nothing is picked or no choice is marked.
bool UIQuestion::IsActiveCorrect() const {
    const engine::Toggle* active = GetActiveToggle();
    if (!active) return false;
    for (const QuestionChoice& choice : _questionSet.choices) {
        if (choice.isCorrect) return active->Owner().Name() == choice.choiceText;
    }
    return false;
}

void UIQuestion::Interactable(bool enabled) {
    for (const engine::Ref<engine::Toggle>& toggle : _toggleChoices) {
        if (toggle) toggle->SetInteractable(enabled);
    }
}

engine::Toggle* UIQuestion::GetActiveToggle() const {
    return _toggleGroup ? _toggleGroup->GetFirstActiveToggle() : nullptr;
}

// Scans the toggles themselves instead of asking the group, because the position is needed to find
// the parallel label.
int UIQuestion::GetActiveToggleIndex() const {
    for (size_t i = 0; i < _toggleChoices.size(); ++i) {
        if (_toggleChoices[i] && _toggleChoices[i]->IsOn()) return static_cast<int>(i);
    }
    return -1;
}

std::string UIQuestion::GetActiveToggleLabel() const {
    const int index = GetActiveToggleIndex();
    if (index < 0 || static_cast<size_t>(index) >= _choiceLabels.size()) return NO_LABEL;
    const engine::Text* label = _choiceLabels[static_cast<size_t>(index)].Get();
    return label ? label->GetText() : NO_LABEL;
}

// Only the authored references are visited; the question and the shown flag are set at run time.
void UIQuestion::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("_toggleGroup", _toggleGroup);
    visitor.Field("_questionText", _questionText);
    visitor.Field("_inputField", _inputField);
    visitor.Field("_toggleChoices", _toggleChoices);
    visitor.Field("_choiceLabels", _choiceLabels);
}
