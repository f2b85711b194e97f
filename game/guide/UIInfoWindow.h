#pragma once
// The modal info window: slides up over a tint on real time and pauses the game (time scale 0) from
// the start of its opening slide until ExitWindow; shows a tutorial page by page or a topic's
// information. One registered instance, starting closed; the statics outlive scenes and new games.
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/MediaAsset.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvent.h"
#include "game/speech/ButtonWithAudio.h"

class TopicInformation;
namespace Crossway {
class TutorialMessage;
}

class UIInfoWindow : public engine::Behaviour {
public:
    static engine::Ref<UIInfoWindow> instance;
    // The tutorial shown; nullptr for topic information and while closed.
    static Crossway::TutorialMessage* currentTutorial;
    static int pageIndex;
    // True from the start of the opening slide to the end of the closing slide. Read-only for others.
    static bool isOpened;
    // Puts the statics above and the tutorials already shown back to their values at process start;
    // for tests that share a process (see GameStatics).
    static void ResetStatics();
    // The tutorials that have opened in this process, and putting back those of a saved game (a
    // continued game does not show them again).
    static const std::vector<Crossway::TutorialMessage*>& PreviousTutorials() { return _previousTutorials; }
    static void RestorePreviousTutorials(std::vector<Crossway::TutorialMessage*> tutorials) {
        _previousTutorials = std::move(tutorials);
    }

    // Opens the message whose trigger this is (the last one in _messages): the first time in the
    // process, or every time when it is Recurring.
    void OnGameEvent(Crossway::GameEvent gameEvent);
    // Opens on the message's first page (for SelectOneAtRandom one drawn from
    // engine::Random::Decisions, with no page buttons). nullptr and a message without Lines are
    // refused with ArgumentError before anything opens.
    void EnterWindow(Crossway::TutorialMessage* message);
    // Opens on the topic's headline, its text in the text language and its speech; no page buttons.
    // nullptr is refused with ArgumentError.
    void EnterWindow(TopicInformation* message);
    // Throws InvalidOperationError "Window already closed." when closed; else starts the closing
    // slide, sets the time scale back to 1 at once, marks the tutorial shown and stops the page speech.
    void ExitWindow();
    // Nothing on the last (first) page or without a tutorial.
    void NextPage();
    void PrevPage();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    friend struct UIInfoWindowAccess;  // the tests' view of the authored fields

    void ShowPage();
    void SetContent(const std::string& headline, const std::string& text, engine::AudioClip* audio,
                    engine::Sprite* image);
    void ActivePageButtonsBasedOnPage();
    // Replaces a slide still running, so an earlier slide never undoes a later one.
    void StartToggle(bool open);
    engine::Routine WindowToggleAnimation(bool open);
    // The panel's position local to its parent (its pivot relative to the parent's pivot).
    void SetPanelPosition(const engine::Vector3& position);
    static void ShowButton(const engine::Ref<ButtonWithAudio>& button, bool shown);

    std::vector<Crossway::TutorialMessage*> _messages;
    engine::Ref<engine::RectTransform> _windowHolder;
    engine::Ref<engine::Image> _backgroundTint;
    engine::Ref<engine::Text> _headerText;
    engine::Ref<ButtonWithAudio> _exitButton;
    engine::Ref<ButtonWithAudio> _nextButton;
    engine::Ref<ButtonWithAudio> _prevButton;
    engine::Ref<engine::Text> _contentText;
    engine::Ref<engine::AudioSource> _audioChannel;
    engine::Ref<engine::Image> _tutorialImage;
    float _windowToggleAnimTime = 1;
    engine::AnimationCurve _windowToggleCurve;
    engine::Color _tintOpenedColor = engine::Color(0, 0, 0, 0.6f);
    engine::Color _tintClosedColor = engine::Color::clear;
    // Tutorials that have opened at least once in this process; the game never clears it.
    static std::vector<Crossway::TutorialMessage*> _previousTutorials;

    engine::RoutineHandle toggle_;
};
