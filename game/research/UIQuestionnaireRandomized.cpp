/*
 * Runs the questionnaire as a chain of routines started by game events and buttons. An event leads
 * through Open to EnterQuestionnaire, which builds the pages; answers and paging then move between
 * them until Finish records the answers and ExitQuestionnaire closes the screen and raises the
 * closing events. _currentRoutine is the shared lock: opening, paging and finishing are refused
 * while it runs, and those routines clear it as they end. The drawn questions match the catalogues
 * by position, and the page widgets match their transforms by position, so these lists must keep
 * the same order.
 */
#include "game/research/UIQuestionnaireRandomized.h"

#include <cstdio>
#include <exception>
#include <string>
#include <utility>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Vector2.h"
#include "game/character/MainCharacterController.h"
#include "game/core/GameManager.h"
#include "game/core/QuestionnaireRequirement.h"
#include "game/research/CatelogQuestionnaireSet.h"
#include "game/research/UIQuestion.h"
#include "game/speech/AudioController.h"

using Crossway::GameEvent;
using Crossway::GameManager;

engine::Ref<UIQuestionnaireRandomized> UIQuestionnaireRandomized::Instance;

namespace {

// Tells whether a requirement counts for this player. A value outside the three cases binds
// everyone, so it holds the post questionnaire back rather than being skipped.
bool Binds(GenderSpec requirement, Sex player) {
    switch (requirement) {
        case GenderSpec::Both: return true;
        case GenderSpec::Male: return player == Sex::Male;
        case GenderSpec::Female: return player == Sex::Female;
    }
    return true;
}

}  // namespace

void UIQuestionnaireRandomized::Start() {
    // This exit comes before the listener is added, so a second copy never reacts to game events,
    // and OnDestroy() finds its id still 0.
    if (Instance && Instance.Get() != this) {
        engine::Destroy(Owner());
        return;
    }
    if (!_questionnaireSet) {
        throw engine::MissingReferenceError("the UIQuestionnaireRandomized on '" + Path() +
                                            "' has no _questionnaireSet: name the CatelogQuestionnaireSet it asks");
    }
    // The completed flags live on requirement objects that the set points to, not on this screen,
    // so they are cleared before the run begins counting.
    for (QuestionnaireRequirement* requirement : _questionnaireSet->requirements) {
        if (requirement) requirement->hasBeenCompleted = false;
    }
    _selectedQuestionSet = _questionnaireSet->ExtractQuestions();
    _currentGroup = QuestionnaireGroup::None;
    // Claimed only after the set has been checked and the questions drawn, so a screen that throws
    // above does not block a later one.
    Instance = this;
    Owner().GetWorld().KeepAcrossSceneLoads(Owner());
    // Creates the table object with its settings; StoreRecords() opens it when there is something
    // to write.
    _questionTable = std::make_unique<QuestionTable>(_databaseName, _overwritePersistent);
    gameEventListener_ =
        GameManager::OnGameEvent.AddListener(*this, [this](GameEvent gameEvent) { OnGameEvent(gameEvent); });
}

void UIQuestionnaireRandomized::OnDestroy() {
    if (gameEventListener_ != 0) GameManager::OnGameEvent.RemoveListener(gameEventListener_);
    gameEventListener_ = 0;
}

void UIQuestionnaireRandomized::OnGameEvent(GameEvent gameEvent) {
    if (submitted) return;
    switch (gameEvent) {
        case GameEvent::PreQuestionnaire: Open(QuestionnaireGroup::Pre); break;
        case GameEvent::PostQuestionnaire: Open(QuestionnaireGroup::Post); break;
        // The handle is not kept in _currentRoutine, so a waiting check does not stop a
        // questionnaire from opening.
        case GameEvent::MapOpened: StartRoutine(CheckForPostRequirements()); break;
        default: break;
    }
}

void UIQuestionnaireRandomized::Open(QuestionnaireGroup group) {
    if (_currentRoutine.IsRunning()) {
        // The group named here is the one already in progress, not the one being refused.
        engine::Log::Warning(engine::EnumName(_currentGroup) + " Questionnaire already running. Cancelling new Event.");
        return;
    }
    _currentRoutine = StartRoutine(EnterQuestionnaire(group));
}

// Raises the post questionnaire unless a binding requirement is still open. For a female player,
// an uncompleted requirement for males is passed over, while an uncompleted one for both ends the
// check. If no requirement binds the player, the event is raised as well.
engine::Routine UIQuestionnaireRandomized::CheckForPostRequirements() {
    co_await engine::WaitForSeconds(REQUIREMENT_CHECK_DELAY);
    const Sex player = MainCharacterController::Gender;
    for (const QuestionnaireRequirement* requirement : _questionnaireSet->requirements) {
        if (requirement && Binds(requirement->genderSpecific, player) && !requirement->hasBeenCompleted) co_return;
    }
    GameManager::OnGameEvent.Invoke(GameEvent::PostQuestionnaire);
}

engine::Routine UIQuestionnaireRandomized::EnterQuestionnaire(QuestionnaireGroup group) {
    // The canvas is switched on before the animator gets its trigger, as the closing routine
    // leaves it switched off.
    if (engine::SceneObject* canvas = _canvas.Get()) canvas->SetActive(true);
    _currentGroup = group;
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(OPEN_TRIGGER);
    // Clears a storage failure message left from an earlier attempt.
    ShowMessage("");
    SetupQuestionInterfaces(group);
    UpdateInterface();
    co_await engine::WaitForSecondsRealtime(ANIMATION_SECONDS);
    // Releases the lock once the opening animation has had its time; until then paging is refused
    // and Finish() throws.
    _currentRoutine = {};
}

void UIQuestionnaireRandomized::SetupQuestionInterfaces(QuestionnaireGroup group) {
    if (group == QuestionnaireGroup::None) throw engine::InvalidOperationError("Can not setup group <i>None</i>");
    ResetInterface();
    const std::vector<QuestionSetCatelog>& catalogues = _questionnaireSet->questionCatelogs;
    // Index i picks both the drawn question and its catalogue, while pages are numbered by how
    // many were made. If catalogues 0 and 2 of three ask in this group, their questions become
    // pages 0 and 1.
    for (size_t i = 0; i < _selectedQuestionSet.size() && i < catalogues.size(); ++i) {
        if (!catalogues[i].AsksIn(group)) continue;
        engine::SceneObject& page = engine::Instantiate(_questionTemplate, _questionsHolder ? &_questionsHolder->Owner() : nullptr);
        UIQuestion* widget = page.GetComponent<UIQuestion>();
        if (!widget) {
            // The new page is not in _questionUIs yet, so ResetInterface() would never find it; it
            // has to be removed here before the throw.
            engine::Destroy(page);
            throw engine::MissingReferenceError("the question template \"" + _questionTemplate.Name() +
                                                "\" of '" + Path() + "' has no UIQuestion on its root object");
        }
        // Numbered from 1 in page order, so each page has a path of its own.
        page.SetName(page.Name() + std::to_string(_questionUIs.size() + 1));
        widget->SetContent(_selectedQuestionSet[i]);
        // Connected after the content is set, so that filling the page is not taken for an answer.
        widget->OnAnswerChange(*this);
        _questionUIs.emplace_back(widget);
        // Null when the page root has no RectTransform. The entry is added anyway to keep this
        // list parallel to _questionUIs, and the slide skips it.
        _questionTransforms.emplace_back(dynamic_cast<engine::RectTransform*>(&page.GetTransform()));
    }
}

void UIQuestionnaireRandomized::ResetInterface() {
    for (const engine::Ref<UIQuestion>& widget : _questionUIs) {
        if (!widget) continue;
        // Drops the listeners first, so clearing the answer does not call back into
        // OnValueChange() while the pages are being removed.
        widget->Reset();
        // Out of the holder's layout at once; the object goes at the end of the frame.
        widget->Owner().SetActive(false);
        engine::Destroy(widget->Owner());
    }
    _questionUIs.clear();
    _questionTransforms.clear();
    _displayingQuestionIndex = 0;
}

// With 3 pages, indices 0 and 1 show next and index 2 shows finish, with progress running from "1
// / 3" to "3 / 3". With no pages neither button shows, as the last index would be -1.
void UIQuestionnaireRandomized::UpdateInterface() {
    const int count = static_cast<int>(_questionUIs.size());
    ShowButton(_nextButton, _displayingQuestionIndex < count - 1);
    ShowButton(_finishButton, _displayingQuestionIndex == count - 1);
    if (engine::Text* progress = _progressText.Get()) {
        progress->SetText(std::to_string(_displayingQuestionIndex + 1) + " / " + std::to_string(count));
    }
}

void UIQuestionnaireRandomized::DisablePagingButtons() {
    ShowButton(_finishButton, false);
    ShowButton(_nextButton, false);
    ShowButton(_previousButton, false);
}

// Works in both directions: completing an answer brings the paging buttons back, and emptying a
// text field hides them again.
void UIQuestionnaireRandomized::OnValueChange() {
    UIQuestion* page = CurrentPage();
    if (page && page->IsCompleted()) {
        UpdateInterface();
    } else {
        DisablePagingButtons();
    }
    AudioController::PlaySound(UISound::Toggle, 1);
}

void UIQuestionnaireRandomized::NextQuestion() {
    UIQuestion* page = CurrentPage();
    // An unanswered page is ignored without a warning, because UpdateInterface() can show the next
    // button before anything has been answered.
    if (!page || !page->IsCompleted()) return;
    if (_currentRoutine.IsRunning()) {
        engine::Log::Warning("the questionnaire cannot go to the next page: a routine is already running");
        return;
    }
    _currentRoutine = StartRoutine(SwitchQuestion(SwitchType::Next));
}

void UIQuestionnaireRandomized::PreviousQuestion() {
    if (_currentRoutine.IsRunning()) {
        engine::Log::Warning("the questionnaire cannot go to the previous page: a routine is already running");
        return;
    }
    if (_displayingQuestionIndex <= 0) return;
    _currentRoutine = StartRoutine(SwitchQuestion(SwitchType::Previous));
}

// Leaves the current page in two stages, the result and then the slide. The index changes only
// after the slide, so CurrentPage() still means the page being left throughout.
engine::Routine UIQuestionnaireRandomized::SwitchQuestion(SwitchType type) {
    DisablePagingButtons();
    // The result and its pause come once per page; returning to a page already shown slides on
    // without waiting.
    if (UIQuestion* page = CurrentPage(); page && !page->hasBeenShown()) {
        page->ShowResult();
        page->Interactable(false);
        co_await engine::WaitForSecondsRealtime(_waitUntilNextQuestion);
    }
    // The pages move together, so the first one's pivot stands for them all. Starting at x 0.5,
    // next ends at 1.5 and a following previous returns to 0.5.
    const engine::RectTransform* first = _questionTransforms.empty() ? nullptr : _questionTransforms.front().Get();
    const engine::Vector2 start = first ? first->Pivot() : engine::Vector2{0, 0};
    const engine::Vector2 end{start.x + (type == SwitchType::Next ? 1.0f : -1.0f), start.y};
    AudioController::PlaySound(UISound::Swipe, 1);
    // Unscaled time keeps the slide moving while game time is slowed or stopped.
    const double began = engine::Time::UnscaledTime();
    while (engine::Time::UnscaledTime() - began <= _switchQuestionTime) {
        const float progress = static_cast<float>((engine::Time::UnscaledTime() - began) / _switchQuestionTime);
        // Unclamped, so a curve may overshoot: a value of 1.1 on the way to the next page puts the
        // pivot at start.x + 1.1 before it settles.
        const engine::Vector2 pivot = engine::Vector2::LerpUnclamped(start, end, _questionMoveCurve.Evaluate(progress));
        for (const engine::Ref<engine::RectTransform>& rect : _questionTransforms) {
            if (rect) rect->SetPivot(pivot);
        }
        co_await engine::EndOfFrame();
    }
    // The last frame in the loop rarely falls exactly on the end, and the curve need not finish at
    // 1. Setting the end value stops small errors from adding up over several pages, since the
    // next slide starts from this pivot.
    for (const engine::Ref<engine::RectTransform>& rect : _questionTransforms) {
        if (rect) rect->SetPivot(end);
    }
    _displayingQuestionIndex += type == SwitchType::Next ? 1 : -1;
    UpdateInterface();
    _currentRoutine = {};
}

// Records the answers under the current group, then closes. The question text is the key, so a
// question asked before and after the game adds to one record: three questions asked in both still
// give three records.
void UIQuestionnaireRandomized::Finish() {
    if (_currentRoutine.IsRunning()) {
        throw engine::InvalidOperationError("the questionnaire cannot finish while another routine is running");
    }
    DisablePagingButtons();
    for (const engine::Ref<UIQuestion>& widget : _questionUIs) {
        if (!widget) continue;
        const std::string key = widget->question();
        auto record = _questionData.find(key);
        if (record == _questionData.end()) {
            record = _questionData.emplace(key, QuestionDAO()).first;
            // The map sorts by text, so the order in which records were made is kept separately
            // and gets a key only when its record is new.
            _recordOrder.push_back(key);
        }
        record->second.Add(_currentGroup, key, widget->answer());
    }
    if (_currentGroup == QuestionnaireGroup::Pre) preAnswered = true;
    if (_currentGroup == QuestionnaireGroup::Post) {
        // Returning here leaves the page open, the group at Post and submitted false, so pressing
        // finish again repeats the attempt.
        if (!StoreRecords()) return;
        submitted = true;
    }
    _currentRoutine = StartRoutine(ExitQuestionnaire());
}

bool UIQuestionnaireRandomized::StoreRecords() {
    std::vector<QuestionDAO> records;
    records.reserve(_recordOrder.size());
    // The lookup cannot fail, as a key enters _recordOrder only together with its record.
    for (const std::string& key : _recordOrder) records.push_back(_questionData.at(key));
    try {
        if (!_questionTable) throw engine::InvalidOperationError("the questions table was never opened");
        _questionTable->Open();
        // The inner handler closes the table before passing the error on, so another try can open
        // it again. A failure in Open() itself skips this and goes straight to the outer handler.
        try {
            _questionTable->AddQuestions(records);
        } catch (...) {
            _questionTable->Close();
            throw;
        }
        _questionTable->Close();
        return true;
    } catch (const std::exception& error) {
        engine::Log::Error("the questionnaire's answers could not be stored in the database \"" + _databaseName +
                           "\": " + engine::DescribeException(error) + "; they are kept for another try");
        ShowMessage("Your answers could not be saved. Press finish to try again.");
        // Finish() hid this button before storing, so it must be shown again to allow another try.
        ShowButton(_finishButton, true);
        return false;
    }
}

engine::Routine UIQuestionnaireRandomized::ExitQuestionnaire() {
    // The last page is not left through SwitchQuestion(), so its result is shown and its toggles
    // locked here.
    if (UIQuestion* page = CurrentPage()) {
        page->ShowResult();
        page->Interactable(false);
    }
    DisablePagingButtons();
    co_await engine::WaitForSecondsRealtime(_waitUntilNextQuestion);
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(CLOSE_TRIGGER);
    co_await engine::WaitForSecondsRealtime(ANIMATION_SECONDS);
    if (engine::SceneObject* canvas = _canvas.Get()) canvas->SetActive(false);
    // The group is copied and the state cleared before any event is raised. A listener that
    // answers by opening another questionnaire would otherwise be refused by Open(), and its group
    // would be overwritten afterwards.
    const QuestionnaireGroup closed = _currentGroup;
    _currentRoutine = {};
    _currentGroup = QuestionnaireGroup::None;
    if (closed == QuestionnaireGroup::Post) GameManager::OnGameEvent.Invoke(GameEvent::ClosedPostQuestionnaire);
    if (closed == QuestionnaireGroup::Pre) GameManager::OnGameEvent.Invoke(GameEvent::ClosedPreQuestionnaire);
    if (closed == QuestionnaireGroup::Pre && !preDoneRaised_) {
        // Set before the event goes out, so closing a later pre questionnaire raises only
        // ClosedPreQuestionnaire.
        preDoneRaised_ = true;
        GameManager::OnGameEvent.Invoke(GameEvent::PreQuestionnaireDone);
    }
}

// Goes through the shared event, so other listeners react too and the usual checks in
// OnGameEvent() apply.
void UIQuestionnaireRandomized::PreQuestionnaireEventTest() { GameManager::OnGameEvent.Invoke(GameEvent::PreQuestionnaire); }

void UIQuestionnaireRandomized::PostQuestionnaireEventTest() { GameManager::OnGameEvent.Invoke(GameEvent::PostQuestionnaire); }

// The pointers lead into _questionData. Adding records leaves them valid, but Restore() clears the
// map and ends their use.
std::vector<const QuestionDAO*> UIQuestionnaireRandomized::QuestionData() const {
    std::vector<const QuestionDAO*> records;
    for (const std::string& key : _recordOrder) records.push_back(&_questionData.at(key));
    return records;
}

// Must follow Start(), which draws its own questions and would replace the restored ones. The
// identifiers must be in catalogue order, because SetupQuestionInterfaces() pairs questions and
// catalogues by position.
void UIQuestionnaireRandomized::Restore(const std::vector<std::string>& questionIds, bool wasPreAnswered,
                                        const std::vector<QuestionDAO>& records) {
    if (!_questionnaireSet) throw engine::MissingReferenceError("the UIQuestionnaireRandomized on '" + Path() + "' has no _questionnaireSet");
    const std::vector<QuestionSetCatelog>& catalogues = _questionnaireSet->questionCatelogs;
    // Collected apart from the members, so an unknown identifier throws before anything has
    // changed.
    std::vector<QuestionSet> drawn;
    for (const std::string& id : questionIds) {
        size_t catalogue = 0, alternative = 0;
        char end = 0;
        // The extra character catches trailing text: "q1_2" yields two values, catalogue 1 and
        // alternative 2, while "q1_2x" yields three and "q1" one, and both are rejected.
        const bool parsed = std::sscanf(id.c_str(), "q%zu_%zu%c", &catalogue, &alternative, &end) == 2;
        if (!parsed || catalogue >= catalogues.size() || alternative >= catalogues[catalogue].selectableQuestions.size()) {
            throw engine::ArgumentError("the questionnaire '" + _questionnaireSet->Name() + "' has no question \"" + id +
                                        "\" (catalogue and alternative by number); it has " +
                                        std::to_string(catalogues.size()) + " catalogues");
        }
        QuestionSet& question = drawn.emplace_back(catalogues[catalogue].selectableQuestions[alternative]);
        question.identifier = id;
    }
    _selectedQuestionSet = std::move(drawn);
    preAnswered = wasPreAnswered;
    preDoneRaised_ = wasPreAnswered;  // a continued game had its explanation with its questionnaire
    _questionData.clear();
    _recordOrder.clear();
    for (const QuestionDAO& record : records) {
        // A repeated question keeps its first record and appears once in the order. Finish() looks
        // records up by the label text, so an identifier must equal that text for the later
        // answers to join it.
        if (_questionData.emplace(record.questionIdentifier, record).second) _recordOrder.push_back(record.questionIdentifier);
    }
}

UIQuestion* UIQuestionnaireRandomized::CurrentPage() const {
    // The negative test comes first because the cast would turn -1 into a huge index. With no
    // pages, index 0 is already out of range and gives null.
    if (_displayingQuestionIndex < 0 || static_cast<size_t>(_displayingQuestionIndex) >= _questionUIs.size()) return nullptr;
    return _questionUIs[static_cast<size_t>(_displayingQuestionIndex)].Get();
}

void UIQuestionnaireRandomized::ShowMessage(const std::string& text) {
    if (engine::Text* message = _messageText.Get()) {
        message->SetText(text);
        // An empty text hides the label, so clearing and hiding are one call.
        message->Owner().SetActive(!text.empty());
    }
}

void UIQuestionnaireRandomized::ShowButton(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* target = button.Get()) target->Owner().SetActive(shown);
}

void UIQuestionnaireRandomized::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("_databaseName", _databaseName);
    visitor.Field("_overwritePersistent", _overwritePersistent);
    visitor.Field("_questionTemplate", _questionTemplate);
    visitor.Field("_questionnaireSet", _questionnaireSet, engine::Required);
    visitor.Field("_canvas", _canvas);
    visitor.Field("_animator", _animator);
    visitor.Field("_questionsHolder", _questionsHolder);
    visitor.Field("_progressText", _progressText);
    visitor.Field("_finishButton", _finishButton);
    visitor.Field("_nextButton", _nextButton);
    visitor.Field("_previousButton", _previousButton);
    visitor.Field("_messageText", _messageText);
    visitor.Field("_switchQuestionTime", _switchQuestionTime);
    visitor.Field("_waitUntilNextQuestion", _waitUntilNextQuestion);
    visitor.Field("_questionMoveCurve", _questionMoveCurve);
}
