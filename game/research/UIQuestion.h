#pragma once
// The widget of one questionnaire question: a free-text input field or a group of choice toggles,
// one per choice, each named and labelled with its choice's text. The template authors at least
// as many toggles (with parallel labels) as a question has choices; the group must allow
// switching off so that a page starts unanswered.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/ToggleGroup.h"
#include "game/research/QuestionSet.h"

class UIQuestionnaireRandomized;

class UIQuestion : public engine::Behaviour {
public:
    static constexpr const char* NO_LABEL = "<none>";

    // Shows the question: its text, then the input field or the toggles for its choices.
    void SetContent(const QuestionSet& question);
    void SetAsInputFieldQuestion();
    void SetAsMultipleChoiceQuestion();
    // Every change of the input text or of a toggle calls questionnaire.OnValueChange() until Reset.
    void OnAnswerChange(UIQuestionnaireRandomized& questionnaire);
    // Multiple choice: a toggle is on; input field: the text is not empty. Throws
    // InvalidOperationError "Invalid IsCompleted Request." for any other question type.
    bool IsCompleted() const;
    // Empties the answer, whitens and unlocks the toggles, forgets the shown result and drops every
    // listener of the input field and the toggles.
    void Reset();
    // Colours each choice's toggle graphic green when it is correct, red when not.
    void ShowResult();
    bool IsActiveCorrect() const;
    // Locks or unlocks the toggles; the input field is left as it is.
    void Interactable(bool enabled);
    engine::Toggle* GetActiveToggle() const;
    // -1 when no toggle is on.
    int GetActiveToggleIndex() const;
    // NO_LABEL when no toggle is on or it has no label.
    std::string GetActiveToggleLabel() const;

    // The text shown as the question.
    std::string question() const;
    // The active toggle's name (its choice's text; empty when none is on), or the typed text.
    // Throws NotImplementedError for any other question type.
    std::string answer() const;
    bool hasBeenShown() const { return _hasBeenShown; }
    const QuestionSet& questionSet() const { return _questionSet; }

    // Nothing sets it.
    int questionIndex = -1;

    void Fields(engine::FieldVisitor& visitor) override;

private:
    friend struct UIQuestionAccess;  // the tests' view of the authored fields

    engine::Ref<engine::ToggleGroup> _toggleGroup;
    engine::Ref<engine::Text> _questionText;
    engine::Ref<engine::InputField> _inputField;
    std::vector<engine::Ref<engine::Toggle>> _toggleChoices;
    std::vector<engine::Ref<engine::Text>> _choiceLabels;
    bool _hasBeenShown = false;
    QuestionSet _questionSet;
};
