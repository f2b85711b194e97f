#pragma once
// The research questionnaire screen. At its start it draws one question per catalogue of its set
// (kept for the run, so the pre and post questionnaires ask the same questions) and listens to
// GameManager::OnGameEvent: PreQuestionnaire and PostQuestionnaire open it on the catalogues of
// that group, one page per question, and MapOpened checks (1 s of game time later) whether the
// requirements that bind the player's sex are completed, which raises PostQuestionnaire. Pages
// slide on real time; closing raises ClosedPreQuestionnaire or ClosedPostQuestionnaire, and the
// first close of the pre questionnaire in a game (not one continued after it) then PreQuestionnaireDone. Answers
// are kept per question text across both questionnaires; finishing the post questionnaire stores
// one record per question in the questions table in one transaction, after which every game event
// is ignored. One instance for the run, kept across scene loads; a later copy destroys its object.
// _canvas must not be the screen's own object (hiding it would stop the screen's routines).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "game/core/GameEvent.h"
#include "game/research/QuestionDAO.h"
#include "game/research/QuestionSet.h"
#include "game/research/QuestionTable.h"
#include "game/research/QuestionnaireGroup.h"
#include "game/research/SwitchType.h"

class CatelogQuestionnaireSet;
class UIQuestion;

class UIQuestionnaireRandomized : public engine::Behaviour {
public:
    static engine::Ref<UIQuestionnaireRandomized> Instance;
    static constexpr const char* OPEN_TRIGGER = "Open";
    static constexpr const char* CLOSE_TRIGGER = "Close";
    // Seconds of real time the open and close animations are given.
    static constexpr double ANIMATION_SECONDS = 2;
    // Seconds of game time from a map opening to the requirement check.
    static constexpr double REQUIREMENT_CHECK_DELAY = 1;

    // Set once the post questionnaire is stored; from then on game events are ignored.
    bool submitted = false;
    // Set once the pre questionnaire's answers are recorded.
    bool preAnswered = false;

    void OnGameEvent(Crossway::GameEvent gameEvent);
    // Replaces the pages by one per drawn question whose catalogue asks in group, named after the
    // template with their number ("Question1", "Question2", ...). Throws
    // InvalidOperationError "Can not setup group <i>None</i>" for None.
    void SetupQuestionInterfaces(QuestionnaireGroup group);
    // Resets and removes every page; back on the first.
    void ResetInterface();
    // Next while a later page exists, finish on the last page, and the progress "<page> / <count>".
    void UpdateInterface();
    void DisablePagingButtons();
    // Called by a page on each change of its answer.
    void OnValueChange();
    // Slides to the next page once the page shown is answered; warns while a routine runs.
    void NextQuestion();
    // Slides back a page; nothing on the first page; warns while a routine runs.
    void PreviousQuestion();
    // Records the answers of every page and closes. After the post questionnaire the records are
    // stored in one transaction first; when that fails nothing is stored, the answers stay, the
    // message label says so and the finish button shows again for another try. Throws
    // InvalidOperationError while another routine runs.
    void Finish();
    void PreQuestionnaireEventTest();
    void PostQuestionnaireEventTest();

    QuestionnaireGroup CurrentGroup() const { return _currentGroup; }
    int DisplayingQuestionIndex() const { return _displayingQuestionIndex; }
    const std::vector<QuestionSet>& SelectedQuestionSet() const { return _selectedQuestionSet; }
    const std::vector<engine::Ref<UIQuestion>>& QuestionUIs() const { return _questionUIs; }
    bool RoutineRunning() const { return _currentRoutine.IsRunning(); }
    // The answer records by question text, in the order they were made.
    std::vector<const QuestionDAO*> QuestionData() const;
    const CatelogQuestionnaireSet* QuestionnaireSet() const { return _questionnaireSet; }
    // Puts back what an interrupted game had: the questions drawn (by identifier,
    // "q<catalogue>_<alternative>"), whether the pre questionnaire was answered, and the answer
    // records in the order they were made, so the post questionnaire asks the same questions and
    // pairs up with them. Throws ArgumentError naming an identifier the set has no question for;
    // nothing changes then.
    void Restore(const std::vector<std::string>& questionIds, bool wasPreAnswered, const std::vector<QuestionDAO>& records);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    friend struct UIQuestionnaireAccess;  // the tests' view of the authored fields
    bool preDoneRaised_ = false;

    void Open(QuestionnaireGroup group);
    UIQuestion* CurrentPage() const;
    // Writes every record in one transaction; false (with the message shown) when that failed.
    bool StoreRecords();
    void ShowMessage(const std::string& text);
    static void ShowButton(const engine::Ref<engine::Button>& button, bool shown);

    engine::Routine CheckForPostRequirements();
    engine::Routine EnterQuestionnaire(QuestionnaireGroup group);
    engine::Routine SwitchQuestion(SwitchType type);
    engine::Routine ExitQuestionnaire();

    std::string _databaseName;
    bool _overwritePersistent = false;
    engine::TemplateRef _questionTemplate;
    CatelogQuestionnaireSet* _questionnaireSet = nullptr;
    engine::Ref<engine::SceneObject> _canvas;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::RectTransform> _questionsHolder;
    engine::Ref<engine::Text> _progressText;
    engine::Ref<engine::Button> _finishButton;
    engine::Ref<engine::Button> _nextButton;
    engine::Ref<engine::Button> _previousButton;
    // Says why the answers could not be stored; empty otherwise. Optional.
    engine::Ref<engine::Text> _messageText;
    float _switchQuestionTime = 1;
    float _waitUntilNextQuestion = 3;
    engine::AnimationCurve _questionMoveCurve;

    int _displayingQuestionIndex = 0;
    QuestionnaireGroup _currentGroup = QuestionnaireGroup::Pre;
    std::vector<engine::Ref<engine::RectTransform>> _questionTransforms;
    std::vector<engine::Ref<UIQuestion>> _questionUIs;
    std::vector<QuestionSet> _selectedQuestionSet;
    std::unique_ptr<QuestionTable> _questionTable;
    engine::RoutineHandle _currentRoutine;
    std::map<std::string, QuestionDAO> _questionData;
    std::vector<std::string> _recordOrder;  // keys of _questionData as the records were made
    engine::ListenerId gameEventListener_ = 0;
};
