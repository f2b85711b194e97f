/*
 * Puts process-wide state back by plain assignment, class by class. Single-instance references are
 * emptied, listeners are dropped from the static event channels, and flags, languages and limits
 * get fixed starting values. Some classes do their own part through a ResetStatics call.
 */
#include "game/core/GameStatics.h"

#include "game/anim/AnimationSystem.h"
#include "game/character/MainCharacterController.h"
#include "game/core/ApplicationController.h"
#include "game/core/CanvasController.h"
#include "game/core/EventSystemPersist.h"
#include "game/core/GameManager.h"
#include "game/core/MainCamera.h"
#include "game/core/SavedGame.h"
#include "game/guide/UIHelpWindow.h"
#include "game/guide/UIInfoWindow.h"
#include "game/research/DatabaseMailing.h"
#include "game/research/UIQuestionnaireRandomized.h"
#include "game/screens/DilemmaSelectionDrag.h"
#include "game/screens/DilemmaUI.h"
#include "game/screens/MapUI.h"
#include "game/screens/VideoManager.h"
#include "game/settings/PauseMenu.h"
#include "game/speech/AudioController.h"
#include "game/speech/Localization.h"

namespace Crossway {

// A static added to one of these classes needs a line here or in that class's ResetStatics, or its
// value carries over from one test case into the next.
void GameStatics::Reset() {
    GameManager::Instance = nullptr;
    GameManager::GameStarted = false;
    GameManager::MiniGameRunning = false;
    // Listeners left by an earlier case would otherwise still be called when the next one raises
    // an event.
    GameManager::OnGameEvent.RemoveAllListeners();
    // The empty record takes the struct's defaults: Mom, no sprite, Sex::Male and an empty name.
    GameManager::GuidingCharacterChosen = {};
    // 100 and 0 are also the bounds at which GameValue::SetCurrentValue stops accepting changes.
    GameManager::WinValue = 100;
    GameManager::LossValue = 0;
    CanvasController::Instance = nullptr;
    // Starts out true, unlike the other flags reset here.
    CanvasController::firstTimeStart = true;
    ApplicationController::instance = nullptr;
    ApplicationController::mainSceneName.clear();
    EventSystemPersist::Instance = nullptr;
    MainCamera::Instance = nullptr;
    AnimationSystem::Instance = nullptr;
    AudioController::Instance = nullptr;
    Localization::Instance = nullptr;
    Localization::VoiceOverLanguage = Localization::Language::Krio;
    Localization::TextLanguage = Localization::Language::Krio;
    UI::MapUI::isWalking = false;
    UI::DilemmaUI::Instance = nullptr;
    UI::DilemmaUI::OnDilemmaOpened.RemoveAllListeners();
    UI::DilemmaSelectionDrag::Instance = nullptr;
    UI::DilemmaSelectionDrag::OnOptionSelect.RemoveAllListeners();
    VideoManager::Instance = nullptr;
    MainCharacterController::ResetStatics();
    UIInfoWindow::ResetStatics();
    UIHelpWindow::ResetStatics();
    UIQuestionnaireRandomized::Instance = nullptr;
    DatabaseMailing::ResetStatics();
    SavedGame::ResetStatics();
    // The player's settings as a fresh process has them, and no pause menu.
    AudioController::ResetPlayerMix();
    Localization::VoiceOverLanguageChosen = false;
    UI::PauseMenu::ResetStatics();
}

}  // namespace Crossway
