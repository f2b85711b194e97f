/*
 * Shows the guide's messages. A game event picks the first matching tutorial, which starts a
 * routine when the holder is hidden and waits in MessageQueue when it is active, so the holder
 * doubles as the mark of a message on show. The routine speaks its lines in turn and hands over to
 * ShowNextOrClose, which starts the next message or hides the holder. CurrentEvent tells what was
 * shown last, display_ is the routine to stop, and endAfterLine_ asks it to end early. Awake has
 * to hide the holder and add the listener before Start raises the first event.
 */
#include "game/guide/GuidingCharacter.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "game/character/CharacterCreationUI.h"
#include "game/character/Sex.h"
#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/core/SavedGame.h"
#include "game/core/TutorialMessage.h"
#include "game/guide/UIInfoWindow.h"
#include "game/speech/AudioController.h"
#include "game/speech/Localization.h"
#include "game/speech/TextWithSpeech.h"

using Crossway::GameEvent;
using Crossway::GameManager;
using Crossway::TutorialMessage;

engine::Ref<GuidingCharacter> GuidingCharacter::Instance;

namespace {

// Another voice is still speaking, the info window (which speaks its own pages) is open, a
// minigame runs (its screen is the player's, and the guide waits until it is over) or the game is
// paused.
bool SomeoneSpeaks() {
    return UIInfoWindow::isOpened || GameManager::MiniGameRunning || AudioController::Paused() ||
           (AudioController::Instance && AudioController::SpeechPlaying());
}

// The rectangle's pivot in screen pixels.
engine::Vector2 PivotOnScreen(const engine::RectTransform& rect) { return rect.LocalToScreen({0, 0}); }

// Puts the rectangle's pivot at a screen point by moving its anchored position.
void PlacePivotAt(engine::RectTransform& rect, const engine::Vector2& screen) {
    const engine::SceneObject* parentObject = rect.Owner().Parent();
    const auto* parent = parentObject ? dynamic_cast<const engine::RectTransform*>(&parentObject->GetTransform()) : nullptr;
    engine::Vector2 target, current;
    // Both points are turned into the parent's local space, because the anchored position is
    // measured there and not in pixels. Without a parent rectangle, or when a point cannot be
    // converted, the screen point is set as the position directly.
    if (!parent || !parent->ScreenPointToLocal(screen, target) || !parent->ScreenPointToLocal(PivotOnScreen(rect), current)) {
        rect.SetPosition(engine::Vector3(screen.x, screen.y, 0));
        return;
    }
    rect.SetAnchoredPosition(rect.AnchoredPosition() + (target - current));
}

}  // namespace

void GuidingCharacter::Awake() {
    // A second guide removes its whole object and returns before it listens to events or sets
    // registered_, so the first one stays the Instance.
    if (Instance && Instance.Get() != this) {
        engine::Destroy(Owner());
        return;
    }
    Instance = this;
    registered_ = true;
    GameManager::OnGameEvent.AddListener(*this, [this](GameEvent gameEvent) { HandleGameEvent(gameEvent); });
    // HandleGameEvent takes an active holder as a message on show. Left active here, it would make
    // the first message wait in the queue with no routine to fetch it.
    if (engine::SceneObject* holder = Holder.Get()) holder->SetActive(false);
    if (ImageFade* fade = BackgroundTintImage.Get()) {
        if (engine::Image* tint = fade->GetComponent<engine::Image>()) tint->SetRaycastTarget(false);
    }
    SetClickable(false);

    const std::pair<const char*, bool> parts[] = {
        {"Holder", static_cast<bool>(Holder)},
        {"Text", static_cast<bool>(Text)},
        {"GuidingCharacterImage", static_cast<bool>(GuidingCharacterImage)},
        {"CharacterPositionHolder", static_cast<bool>(CharacterPositionHolder)}};
    for (const auto& [field, set] : parts) {
        if (!set) engine::Log::Warning("GuidingCharacter on '" + Path() + "': " + field + " is not set");
    }
}

void GuidingCharacter::Update() {
    if (shownLine_ && shownLanguage_ != Localization::TextLanguage) {
        shownLanguage_ = Localization::TextLanguage;
        ShowLine(shownLine_->GetText());
    }
    if (!CharacterPositionHolder) return;
    engine::SceneObject& character = CharacterPositionHolder->Owner();
    // The two are equal exactly when the state is wrong, shown during a minigame or hidden outside
    // one, so SetActive runs only on a change.
    if (character.ActiveSelf() == GameManager::MiniGameRunning) character.SetActive(!GameManager::MiniGameRunning);
}

// Raised once the other behaviours of the scene are awake, so its message finds them ready; not in
// a continued game, whose character was made before.
void GuidingCharacter::Start() {
    if (registered_ && !Crossway::SavedGame::HasPending()) GameManager::OnGameEvent.Invoke(GameEvent::CharacterCreated);
}

void GuidingCharacter::HandleGameEvent(GameEvent gameEvent) {
    // Once a dilemma opens the player has found the places: lines still to come about the map go,
    // and the map's message on show ends with the line it speaks.
    if (gameEvent == GameEvent::DilemmaOpen) {
        std::erase_if(MessageQueue, [](const TutorialMessage* message) { return AboutTheMap(message->EventTrigger); });
        if (Holder && Holder->ActiveSelf() && AboutTheMap(CurrentEvent)) endAfterLine_ = true;
    }
    // The first match in the list wins and null entries are skipped, so what is queued here is
    // never null. As one-time messages leave the list when shown, a second one for the same event
    // gets its turn at a later event.
    const auto found = std::find_if(TutorialMessages.begin(), TutorialMessages.end(), [gameEvent](const TutorialMessage* message) {
        return message && message->EventTrigger == gameEvent;
    });
    if (found != TutorialMessages.end()) {
        if (Holder && Holder->ActiveSelf()) {
            MessageQueue.push_back(*found);
        } else {
            display_ = StartRoutine(DisplayMessageRoutine(*found));
        }
        return;
    }
    if (gameEvent != GameEvent::CloseDilemma) return;

    // The first dilemma's line is about the dilemma that has just closed: it stops, as a help line does.
    if (CurrentEvent == GameEvent::FirstDilemmaOpen && Holder && Holder->ActiveSelf()) {
        // The routine is stopped first; with only the speech cut it would wait out its time and go
        // on with its next line.
        StopRoutine(display_);
        if (shownLine_) AudioController::StopSpeakingSpeech();
        ShowLine("");
        // Without this, Update would put the stopped line back into the bubble at the next change
        // of language.
        shownLine_ = nullptr;
        ShowNextOrClose();
    } else if (CurrentEvent == GameEvent::GuidingCharacterHelp) {
        ShowNextOrClose();
    }
    std::erase_if(MessageQueue, [](const TutorialMessage* message) {
        // Help on the closed dilemma's topic, or the first dilemma's line, is no use any more.
        return message->EventTrigger == GameEvent::GuidingCharacterHelp || message->EventTrigger == GameEvent::FirstDilemmaOpen;
    });
}

engine::Routine GuidingCharacter::DisplayMessageRoutine(TutorialMessage* tutorial) {
    // Taken off the list at the start and not at the end, so the same event raised while the
    // message is up does not queue it again.
    if (!tutorial->Recurring) std::erase(TutorialMessages, tutorial);
    CurrentEvent = tutorial->EventTrigger;

    const bool help = tutorial->EventTrigger == GameEvent::GuidingCharacterHelp;
    SetClickable(help);
    if (help) {
        if (engine::Animation* blinking = Animation.Get()) blinking->Play();
    } else {
        StopBlinking();
    }
    if (tutorial->LockOtherInteraction) SetTintLock(true);
    if (tutorial->EventTrigger == GameEvent::FirstMapDrag) Crossway::CanvasController::OpenLocations();
    // Before a guide is chosen the picture keeps the one authored on it.
    if (engine::Sprite* chosen = GameManager::GuidingCharacterChosen.Sprite) {
        if (engine::Image* picture = GuidingCharacterImage.Get()) picture->SetSprite(chosen);
    }

    // Taken before the holder is switched on below. It decides whether the guide jumps to its
    // anchor or glides there, and whether the sound and puff of its appearance are played.
    const bool shown = Holder && Holder->ActiveSelf();
    if (!tutorial->AnchorPositions.empty() && CharacterPositionHolder) {
        const int pick = engine::Random::Range(0, static_cast<int>(tutorial->AnchorPositions.size()));
        StartRoutine(MoveCharacterToAnchorPos(CharacterPositionHolder.Get(), tutorial->AnchorPositions[static_cast<size_t>(pick)], !shown));
    }
    if (!shown) {
        AudioController::PlaySound(UISound::GuidePopup, 1);
        PlayPuff();
        if (engine::SceneObject* holder = Holder.Get()) holder->SetActive(true);
    }

    if (!tutorial->Lines.empty()) {
        std::vector<TextWithSpeech*> lines;
        if (tutorial->SelectOneAtRandom) {
            const int count = static_cast<int>(tutorial->Lines.size());
            lines.push_back(tutorial->Lines[static_cast<size_t>(engine::Random::Decisions().Range(0, count))].Line);
        } else {
            for (const TutorialMessage::TutorialLine& line : tutorial->Lines) lines.push_back(line.Line);
        }
        endAfterLine_ = false;
        for (TextWithSpeech* line : lines) {
            if (endAfterLine_) break;
            // Empties the bubble before the wait, so the previous line does not stay up while
            // another voice speaks.
            ShowLine("");
            if (SomeoneSpeaks()) co_await engine::WaitWhile([] { return SomeoneSpeaks(); });
            // Asked again because a dilemma may have opened during the wait, and PlayLine would
            // then start a line that is out of date.
            if (endAfterLine_) break;
            // Real time that runs only while the game is not paused, as the held speech does.
            double left = PlayLine(line) + DisplayTime;
            // Counts down speech length plus DisplayTime without the pauses. With 4 seconds left
            // and a pause after 1.5, 2.5 remain; the pause itself is waited out uncounted, and the
            // next pass sets a new end from the time then.
            while (left > 0) {
                const double from = engine::Time::UnscaledTime();
                const double until = from + left;
                co_await engine::WaitUntil([&until] { return AudioController::Paused() || engine::Time::UnscaledTime() >= until; });
                left -= engine::Time::UnscaledTime() - from;
                if (AudioController::Paused()) co_await engine::WaitWhile([] { return AudioController::Paused(); });
            }
        }
    }

    // The guide is still up at this point, so the reminder joins the queue and the ShowNextOrClose
    // below can pick it up. Calling the handler directly keeps the event from the other listeners.
    if (tutorial->EventTrigger == GameEvent::SelectGuardian && TermsLeftUnticked()) HandleGameEvent(GameEvent::NotClickedTerms);
    if (tutorial->LockOtherInteraction) SetTintLock(false);
    // A help message stays up with nothing queued.
    if (!MessageQueue.empty() || !help) ShowNextOrClose();
}

// Does not stop a running routine itself: DisplayMessageRoutine calls it as its last step, and
// HandleGameEvent stops a first dilemma's message before calling it.
void GuidingCharacter::ShowNextOrClose() {
    if (MessageQueue.empty()) {
        Close();
        return;
    }
    TutorialMessage* next = MessageQueue.front();
    MessageQueue.pop_front();
    display_ = StartRoutine(DisplayMessageRoutine(next));
}

bool GuidingCharacter::AboutTheMap(GameEvent trigger) {
    return trigger == GameEvent::MapOpened || trigger == GameEvent::PreQuestionnaireDone || trigger == GameEvent::FirstMapDrag;
}

void GuidingCharacter::ShowLine(const std::string& line) {
    if (engine::Text* bubble = Text.Get()) bubble->SetText(line);
    if (engine::SceneObject* bubble = Bubble.Get(); bubble && bubble->ActiveSelf() == line.empty()) bubble->SetActive(!line.empty());
}

// Returns the seconds of speech, to which the caller adds DisplayTime: 3 seconds of sound and a
// DisplayTime of 2 hold the line for 5. A null line returns 0 and so takes DisplayTime alone.
float GuidingCharacter::PlayLine(TextWithSpeech* textWithSpeech) {
    if (!textWithSpeech) {
        engine::Log::Warning("GuidingCharacter on '" + Path() + "': a tutorial line has no Line text; it shows nothing");
        ShowLine("");
        shownLine_ = nullptr;
        return 0;
    }
    ShowLine(textWithSpeech->GetText());
    shownLine_ = textWithSpeech;
    shownLanguage_ = Localization::TextLanguage;
    AudioController::PlaySpeech(textWithSpeech, 1, Sex::Other);
    return textWithSpeech->GetAudioLength();
}

engine::Routine GuidingCharacter::MoveCharacterToAnchorPos(engine::RectTransform* rect, GuideAnchorPos endPos, bool instantly) {
    // An instant move has an end time of now, so the loop is skipped and its division by moveTime
    // never meets zero.
    const double moveTime = instantly ? 0.0 : MOVE_SECONDS;
    const double endTime = engine::Time::GameTime() + moveTime;
    const engine::Vector2 target = TargetOf(*rect, endPos);
    while (engine::Time::GameTime() < endTime) {
        const float fraction = static_cast<float>(1 - (endTime - engine::Time::GameTime()) / moveTime);
        // The start point is read anew in each frame and the fraction applies to the distance
        // left: halfway through the time, a step takes half of what remains.
        const engine::Vector2 from = PivotOnScreen(*rect);
        PlacePivotAt(*rect, from + (target - from) * fraction);
        co_await engine::NextFrame();
    }
    PlacePivotAt(*rect, target);
}

engine::Vector2 GuidingCharacter::TargetOf(engine::RectTransform& rect, GuideAnchorPos endPos) const {
    const engine::RectTransform* anchor = nullptr;
    switch (endPos) {
        case GuideAnchorPos::Left: anchor = LeftAnchorPos.Get(); break;
        case GuideAnchorPos::Middle: anchor = MiddleAnchorPos.Get(); break;
        case GuideAnchorPos::Right: anchor = RightAnchorPos.Get(); break;
    }
    // A missing anchor gives back the place the guide already has, so the move goes nowhere
    // instead of failing.
    if (!anchor) {
        engine::Log::Warning("GuidingCharacter on '" + Path() + "': no anchor rectangle set for " +
                             std::string(engine::EnumName(endPos)) + "; the guide stays where it is");
        return PivotOnScreen(rect);
    }
    return PivotOnScreen(*anchor);
}

void GuidingCharacter::Close() {
    if (engine::SceneObject* holder = Holder.Get()) holder->SetActive(false);
    PlayPuff();
    AudioController::PlaySound(UISound::GuidePopup, 1);
}

void GuidingCharacter::StopBlinking() {
    engine::Animation* blinking = Animation.Get();
    if (!blinking) return;
    blinking->Stop();
    // Stop alone may leave the picture at the moment it was stopped; sampling at 0 sets it back to
    // the clip's start.
    if (engine::AnimationClip* clip = blinking->Clip()) blinking->Sample(clip->Name(), 0);
}

void GuidingCharacter::SetTintLock(bool locked) {
    ImageFade* fade = BackgroundTintImage.Get();
    if (!fade) return;
    engine::Image* tint = fade->GetComponent<engine::Image>();
    if (tint) tint->SetRaycastTarget(locked);
    // Ends a fade still under way, so that two fades do not pull the tint in opposite directions.
    fade->StopAllRoutines();
    if (!locked) {
        fade->FadeOut();
    } else if (!tint || tint->Color() != fade->EndColor) {
        // A lock that follows a lock keeps the tint as it is.
        fade->FadeIn();
    }
}

void GuidingCharacter::SetClickable(bool clickable) {
    engine::Button* button = Button.Get();
    if (!button) return;
    button->SetInteractable(clickable);
    if (engine::Image* face = button->GetComponent<engine::Image>()) face->SetRaycastTarget(clickable);
}

void GuidingCharacter::PlayPuff() {
    engine::ParticleSystem* puff = PuffParticles.Get();
    if (!puff) return;
    auto* place = dynamic_cast<engine::RectTransform*>(&puff->Owner().GetTransform());
    if (place && CharacterPositionHolder) PlacePivotAt(*place, PivotOnScreen(*CharacterPositionHolder));
    puff->Play();
}

bool GuidingCharacter::TermsLeftUnticked() const {
    engine::World& world = Owner().GetWorld();
    for (engine::Scene* scene : world.Scenes()) {
        for (engine::SceneObject* root : scene->Roots()) {
            for (CharacterCreationUI* creation : root->GetComponentsInChildren<CharacterCreationUI>(true)) {
                // The first screen that has the checkbox decides and screens without one are
                // passed over; if none has it, the answer is false and no reminder follows.
                if (engine::Toggle* terms = creation->AcceptGdprCheckBox.Get()) return !terms->IsOn();
            }
        }
    }
    return false;
}

void GuidingCharacter::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("Button", Button);
    visitor.Field("Animation", Animation);
    visitor.Field("TutorialMessages", TutorialMessages);
    visitor.Field("GuidingCharacterImage", GuidingCharacterImage);
    visitor.Field("BackgroundTintImage", BackgroundTintImage);
    visitor.Field("Text", Text);
    visitor.Field("Bubble", Bubble);
    visitor.Field("Holder", Holder);
    visitor.Field("PuffParticles", PuffParticles);
    visitor.Field("DisplayTime", DisplayTime);
    visitor.Field("CharacterPositionHolder", CharacterPositionHolder);
    visitor.Field("LeftAnchorPos", LeftAnchorPos);
    visitor.Field("RightAnchorPos", RightAnchorPos);
    visitor.Field("MiddleAnchorPos", MiddleAnchorPos);
}
