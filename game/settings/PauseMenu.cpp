/*
 * Freezes and releases the game around a small set of panels: button, menu, settings and quit
 * question. Pause records what it changes (the time scale and the videos it stopped) and Resume or
 * OnDestroy puts exactly that back, with paused_ guarding against doing either twice. The panels
 * are switched by plain activation, and Back reads their active state to decide which level to
 * leave. Update keeps the scale at 0 during a pause, handles Escape and then places the button.
 * The static queries let other code ask the latest menu whether input belongs to it.
 */
#include "game/settings/PauseMenu.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoPlayer.h"
#include "game/core/CanvasController.h"
#include "game/screens/GameScreen.h"
#include "game/settings/Settings.h"
#include "game/speech/AudioController.h"

namespace Crossway::UI {

engine::Ref<PauseMenu> PauseMenu::Instance;

void PauseMenu::Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* target = object.Get()) target->SetActive(shown);
}

void PauseMenu::Placement::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("When", When);
    visitor.Field("Anchor", Anchor);
    visitor.Field("AnchoredPosition", AnchoredPosition);
}

void PauseMenu::PlaceButton() {
    engine::SceneObject* button = _pauseButton.Get();
    auto* rect = button ? dynamic_cast<engine::RectTransform*>(&button->GetTransform()) : nullptr;
    if (!rect) return;
    // The authored corner and position are read once, before a placement can move the button; read
    // later, a moved position would become the one it returns to.
    if (!authoredKept_) {
        authoredAnchor_ = rect->Pivot();
        authoredPosition_ = rect->AnchoredPosition();
        authoredKept_ = true;
    }
    engine::Vector2 anchor = authoredAnchor_;
    engine::Vector2 position = authoredPosition_;
    // The order of the list is the priority: when the objects of two placements are active
    // together, the earlier entry wins.
    for (const Placement& placement : _placements) {
        if (placement.When && placement.When->ActiveInHierarchy()) {
            anchor = placement.Anchor;
            position = placement.AnchoredPosition;
            break;
        }
    }
    // This runs every frame, so the transform is written only when something differs. Anchors and
    // pivot share one point: with anchor (1, 1) and position (-20, -10), the button's top right
    // corner sits 20 left of and 10 below its parent's top right corner.
    if (rect->Pivot() != anchor || rect->AnchorMin() != anchor || rect->AnchorMax() != anchor) {
        rect->SetAnchorMin(anchor);
        rect->SetAnchorMax(anchor);
        rect->SetPivot(anchor);
    }
    if (rect->AnchoredPosition() != position) rect->SetAnchoredPosition(position);
}

void PauseMenu::HoldSpeech(bool held) {
    AudioController::SetPaused(held);
    for (const engine::Ref<engine::AudioSource>& source : _heldAudio) {
        if (engine::AudioSource* voice = source.Get()) held ? voice->Pause() : voice->UnPause();
    }
}

void PauseMenu::HoldVideos(bool held) {
    // Only the videos recorded by the hold are released. The references may have emptied since, as
    // a player can be destroyed during the pause, so each one is checked.
    if (!held) {
        for (const engine::Ref<engine::VideoPlayer>& video : heldVideos_) {
            if (engine::VideoPlayer* player = video.Get()) player->UnPause();
        }
        heldVideos_.clear();
        return;
    }
    for (engine::Scene* scene : Owner().GetWorld().Scenes()) {
        for (engine::SceneObject* root : scene->Roots()) {
            for (engine::VideoPlayer* player : root->GetComponentsInChildren<engine::VideoPlayer>(true)) {
                // A video that was already paused is left off the list; otherwise Resume would set
                // running a video that something else had stopped.
                if (!player->IsPlaying() || player->IsPaused()) continue;
                player->Pause();
                heldVideos_.emplace_back(player);
            }
        }
    }
}

void PauseMenu::Awake() {
    Instance.Reset(this);
    Show(_menu, false);
    Show(_settingsPanel, false);
    Show(_quitQuestion, false);
    Show(_pauseButton, true);
    PlaceButton();
    if (engine::Platform::HasCurrent()) Settings::FromPlatform().Apply();
}

void PauseMenu::OnDestroy() {
    // A scene that ends while paused must not leave the next one frozen or its speech held.
    if (paused_) {
        engine::Time::SetTimeScale(restoreScale_);
        HoldSpeech(false);
        HoldVideos(false);
        paused_ = false;
    }
}

void PauseMenu::Pause() {
    // A second call must not get past here: it would record the scale of 0 set by the first one,
    // and Resume would then leave the game frozen.
    if (paused_) return;
    paused_ = true;
    restoreScale_ = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0);
    HoldSpeech(true);
    HoldVideos(true);
    Show(_pauseButton, false);
    Show(_menu, true);
}

void PauseMenu::Resume() {
    if (!paused_) return;
    paused_ = false;
    Show(_quitQuestion, false);
    Show(_settingsPanel, false);
    Show(_menu, false);
    Show(_pauseButton, true);
    engine::Time::SetTimeScale(restoreScale_);
    HoldSpeech(false);
    HoldVideos(false);
}

void PauseMenu::OpenSettings() {
    // Settings can be opened straight from the game. Pause then shows the menu as well, which is
    // why the menu is hidden after this call and not before.
    if (!paused_) Pause();
    Show(_menu, false);
    Show(_settingsPanel, true);
}

void PauseMenu::CloseSettings() {
    Show(_settingsPanel, false);
    // The menu comes back only during a pause, so closing the panel in a running game does not
    // bring up a menu over it.
    Show(_menu, paused_);
}

void PauseMenu::Quit() {
    if (!_confirmQuit) {
        ConfirmQuit();
        return;
    }
    if (!paused_) Pause();
    Show(_menu, false);
    Show(_quitQuestion, true);
}

void PauseMenu::ConfirmQuit() {
    engine::Log::Info("The player quit the game from the pause menu");
    engine::Platform::Current().Quit();
}

void PauseMenu::CancelQuit() {
    Show(_quitQuestion, false);
    Show(_menu, paused_);
}

bool PauseMenu::SettingsShown() const { return _settingsPanel && _settingsPanel->ActiveSelf(); }

bool PauseMenu::QuitQuestionShown() const { return _quitQuestion && _quitQuestion->ActiveSelf(); }

void PauseMenu::Back() {
    // The levels are tested from the innermost outwards. The question and the panel are both open
    // only while paused_ is normally set, so testing paused_ first would resume the game instead
    // of going back one level.
    if (QuitQuestionShown()) {
        CancelQuit();
    } else if (SettingsShown()) {
        CloseSettings();
    } else if (paused_) {
        Resume();
    } else if (CanvasController* screens = CanvasController::Instance.Get();
               screens && screens->ChildWindow && screens->ChildWindow->IsOpen()) {
        // The back key closes an open child screen first, as it does without a pause menu.
        CanvasController::Back();
    } else {
        Pause();
    }
}

void PauseMenu::Update() {
    // Something on real time (a window's timed scale change) may set the scale while paused: that
    // becomes the scale to put back, and the game stays still.
    if (paused_ && engine::Time::TimeScale() != 0) {
        // For example, a pause begun at scale 0 stores 0; if a closing window then sets 1, that 1
        // is stored and Resume lets the game run.
        restoreScale_ = engine::Time::TimeScale();
        engine::Time::SetTimeScale(0);
    }
    // Only the registered menu reads the key, so with two menus alive one press is not handled
    // twice.
    if (Instance.Get() == this && engine::Input::GetKeyDown(engine::Key::Escape)) Back();
    PlaceButton();
}

bool PauseMenu::TakesBackKey() {
    PauseMenu* menu = Instance.Get();
    return menu && menu->IsActiveAndEnabled();
}

bool PauseMenu::GamePaused() {
    PauseMenu* menu = Instance.Get();
    return menu && menu->paused_;
}

bool PauseMenu::TakesTouch(engine::Vector2 screen) {
    if (GamePaused()) return true;
    PauseMenu* menu = Instance.Get();
    engine::SceneObject* button = menu ? menu->_pauseButton.Get() : nullptr;
    engine::EventSystem* events = engine::EventSystem::CurrentOrNull();
    if (!button || !button->ActiveInHierarchy() || !events) return false;
    // The topmost hit may be a child of the button, such as its label, so the parents are searched
    // too. If something else covers the button at that point, the touch is not the menu's.
    for (engine::SceneObject* hit = events->RaycastTop(screen); hit; hit = hit->Parent()) {
        if (hit == button) return true;
    }
    return false;
}

void PauseMenu::ResetStatics() { Instance = nullptr; }

void PauseMenu::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("_pauseButton", _pauseButton);
    visitor.Field("_menu", _menu);
    visitor.Field("_settingsPanel", _settingsPanel);
    visitor.Field("_quitQuestion", _quitQuestion);
    visitor.Field("_confirmQuit", _confirmQuit);
    visitor.Field("_placements", _placements);
    visitor.Field("_heldAudio", _heldAudio);
}

}  // namespace Crossway::UI
