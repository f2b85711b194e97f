/*
 * Plays narrated events one after another with coroutines that share queuedEvents.
 * StartUterusEvent moves a record from UterusEvents to the end of that queue and gives it a
 * PlayEvent routine, which waits until its record is at the front and removes the front when it is
 * done, so that the next one may go on. PlayEvent itself starts the follow-up, or ends the
 * minigame when no authored event is left to start.
 */
#include "game/minigames/uterus/EventPopupManager.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/core/ApplicationController.h"
#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/minigames/uterus/PlayerController.h"
#include "game/minigames/uterus/SemenManager.h"
#include "game/speech/AudioController.h"
#include "game/speech/TextWithSpeech.h"
#include "game/speech/Util.h"

namespace Crossway::UterusMinigame {

engine::Ref<EventPopupManager> EventPopupManager::Instance;

void EventPopupManager::UterusEvent::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("Type", Type);
    visitor.Field("Description", Description);
    visitor.Field("DisplayTime", DisplayTime);
    visitor.Field("StartDelay", StartDelay);
    visitor.Field("TriggersPlayerAnimation", TriggersPlayerAnimation);
    visitor.Field("TriggersEventAfterAutomatically", TriggersEventAfterAutomatically);
    visitor.Field("TriggersOnFinish", TriggersOnFinish);
    visitor.Field("ChangeZoom", ChangeZoom);
}

void EventPopupManager::Awake() {
    // Set up before the first physics step, whose trigger areas may already start events.
    if (EventPopupManager* existing = Instance.Get(); existing && existing != this) {
        duplicate_ = true;
        engine::Destroy(Owner());
        return;
    }
    Instance.Reset(this);
    queuedEvents.clear();
}

void EventPopupManager::Start() {
    if (!duplicate_) StartRoutine(RaiseNotMovingEgg());
}

void EventPopupManager::OnDestroy() {
    // A duplicate is destroyed as well, and must not clear the reference to the instance that
    // stays.
    if (Instance.Get() == this) Instance.Reset();
}

engine::Routine EventPopupManager::RaiseNotMovingEgg() {
    co_await engine::WaitForSeconds(NOT_MOVING_EGG_DELAY);
    GameManager::OnGameEvent.Invoke(GameEvent::NotMovingEgg);
}

void EventPopupManager::StartUterusEvent(UterusEventTrigger::UterusEvent eventType) {
    EventPopupManager* manager = Instance.Get();
    if (!manager) return;
    auto found = std::find_if(manager->UterusEvents.begin(), manager->UterusEvents.end(),
                              [eventType](const UterusEvent& e) { return e.Type == eventType; });
    if (found == manager->UterusEvents.end()) return;
    // Copied before the erase, which invalidates the iterator; the routine and the queue each need
    // the record afterwards.
    const UterusEvent started = *found;
    manager->UterusEvents.erase(found);
    // The routine's first step runs here, before the event joins the queue: an event started while
    // nothing plays finds the queue empty and goes on at once.
    manager->StartRoutine(manager->PlayEvent(started));
    manager->queuedEvents.push_back(started);
}

engine::Routine EventPopupManager::PlayEvent(UterusEvent uterusEvent) {
    if (!queuedEvents.empty()) {
        // The parameter lives in the coroutine's frame, so this pointer stays valid while the
        // routine is suspended.
        const UterusEvent* self = &uterusEvent;
        co_await engine::WaitUntil([this, self] { return !queuedEvents.empty() && queuedEvents.front() == *self; });
    }
    // The type is written in full because inside this class the plain name means the member
    // PlayerController.
    Crossway::UterusMinigame::PlayerController* player = PlayerController.Get();
    if (!uterusEvent.TriggersPlayerAnimation.empty()) {
        engine::Animation* animation = player ? player->Animation.Get() : nullptr;
        // A missing egg, animation player or clip only costs the clip: the event still shows,
        // speaks and lets the queue go on.
        if (!animation || !animation->PlayQueued(uterusEvent.TriggersPlayerAnimation)) {
            engine::Log::Warning("EventPopupManager on '" + Path() + "': the egg has no animation clip \"" +
                                 uterusEvent.TriggersPlayerAnimation + "\" for the event " +
                                 engine::EnumName(uterusEvent.Type));
        }
    }
    if (uterusEvent.Type == UterusEventTrigger::UterusEvent::SemenEnters) {
        // At the full rate throughout, 8 per second for 4 seconds would make 32.
        SemenManager::SpawnEnemies(SEMEN_RATE, SEMEN_DURATION);
    }
    // Stays empty without a Description: the label is then blanked and the wait below lasts
    // DisplayTime alone.
    std::string shown;
    float speechSeconds = 0;
    if (uterusEvent.Description) {
        AudioController::PlaySpeech(uterusEvent.Description, 1, Sex::Other);
        speechSeconds = uterusEvent.Description->GetAudioLength();
        shown = Util::ParseText(uterusEvent.Description->GetText());
    } else {
        engine::Log::Warning("EventPopupManager on '" + Path() + "': the event " + engine::EnumName(uterusEvent.Type) +
                             " has no Description; it shows and says nothing");
    }
    if (engine::Text* text = DescriptionText.Get()) text->SetText(shown);
    if (uterusEvent.Type == UterusEventTrigger::UterusEvent::Menstruation && player) {
        // From here on PlayerController::Update stops reading swipes and lets the egg glide to its
        // lock position.
        player->lockedControl = true;
        engine::Log::Info("lockset");
    }
    // Speech of 3.5 s with a DisplayTime of 2 holds the queue for 5.5 s.
    co_await engine::WaitForSeconds(static_cast<double>(speechSeconds) + uterusEvent.DisplayTime);
    // Clears the label only if it still shows this event's text, so a text set by other code
    // during the wait is kept.
    if (engine::Text* text = DescriptionText.Get(); text && text->GetText() == shown) text->SetText("");
    // Fetched again because the egg may have gone during the wait.
    player = PlayerController.Get();
    if (uterusEvent.ChangeZoom != 0 && player) player->ZoomChange(uterusEvent.ChangeZoom);
    // The follow-up joins the end of the queue while this event is still at its front: if A chains
    // to C with B already waiting, the queue becomes A, B, C and B plays before C.
    if (uterusEvent.TriggersEventAfterAutomatically) {
        StartUterusEvent(uterusEvent.TriggersOnFinish);
    } else if (UterusEvents.empty()) {
        EndMinigame();
    }
    // Removes this event's own record, which frees the next waiting routine.
    if (!queuedEvents.empty()) queuedEvents.erase(queuedEvents.begin());
}

// The two steps are caught separately, so an engine error while loading the main scene is logged
// and the map is still asked to open.
void EventPopupManager::EndMinigame() {
    GameManager::MiniGameRunning = false;
    try {
        ApplicationController::LoadMainScene();
    } catch (const engine::Error& error) {
        engine::Log::Error(error.what());
    }
    try {
        CanvasController::OpenMapAfterMini();
    } catch (const engine::Error& error) {
        engine::Log::Error(error.what());
    }
    if (engine::Camera* camera = engine::Camera::Main()) camera->SetOrthographicSize(ZOOM_AFTER_GAME);
}

void EventPopupManager::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("DescriptionText", DescriptionText);
    visitor.Field("UterusEvents", UterusEvents);
    visitor.Field("PlayerController", PlayerController);
}

}  // namespace Crossway::UterusMinigame
