#pragma once
// Decides which screen is open: one main screen and at most one tracked child screen on top of
// it; handles the back key (Escape), unless a scene's pause menu takes it over, and offers the
// static entry points through which the game opens the map, a dilemma, a quiz, a named screen or
// the game-over screen. One instance, kept
// across scene loads until a new game; at its start it closes every screen it finds and opens
// WindowOpened. The static entry points throw MissingReferenceError while no manager runs or
// when the screen they need is not set on it.
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/GameValueType.h"

class Quiz;
class CommunityCenterScreen;


namespace Crossway {

class Dilemma;
class DilemmaChoice;
class LearningFlow;
namespace UI {
class GameScreen;
class DilemmaUI;
class MapUI;
class EndScreen;
class QuizUI;
}  // namespace UI

class CanvasController : public engine::Behaviour {
public:
    static engine::Ref<CanvasController> Instance;
    engine::Ref<UI::DilemmaUI> DilemmaUI;
    engine::Ref<UI::MapUI> MapUI;
    engine::Ref<UI::EndScreen> EndScreen;
    engine::Ref<::CommunityCenterScreen> CommunityCenterUI;
    // The open main screen; its authored value is the screen opened at start.
    engine::Ref<UI::GameScreen> WindowOpened;
    engine::Ref<UI::GameScreen> ChildWindow;
    engine::Ref<UI::QuizUI> QuizUI;
    static bool firstTimeStart;

    static void SetOpenWindow(UI::GameScreen* gameScreen);
    static void OpenWindowAsChild(UI::GameScreen* childScreen);
    // Closes the tracked child screen, which stays tracked; nothing without one.
    static void Back();
    // Only "community" is known; anything else throws NotImplementedError.
    static void OpenGameScreen(const std::string& name);
    // The names OpenGameScreen knows.
    static std::vector<std::string> GameScreenNames();
    // The field of the manager that holds the screen OpenGameScreen(name) opens
    // ("CommunityCenterUI"), or nullptr for a name it does not know.
    static const char* GameScreenField(const std::string& name);
    // Whether that field is set on this manager.
    bool HasGameScreen(const std::string& name) const;
    static void OpenDilemma(Dilemma* d);
    // A quiz that cannot be asked (a broken quiz screen) is logged and its screen shut, leaving the
    // player on the screen beneath.
    static void OpenQuiz(Quiz* quiz, GameValueType gameValueType);
    static void OpenMap(LearningFlow* learningFlow);
    // The first call of the process raises ClosedPreQuestionnaire.
    static void OpenMap(bool noActiveLocation);
    static void OpenLocations();
    // Closes the main screen now and opens the map once no minigame runs.
    static void OpenMapAfterMini();
    static void ShowGameOver(GameValueType valueType, bool v);
    // The dilemma screen's after-answer routine, run on this object so it outlives the screen.
    static void DilemmaChoice(Crossway::DilemmaChoice* dilemmaChoice);

    // Runs a step that opens what the player sees next (what names it for the log). When the step
    // throws, one error line says what failed and why, and the map opens instead, so content that
    // cannot open never leaves the player on a screen with nothing to do. Returns whether the step
    // ran through.
    static bool OpenOrShowMap(const std::string& what, const std::function<void()>& open);
    // The fallback of OpenOrShowMap for a failure caught elsewhere: the error line, then the map.
    // A map that cannot open either adds a second error line.
    static void ShowMapAfterFailure(const std::string& what, std::exception_ptr failure);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine OpenMapWhenNoMinigame();
};

}  // namespace Crossway
