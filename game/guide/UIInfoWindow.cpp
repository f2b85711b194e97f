/*
 * Drives the guide's info window through static state that the single registered window shares
 * with its callers. A game event or a direct call reaches EnterWindow, which starts the opening
 * slide and hands headline, text, speech clip and picture to SetContent. For tutorials, ShowPage
 * reads the line at pageIndex of currentTutorial and the page buttons are then matched to that
 * index, so both must be set before either step runs. ExitWindow needs an open window, and
 * isOpened falls only once the closing slide has finished.
 */
#include "game/guide/UIInfoWindow.h"

#include <algorithm>
#include <string>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/math/Random.h"
#include "game/core/GameManager.h"
#include "game/core/TopicInformation.h"
#include "game/core/TutorialMessage.h"
#include "game/speech/AudioController.h"
#include "game/speech/Localization.h"
#include "game/speech/TextWithSpeech.h"

using Crossway::GameEvent;
using Crossway::GameManager;
using Crossway::TutorialMessage;

engine::Ref<UIInfoWindow> UIInfoWindow::instance;
TutorialMessage* UIInfoWindow::currentTutorial = nullptr;
int UIInfoWindow::pageIndex = 0;
bool UIInfoWindow::isOpened = false;
std::vector<TutorialMessage*> UIInfoWindow::_previousTutorials;

// Clears only the static state. It does not touch a window in the scene, its running slide or the
// time scale.
void UIInfoWindow::ResetStatics() {
    instance = nullptr;
    currentTutorial = nullptr;
    pageIndex = 0;
    isOpened = false;
    _previousTutorials.clear();
}

namespace {

const char* const DEFAULT_TUTORIAL_HEADLINE = "Tutorial";
const char* const DEFAULT_INFORMATION_HEADLINE = "Information";

// Read again for every page or topic, so a change of guide is heard from the next content shown,
// not in a clip already playing.
Sex GuideSex() { return GameManager::GuidingCharacterChosen.Gender; }

}  // namespace

void UIInfoWindow::Awake() {
    // The first window to wake keeps the role. A duplicate destroys its object and returns before
    // it adds a listener, otherwise one game event would be handled twice.
    if (instance && instance.Get() != this) {
        engine::Destroy(Owner());
        return;
    }
    instance = this;
    GameManager::OnGameEvent.AddListener(*this, [this](GameEvent gameEvent) { OnGameEvent(gameEvent); });
    // Content cannot author a disabled component: the tint would otherwise catch every tap while closed.
    if (!isOpened) {
        if (engine::Image* tint = _backgroundTint.Get()) {
            tint->SetColor(_tintClosedColor);
            tint->SetEnabled(false);
        }
        // The panel is switched off here, and the opening slide switches it on again before it
        // moves.
        if (engine::RectTransform* panel = _windowHolder.Get()) panel->Owner().SetActive(false);
    }

    // Each missing part only drops what it shows; the window still opens, pauses and closes.
    const std::pair<const char*, bool> parts[] = {
        {"_windowHolder", static_cast<bool>(_windowHolder)}, {"_backgroundTint", static_cast<bool>(_backgroundTint)},
        {"_headerText", static_cast<bool>(_headerText)},     {"_exitButton", static_cast<bool>(_exitButton)},
        {"_nextButton", static_cast<bool>(_nextButton)},     {"_prevButton", static_cast<bool>(_prevButton)},
        {"_contentText", static_cast<bool>(_contentText)},   {"_audioChannel", static_cast<bool>(_audioChannel)},
        {"_tutorialImage", static_cast<bool>(_tutorialImage)}};
    for (const auto& [field, set] : parts) {
        if (!set) engine::Log::Warning("UIInfoWindow on '" + Path() + "': " + field + " is not set");
    }
}

void UIInfoWindow::OnGameEvent(GameEvent gameEvent) {
    TutorialMessage* message = nullptr;
    // The search has no early exit, so a later match replaces an earlier one: if entries 0 and 3
    // share a trigger, entry 3 opens. Empty entries are skipped.
    for (TutorialMessage* candidate : _messages) {
        if (candidate && candidate->EventTrigger == gameEvent) message = candidate;
    }
    if (!message) return;
    // A first showing is recorded before the window opens, so the same event later finds the
    // message in the list and opens it again only if it is Recurring.
    if (std::find(_previousTutorials.begin(), _previousTutorials.end(), message) == _previousTutorials.end()) {
        _previousTutorials.push_back(message);
        EnterWindow(message);
    } else if (message->Recurring) {
        EnterWindow(message);
    }
}

void UIInfoWindow::EnterWindow(TutorialMessage* message) {
    if (!message) throw engine::ArgumentError("UIInfoWindow.EnterWindow needs a tutorial message, not none");
    // Checked before the slide starts, so broken content never leaves the game paused.
    if (message->Lines.empty()) {
        throw engine::ArgumentError("tutorial message '" + message->Name() +
                                    "' has no Lines: give it at least one line to show");
    }
    // An opening slide replaces any slide in progress, so a message arriving while the window is
    // closing opens it again.
    StartToggle(true);
    const int count = static_cast<int>(message->Lines.size());
    // A random message stays on the drawn line, since its page buttons are hidden. With 4 lines
    // the draw is made from Range(0, 4), and the result must be a valid index because ShowPage
    // reads it with a bounds check.
    pageIndex = message->SelectOneAtRandom ? engine::Random::Decisions().Range(0, count) : 0;
    // ShowPage dereferences currentTutorial without a null check, so it is assigned together with
    // pageIndex before that call.
    currentTutorial = message;
    ShowPage();
    ActivePageButtonsBasedOnPage();
}

void UIInfoWindow::EnterWindow(TopicInformation* message) {
    if (!message) throw engine::ArgumentError("UIInfoWindow.EnterWindow needs topic information, not none");
    StartToggle(true);
    pageIndex = 0;
    const std::string headline = message->headline.empty() ? DEFAULT_INFORMATION_HEADLINE : message->headline;
    // A topic without a speech object still opens, with its headline, empty text and no clip.
    TextWithSpeech* speech = message->InformationTextWithSpeech();
    const std::string text = speech ? speech->GetText(Localization::TextLanguage) : "";
    // Text and voice have separate language settings, so a topic can be read in one language and
    // heard in another.
    engine::AudioClip* audio = speech ? speech->GetAudioClip(Localization::VoiceOverLanguage, GuideSex()) : nullptr;
    SetContent(headline, text, audio, nullptr);
    ShowButton(_nextButton, false);
    ShowButton(_prevButton, false);
}

void UIInfoWindow::ShowPage() {
    // The index is bounds-checked by at(), which throws for a page outside Lines. NextPage and
    // PrevPage test the limits before they move it.
    const TutorialMessage::TutorialLine& line = currentTutorial->Lines.at(static_cast<size_t>(pageIndex));
    const std::string headline = currentTutorial->headline.empty() ? DEFAULT_TUTORIAL_HEADLINE : currentTutorial->headline;
    if (!line.Line) {
        engine::Log::Warning("tutorial message '" + currentTutorial->Name() + "': line " + std::to_string(pageIndex) +
                             " has no Line text; the page shows no text and plays nothing");
    }
    const std::string text = line.Line ? line.Line->Text : "";
    engine::AudioClip* audio = line.Line ? line.Line->GetAudioClip(Localization::VoiceOverLanguage, GuideSex()) : nullptr;
    SetContent(headline, text, audio, line.image());
}

// Common end of both EnterWindow paths and of page turns. Each target component is optional and
// skipped when absent, and whatever an earlier page left in the others is overwritten, even with
// empty text or no clip.
void UIInfoWindow::SetContent(const std::string& headline, const std::string& text, engine::AudioClip* audio,
                              engine::Sprite* image) {
    // Other speech is stopped first so that it does not talk over the page's own clip, which plays
    // on the window's channel.
    if (AudioController::Instance) {
        AudioController::StopMainSpeech();
        AudioController::StopSpeakingSpeech();
    }
    if (engine::Text* header = _headerText.Get()) header->SetText(headline);
    if (engine::Text* content = _contentText.Get()) content->SetText(text);
    if (engine::Image* picture = _tutorialImage.Get()) {
        picture->SetSprite(image);
        // Pages without a picture hide the image object, so the previous page's picture does not
        // stay visible.
        picture->Owner().SetActive(image != nullptr);
    }
    if (engine::AudioSource* channel = _audioChannel.Get()) {
        channel->SetClip(audio);
        channel->Play();
    }
}

// The exit button appears only on the last page, so a tutorial is paged through before it can be
// closed with it. With 3 lines, page 0 shows next, page 1 shows previous and next, and page 2
// shows previous and exit. A single line or a random pick shows exit alone.
void UIInfoWindow::ActivePageButtonsBasedOnPage() {
    if (!currentTutorial) return;
    const int last = static_cast<int>(currentTutorial->Lines.size()) - 1;
    const bool random = currentTutorial->SelectOneAtRandom;
    ShowButton(_prevButton, pageIndex > 0 && !random);
    ShowButton(_nextButton, pageIndex < last && !random);
    ShowButton(_exitButton, pageIndex >= last || random);
}

void UIInfoWindow::NextPage() {
    if (!currentTutorial) return;
    // Lines.size() is converted to int before 1 is subtracted, so an empty list would give -1 and
    // return here instead of wrapping to a huge unsigned number.
    if (pageIndex >= static_cast<int>(currentTutorial->Lines.size()) - 1) return;
    ++pageIndex;
    ShowPage();
    ActivePageButtonsBasedOnPage();
}

void UIInfoWindow::PrevPage() {
    if (!currentTutorial || pageIndex <= 0) return;
    --pageIndex;
    ShowPage();
    ActivePageButtonsBasedOnPage();
}

void UIInfoWindow::ExitWindow() {
    if (!isOpened) throw engine::InvalidOperationError("Window already closed.");
    StartToggle(false);
    engine::Time::SetTimeScale(1);
    // The tutorial is marked while the pointer is still set; the next line drops it. For a topic
    // there is normally nothing to mark.
    if (currentTutorial) currentTutorial->HasBeenShown = true;
    currentTutorial = nullptr;
    pageIndex = 0;
    if (engine::AudioSource* channel = _audioChannel.Get()) channel->SetClip(nullptr);
}

void UIInfoWindow::StartToggle(bool open) {
    // The handle holds the latest slide only, so the old one must be stopped before it is
    // overwritten.
    StopRoutine(toggle_);
    toggle_ = StartRoutine(WindowToggleAnimation(open));
}

// Moves the panel between one panel height below its open place and the open place itself, and
// fades the tint alongside. Opening does its switching on before the motion and closing does its
// switching off after it, so the panel is visible throughout both slides.
engine::Routine UIInfoWindow::WindowToggleAnimation(bool open) {
    if (open) {
        if (engine::Image* tint = _backgroundTint.Get()) tint->SetEnabled(true);
        if (engine::RectTransform* panel = _windowHolder.Get()) panel->Owner().SetActive(true);
        isOpened = true;
        engine::Time::SetTimeScale(0);
    }
    // Unscaled time is needed because the time scale is 0 during opening; scaled time would stand
    // still and the loop would not end.
    const double start = engine::Time::UnscaledTime();
    // The height is read after the panel has been activated. For a height of 600 the closed place
    // is y = -600; without a panel it is 0 and only the tint animates.
    const float height = _windowHolder ? _windowHolder->Size().y : 0.0f;
    const engine::Vector3 closedPosition(0, -height, 0);
    const engine::Vector3 openPosition(0, 0, 0);
    // A duration of zero or less skips the loop, which also avoids the division by it, and the
    // final values are set at once.
    while (engine::Time::UnscaledTime() - start < _windowToggleAnimTime) {
        const float p = static_cast<float>((engine::Time::UnscaledTime() - start) / _windowToggleAnimTime);
        // Closing runs the same curve backwards: a quarter of the way through, p is 0.25 and q is
        // 0.75. The panel follows the curve, while the tint follows q directly.
        const float q = open ? p : 1 - p;
        SetPanelPosition(closedPosition + (openPosition - closedPosition) * _windowToggleCurve.Evaluate(q));
        if (engine::Image* tint = _backgroundTint.Get()) {
            tint->SetColor(_tintClosedColor + (_tintOpenedColor - _tintClosedColor) * q);
        }
        co_await engine::EndOfFrame();
    }
    // The last pass of the loop ends short of p = 1, so the exact end position and colour are set
    // here.
    SetPanelPosition(open ? openPosition : closedPosition);
    if (engine::Image* tint = _backgroundTint.Get()) tint->SetColor(open ? _tintOpenedColor : _tintClosedColor);
    if (!open) {
        engine::Time::SetTimeScale(1);
        if (engine::RectTransform* panel = _windowHolder.Get()) panel->Owner().SetActive(false);
        // The tint is disabled last along with the panel, since an enabled tint would go on
        // catching taps after the window has gone.
        if (engine::Image* tint = _backgroundTint.Get()) tint->SetEnabled(false);
        isOpened = false;
    }
}

// A rectangle lays out by its anchors, so the position local to the parent (where the panel's pivot
// sits relative to the parent's pivot) is turned into the anchored position that puts it there.
void UIInfoWindow::SetPanelPosition(const engine::Vector3& position) {
    engine::RectTransform* panel = _windowHolder.Get();
    if (!panel) return;
    engine::Vector2 reference{0, 0};
    const engine::SceneObject* parentObject = panel->Owner().Parent();
    // Without a parent that is a RectTransform there are no anchors to resolve, and the reference
    // stays at (0, 0).
    if (const auto* parent = parentObject ? dynamic_cast<const engine::RectTransform*>(&parentObject->GetTransform()) : nullptr) {
        const engine::UiRect rect = parent->Rect();
        const engine::Vector2 low{rect.x + panel->AnchorMin().x * rect.width, rect.y + panel->AnchorMin().y * rect.height};
        const engine::Vector2 high{rect.x + panel->AnchorMax().x * rect.width, rect.y + panel->AnchorMax().y * rect.height};
        // The reference is the pivot's point within the anchor rectangle. In a parent rect at
        // (-400, -300) sized 800 by 600, anchors both at (0.5, 0) give low = high = (0, -300), so
        // the local position (0, 0) becomes the anchored position (0, 300).
        reference = low + engine::Vector2::Scale(high - low, panel->Pivot());
    }
    panel->SetAnchoredPosition(engine::Vector2{position.x, position.y} - reference);
}

void UIInfoWindow::ShowButton(const engine::Ref<ButtonWithAudio>& button, bool shown) {
    if (ButtonWithAudio* target = button.Get()) target->Owner().SetActive(shown);
}

// Lists the authored fields after those of the base class. The slide handle and the statics are
// run-time state and stay out.
void UIInfoWindow::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("_messages", _messages);
    visitor.Field("_windowHolder", _windowHolder);
    visitor.Field("_backgroundTint", _backgroundTint);
    visitor.Field("_headerText", _headerText);
    visitor.Field("_exitButton", _exitButton);
    visitor.Field("_nextButton", _nextButton);
    visitor.Field("_prevButton", _prevButton);
    visitor.Field("_contentText", _contentText);
    visitor.Field("_audioChannel", _audioChannel);
    visitor.Field("_tutorialImage", _tutorialImage);
    visitor.Field("_windowToggleAnimTime", _windowToggleAnimTime);
    visitor.Field("_windowToggleCurve", _windowToggleCurve);
    visitor.Field("_tintOpenedColor", _tintOpenedColor);
    visitor.Field("_tintClosedColor", _tintClosedColor);
}
