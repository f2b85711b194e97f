/*
 * Routes requests for screens through the single running manager, which tracks one main screen and
 * one child. The static entry points look up that manager and then the authored screen they need,
 * so a missing one raises an error that says what to set. Start has to run before any of them,
 * because it fills Instance. Steps that may fail while opening can go through OpenOrShowMap, which
 * falls back to the map. Work that waits over several frames runs as a routine on the manager
 * itself.
 */
#include "game/core/CanvasController.h"

#include <vector>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/input/Input.h"
#include "game/core/GameManager.h"
#include "game/core/Quiz.h"
#include "game/screens/CommunityCenterScreen.h"
#include "game/screens/DilemmaUI.h"
#include "game/screens/EndScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/MapUI.h"
#include "game/screens/QuizUI.h"
#include "game/settings/PauseMenu.h"

namespace Crossway {

engine::Ref<CanvasController> CanvasController::Instance;
// Belongs to the process, not to the instance: a manager that starts later finds it as the last
// one left it.
bool CanvasController::firstTimeStart = true;

namespace {

const char* GAME_SCREEN_COMMUNITY = "community";

CanvasController& Manager() {
    CanvasController* manager = CanvasController::Instance.Get();
    if (!manager) {
        throw engine::MissingReferenceError(
            "no screen manager is running: the scene needs a CanvasController (on a root object) before screens open");
    }
    return *manager;
}

// An authored screen of the manager, or an error naming the field to set.
template <class T>
T& Screen(const engine::Ref<T>& screen, const char* field) {
    T* found = screen.Get();
    if (!found) {
        throw engine::MissingReferenceError("the CanvasController on '" + Manager().Path() + "' has no " + field +
                                            ": set " + field + " to the screen's object");
    }
    return *found;
}

}  // namespace

// Both references change before the previous screen closes, so whatever that Close triggers
// already sees the new main screen. With A open and C as its child, opening B closes C, records B,
// then closes A. A child with RemainAsChildOnChange stays open but is no longer tracked, so Back
// can't reach it afterwards.
void CanvasController::SetOpenWindow(UI::GameScreen* gameScreen) {
    CanvasController& manager = Manager();
    UI::GameScreen* previous = manager.WindowOpened.Get();
    if (UI::GameScreen* child = manager.ChildWindow.Get(); child && !child->RemainAsChildOnChange) child->Close();
    manager.WindowOpened.Reset(gameScreen);
    manager.ChildWindow.Reset();
    // Also when previous is gameScreen: its Open shows it again right after.
    if (previous) previous->Close();
}

// The main screen stays as it is. The tracked child is closed even when it is childScreen itself,
// so the caller has to show childScreen after this call, not before.
void CanvasController::OpenWindowAsChild(UI::GameScreen* childScreen) {
    CanvasController& manager = Manager();
    if (UI::GameScreen* child = manager.ChildWindow.Get()) child->Close();
    manager.ChildWindow.Reset(childScreen);
}

void CanvasController::Back() {
    // The child stays tracked: a second press closes it (and raises OnClose) again.
    if (UI::GameScreen* child = Manager().ChildWindow.Get()) child->Close();
}

void CanvasController::OpenGameScreen(const std::string& name) {
    if (name == GAME_SCREEN_COMMUNITY) {
        Screen(Manager().CommunityCenterUI, "CommunityCenterUI").Open();
        return;
    }
    throw engine::NotImplementedError("No implementation for \"<i>" + name + "</i>\" Game Screen");
}

std::vector<std::string> CanvasController::GameScreenNames() { return {GAME_SCREEN_COMMUNITY}; }

const char* CanvasController::GameScreenField(const std::string& name) {
    return name == GAME_SCREEN_COMMUNITY ? "CommunityCenterUI" : nullptr;
}

// False both for an unknown name and for a known one whose field is unset.
bool CanvasController::HasGameScreen(const std::string& name) const {
    return name == GAME_SCREEN_COMMUNITY && CommunityCenterUI;
}

void CanvasController::OpenDilemma(Dilemma* d) { Screen(Manager().DilemmaUI, "DilemmaUI").OpenDilemma(d); }

void CanvasController::OpenQuiz(Quiz* quiz, GameValueType gameValueType) {
    // Looked up outside the try block: a missing manager or QuizUI throws to the caller, and only
    // a failure while asking the quiz is handled here.
    UI::QuizUI& screen = Screen(Manager().QuizUI, "QuizUI");
    try {
        screen.OpenQuiz(quiz, gameValueType);
    } catch (const std::exception& error) {
        // The quiz opens over another screen: shutting it leaves the player there.
        engine::Log::Error("the quiz " + (quiz ? "'" + quiz->Name() + "' " : std::string()) + "cannot be asked (" +
                           engine::DescribeException(error) + "); the quiz screen closes");
        // Closing a broken screen can throw as well; the inner try keeps that second failure from
        // reaching the caller.
        try {
            if (screen.IsOpen()) screen.Close();
        } catch (const std::exception& closing) {
            engine::Log::Error("the quiz screen cannot close either: " + engine::DescribeException(closing));
        }
    }
}

void CanvasController::OpenMap(LearningFlow* learningFlow) {
    Screen(Manager().MapUI, "MapUI").OpenMap(learningFlow, false);
}

void CanvasController::OpenMap(bool noActiveLocation) {
    if (firstTimeStart) {
        // Cleared before the event is raised, so a listener that opens the map through this
        // overload doesn't raise it a second time. The flag is also used up when the MapUI lookup
        // below throws.
        firstTimeStart = false;
        GameManager::OnGameEvent.Invoke(GameEvent::ClosedPreQuestionnaire);
    }
    Screen(Manager().MapUI, "MapUI").OpenMap(nullptr, noActiveLocation);
}

void CanvasController::OpenLocations() { Screen(Manager().MapUI, "MapUI").OpenLocations(); }

void CanvasController::OpenMapAfterMini() {
    CanvasController& manager = Manager();
    // The closed screen stays recorded as the main screen.
    if (UI::GameScreen* open = manager.WindowOpened.Get()) open->Close();
    // Runs on the manager, so the wait doesn't depend on the screen that was just closed.
    manager.StartRoutine(manager.OpenMapWhenNoMinigame());
}

engine::Routine CanvasController::OpenMapWhenNoMinigame() {
    co_await engine::WaitWhile([] { return GameManager::MiniGameRunning; });
    // The cast picks the LearningFlow overload, which leaves firstTimeStart alone and raises no
    // ClosedPreQuestionnaire.
    OpenMap(static_cast<LearningFlow*>(nullptr));
}

void CanvasController::ShowGameOver(GameValueType valueType, bool v) {
    Screen(Manager().EndScreen, "EndScreen").ShowGameOver(valueType, v);
}

void CanvasController::DilemmaChoice(Crossway::DilemmaChoice* dilemmaChoice) {
    CanvasController& manager = Manager();
    // Owned by this object, not the dilemma screen, so it goes on when that screen closes.
    manager.StartRoutine(Screen(manager.DilemmaUI, "DilemmaUI").Choice(dilemmaChoice));
}

// Whatever open did before it threw is not undone; the map opens on top of that state.
bool CanvasController::OpenOrShowMap(const std::string& what, const std::function<void()>& open) {
    try {
        open();
        return true;
    } catch (...) {
        ShowMapAfterFailure(what, std::current_exception());
        return false;
    }
}

void CanvasController::ShowMapAfterFailure(const std::string& what, std::exception_ptr failure) {
    std::string why = "an unknown error";
    // Rethrowing is the way to read the text of a stored exception. A null failure, or one not
    // derived from std::exception, keeps the "unknown error" wording.
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        why = engine::DescribeException(error);
    } catch (...) {
    }
    engine::Log::Error(what + " failed (" + why + "); the game goes on to the map");
    try {
        OpenMap(static_cast<LearningFlow*>(nullptr));
    } catch (const std::exception& error) {
        engine::Log::Error("the map cannot open either: " + engine::DescribeException(error));
    }
}

void CanvasController::Start() {
    // A duplicate leaves before the closing pass below, so screens that the running manager has
    // open are not shut.
    if (Instance && Instance.Get() != this) {
        engine::Log::Info("Destroying " + Owner().Name());
        engine::Destroy(Owner());
        return;
    }
    // Set before the screens close: a listener that calls a static entry point during Close would
    // otherwise get the error for a missing manager.
    Instance.Reset(this);
    Owner().GetWorld().KeepAcrossSceneLoads(Owner());

    engine::World& world = Owner().GetWorld();
    std::vector<UI::GameScreen*> screens;
    // Objects kept across loads live in the persistent scene, so the active scene alone would miss
    // screens under this object.
    for (engine::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()}) {
        for (engine::SceneObject* root : scene->Roots()) {
            for (UI::GameScreen* screen : root->GetComponentsInChildren<UI::GameScreen>(true)) screens.push_back(screen);
        }
    }
    // Collected first: a screen's OnClose listener may change the tree.
    std::vector<engine::Ref<UI::GameScreen>> toClose(screens.begin(), screens.end());
    for (const engine::Ref<UI::GameScreen>& screen : toClose) {
        // The reference is empty if closing an earlier screen destroyed this one.
        if (!screen) continue;
        // One broken screen (no Holder) must not keep the others open.
        try {
            screen->Close();
        } catch (const engine::MissingReferenceError& error) {
            engine::Log::Error(error.what());
        }
    }

    // Read after the closing pass, since a listener may have chosen another main screen by then.
    // The IsOpen check avoids opening one twice.
    if (UI::GameScreen* first = WindowOpened.Get(); first && !first->IsOpen()) first->Open();
}

void CanvasController::Update() {
    // A pause menu, where the scene has one, handles the back key (and closes a child screen first).
    if (engine::Input::GetKeyDown(engine::Key::Escape) && !UI::PauseMenu::TakesBackKey()) Back();
}

// ChildWindow is not visited: it is filled only at run time, by OpenWindowAsChild.
void CanvasController::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("DilemmaUI", DilemmaUI);
    visitor.Field("MapUI", MapUI);
    visitor.Field("EndScreen", EndScreen);
    visitor.Field("CommunityCenterUI", CommunityCenterUI);
    visitor.Field("WindowOpened", WindowOpened);
    visitor.Field("QuizUI", QuizUI);
}

}  // namespace Crossway
