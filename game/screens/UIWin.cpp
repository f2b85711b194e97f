/*
 * Ends the game when a value reaches either limit, and runs the overlay that announces it. A value
 * listener sets the condition and starts PlayAnimation, which pauses the game, fills in the texts
 * and pictures, waits for the icon to fill and the line to be spoken, and only then offers the
 * buttons. ContinueGame resumes the same game, while ExitGame goes through the post questionnaire
 * to a new one. The condition is shared state: it selects the win or loss branch and is sent along
 * with the player's choice. Both ways out must set the time scale back to 1.
 */
#include "game/screens/UIWin.h"

#include <string>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "game/core/ApplicationController.h"
#include "game/core/GameAnalytics.h"
#include "game/core/GameManager.h"
#include "game/research/UIQuestionnaireRandomized.h"
#include "game/speech/AudioController.h"
#include "game/speech/TextWithSpeech.h"

using Crossway::GameValueType;

namespace {

// These strings are compared in PlayAnimation and also sent as the condition in analytics, so
// rewording one changes the recorded data.
constexpr const char* CONDITION_WON = "won";
constexpr const char* CONDITION_LOST = "lost";
constexpr float WIN_VALUE = 100;
constexpr float LOSS_VALUE = 0;

// Turns an unset field into an exception that names both the overlay and the field, and otherwise
// returns a reference that needs no further null test.
template <class T>
T& Required(const engine::Ref<T>& field, const UIWin& overlay, const char* name) {
    T* found = field.Get();
    if (!found) {
        throw engine::MissingReferenceError("the UIWin on '" + overlay.Path() + "' has no " + name + ": set " + name +
                                            " in the win overlay's layout");
    }
    return *found;
}

}  // namespace

void UIWin::Start() {
    using Crossway::GameManager;
    GameManager::GetValue(GameValueType::Education)
        .OnValueChange.AddListener(*this, [this](int amount, int newValue) { OnValueChangeEducation(amount, newValue); });
    GameManager::GetValue(GameValueType::Family)
        .OnValueChange.AddListener(*this, [this](int amount, int newValue) { OnValueChangeFamily(amount, newValue); });
    GameManager::GetValue(GameValueType::Friends)
        .OnValueChange.AddListener(*this, [this](int amount, int newValue) { OnValueChangeFriends(amount, newValue); });
}

void UIWin::OnValueChangeEducation(int amount, int newValue) {
    OnValueChange(GameValueType::Education, static_cast<float>(amount), static_cast<float>(newValue));
}

void UIWin::OnValueChangeFamily(int amount, int newValue) {
    OnValueChange(GameValueType::Family, static_cast<float>(amount), static_cast<float>(newValue));
}

void UIWin::OnValueChangeFriends(int amount, int newValue) {
    OnValueChange(GameValueType::Friends, static_cast<float>(amount), static_cast<float>(newValue));
}

// Only the exact limits count: 100 wins, 0 loses, and 99 or 1 returns without touching the
// condition or a running overlay. The comparison with == is exact because the values arrive as
// whole numbers.
void UIWin::OnValueChange(GameValueType type, float amount, float newValue) {
    (void)amount;
    if (newValue == WIN_VALUE) {
        condition = CONDITION_WON;
    } else if (newValue == LOSS_VALUE) {
        condition = CONDITION_LOST;
    } else {
        return;
    }
    // One answer can end two values at once: the later one takes the overlay over.
    StopRoutine(overlayRoutine_);
    // The handle is kept so that the next ending can stop this run. Two runs at once would both
    // write the texts and show the buttons.
    overlayRoutine_ = StartRoutine(PlayAnimation(type));
}

engine::Routine UIWin::PlayAnimation(GameValueType type) {
    // Checked before the game is paused, so a broken layout never leaves it paused.
    engine::Image& icon = Required(_valueIcon, *this, "_valueIcon");
    engine::Text& header = Required(_header, *this, "_header");
    engine::Text& description = Required(_description, *this, "_description");
    // The results of these three calls are dropped; they are made only for the exception they
    // throw when a field is unset.
    Required(_animator, *this, "_animator");
    Required(_continueButton, *this, "_continueButton");
    Required(_chapterButton, *this, "_chapterButton");
    const bool won = condition == CONDITION_WON;

    // Hidden until the line has been spoken, so no choice can be made halfway through the
    // announcement.
    ShowButton(_continueButton, false);
    ShowButton(_chapterButton, false);
    engine::Time::SetTimeScale(0);

    if (won) {
        header.SetText("You Won!");
        icon.SetColor(_winColor);
    } else {
        icon.SetColor(_looseColor);
        header.SetText("You Lost");
        // Destroys the confetti's whole object, so it is gone for later runs too. The win branch
        // below therefore tests the field again before using it.
        if (engine::ParticleSystem* confetti = _confetti.Get()) engine::Destroy(confetti->Owner());
    }
    SetTrigger(TRIGGER_START);

    // Starts from the losing line, which is shared by all three values. A win replaces it with the
    // value's own line, and lineField follows along so that the warning names the right field.
    TextWithSpeech* line = _looseSpeech;
    const char* lineField = "_looseSpeech";
    switch (type) {
        case GameValueType::Education:
            icon.SetSprite(_educationSprite);
            if (won) {
                line = _educationSpeech;
                lineField = "_educationSpeech";
            }
            break;
        case GameValueType::Family:
            icon.SetSprite(_familySprite);
            if (won) {
                line = _familySpeech;
                lineField = "_familySpeech";
            }
            break;
        // Covers Friends, the one value without its own case.
        default:
            icon.SetSprite(_friendsSprite);
            if (won) {
                line = _friendSpeech;
                lineField = "_friendSpeech";
            }
            break;
    }
    co_await engine::EndOfFrame();

    // Captures only this: the routine ends with the overlay, so this is alive whenever it is asked.
    co_await engine::WaitUntil([this] { return !_valueIcon || _valueIcon->FillAmount() >= FILLED; });

    if (won) {
        AudioController::PlaySound(SfxSound::Fireworks, 1.0f);
        // Confetti that is already playing is stopped and started again, so its burst begins
        // together with the fireworks sound. Confetti that is not playing is left as it is.
        if (engine::ParticleSystem* confetti = _confetti.Get(); confetti && confetti->IsPlaying()) {
            confetti->Stop();
            confetti->Play();
        }
    }
    if (!line) {
        engine::Log::Warning("The UIWin on '" + Path() + "' has no " + lineField +
                             "; the overlay shows and speaks no closing line");
    }
    // The returned length sets how long the buttons stay hidden after the text appears.
    const float length = AudioController::PlaySpeech(line, 1.0f, Sex::Other);
    description.SetText(line ? line->GetText() : std::string());
    // The game is paused: this wait runs on the real clock.
    co_await engine::WaitForSecondsRealtime(length);

    // Continuing is offered only after a win; choosing a new chapter is offered either way.
    ShowButton(_continueButton, won);
    ShowButton(_chapterButton, true);
}

// Restores the time scale that PlayAnimation set to 0; without that the game would stay paused
// after the overlay leaves.
void UIWin::ContinueGame() {
    HideButtons();
    engine::Time::SetTimeScale(1);
    SendChoice("Continue Game");
    SetTrigger(TRIGGER_END);
}

// The buttons go at once, but the rest takes many frames while the questionnaire is open, so it
// runs as a routine.
void UIWin::ExitGame() {
    HideButtons();
    StartRoutine(ExitGameRoutine());
}

engine::Routine UIWin::ExitGameRoutine() {
    // Sent before the questionnaire, so the choice is recorded even if the player never finishes
    // the pages.
    SendChoice("Select New Chapter");
    const engine::Ref<UIQuestionnaireRandomized> questionnaire = UIQuestionnaireRandomized::Instance;
    if (!questionnaire) {
        engine::Log::Info("No questionnaire screen in the game: starting a new game without the post questionnaire");
    }
    // The game stays paused under the post questionnaire (its pages run on real time), so nothing
    // left of the chapter -- an answer's map opening, which may raise PostQuestionnaire again and
    // rebuild the pages -- runs under it. A questionnaire already running (the pre one closing)
    // is let finish first; one that cannot store its answers stays open for another try.
    while (questionnaire && !questionnaire->submitted) {
        // Raises the event only while no group is open and no questionnaire routine is running.
        // Once the pages are up, the loop just waits for submitted, checking once per frame.
        if (questionnaire->CurrentGroup() == QuestionnaireGroup::None && !questionnaire->RoutineRunning()) {
            Crossway::GameManager::OnGameEvent.Invoke(Crossway::GameEvent::PostQuestionnaire);
        }
        co_await engine::NextFrame();
    }
    // Unpauses before the new game starts, since the time scale is global and would otherwise
    // carry over into it.
    engine::Time::SetTimeScale(1);
    ApplicationController::StartNewGame();
}

void UIWin::SendChoice(const char* buttonChoice) const {
    Crossway::GameAnalytics::Send("won/lose", {{"condition", condition}, {"button_choice", std::string(buttonChoice)}});
}

// A pressed choice cannot be pressed again while the overlay leaves (a second new game, a second
// event).
void UIWin::HideButtons() const {
    ShowButton(_continueButton, false);
    ShowButton(_chapterButton, false);
}

// Switches the button's whole object on or off, not just its ability to be pressed. An unset
// button is skipped.
void UIWin::ShowButton(const engine::Ref<engine::Button>& button, bool shown) const {
    if (engine::Button* found = button.Get()) found->Owner().SetActive(shown);
}

void UIWin::SetTrigger(const char* trigger) const {
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger(trigger);
    } else {
        engine::Log::Warning("The UIWin on '" + Path() + "' has no _animator; the overlay cannot play \"" + trigger + "\"");
    }
}

// The engine::Required passed here is a marker for the visitor, not the Required function above,
// which does its check when the overlay runs.
void UIWin::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("_valueIcon", _valueIcon, engine::Required);
    visitor.Field("_header", _header, engine::Required);
    visitor.Field("_description", _description, engine::Required);
    visitor.Field("_confetti", _confetti);
    visitor.Field("_continueButton", _continueButton, engine::Required);
    visitor.Field("_chapterButton", _chapterButton);
    visitor.Field("_educationSprite", _educationSprite);
    visitor.Field("_familySprite", _familySprite);
    visitor.Field("_friendsSprite", _friendsSprite);
    visitor.Field("_educationSpeech", _educationSpeech);
    visitor.Field("_friendSpeech", _friendSpeech);
    visitor.Field("_familySpeech", _familySpeech);
    visitor.Field("_looseSpeech", _looseSpeech);
    visitor.Field("_winColor", _winColor);
    visitor.Field("_looseColor", _looseColor);
    visitor.Field("_animator", _animator, engine::Required);
}
