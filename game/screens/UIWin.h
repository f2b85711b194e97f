#pragma once
// The win / loss overlay (not a screen): it listens to the three values from Start and shows up
// when a change ends exactly at 100 (won) or exactly at 0 (lost) -- the event's requested value,
// so a change past a bound starts nothing. It pauses the game (time scale 0), lets its animator
// fill the value's icon (trigger "Start"; the animator must run on unscaled time), plays the
// fireworks sound and restarts the confetti for a win, speaks the closing line and waits its
// length in real time, then offers to continue (a win only) or to choose a new chapter.
// Leaving sends "won/lose" and sets the time scale back to 1.
//
// A new chapter first runs the post questionnaire (UIQuestionnaireRandomized::Instance) with the
// game still paused and starts the new game (ApplicationController::StartNewGame) once it is
// submitted; without a questionnaire screen, or after it was submitted, the new game starts at once.
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/MediaAsset.h"
#include "engine/math/Color.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "game/core/GameValueType.h"

class TextWithSpeech;

class UIWin : public engine::Behaviour {
public:
    static constexpr const char* TRIGGER_START = "Start";
    static constexpr const char* TRIGGER_END = "End";
    static constexpr float FILLED = 0.99f;

    // "won" or "lost" once the overlay has started; "" before.
    std::string condition;

    void OnValueChangeEducation(int amount, int newValue);
    void OnValueChangeFamily(int amount, int newValue);
    void OnValueChangeFriends(int amount, int newValue);
    // Starts the overlay for the value when newValue is exactly 100 or exactly 0.
    void OnValueChange(Crossway::GameValueType type, float amount, float newValue);
    // The continue button's action: the game runs on and the overlay leaves.
    void ContinueGame();
    // The chapter button's action: starts the exit routine (a new game).
    void ExitGame();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    // Adds the three value listeners; throws InvalidOperationError when no GameManager runs.
    void Start() override;

private:
    engine::Routine PlayAnimation(Crossway::GameValueType type);
    engine::Routine ExitGameRoutine();
    void SendChoice(const char* buttonChoice) const;
    void HideButtons() const;
    void ShowButton(const engine::Ref<engine::Button>& button, bool shown) const;
    void SetTrigger(const char* trigger) const;

    engine::Ref<engine::Image> _valueIcon;
    engine::Ref<engine::Text> _header;
    engine::Ref<engine::Text> _description;
    engine::Ref<engine::ParticleSystem> _confetti;
    engine::Ref<engine::Button> _continueButton;
    engine::Ref<engine::Button> _chapterButton;
    engine::Sprite* _educationSprite = nullptr;
    engine::Sprite* _familySprite = nullptr;
    engine::Sprite* _friendsSprite = nullptr;
    TextWithSpeech* _educationSpeech = nullptr;
    TextWithSpeech* _friendSpeech = nullptr;
    TextWithSpeech* _familySpeech = nullptr;
    TextWithSpeech* _looseSpeech = nullptr;
    engine::Color _winColor = engine::Color::white;
    engine::Color _looseColor = engine::Color::white;
    engine::Ref<engine::Animator> _animator;

    engine::RoutineHandle overlayRoutine_;
};
