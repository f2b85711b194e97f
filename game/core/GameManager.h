#pragma once
// The one owner of the game's state: the three values, the dilemma database and pool, the dilemma
// being answered, the chosen guide, and the game-wide event channel OnGameEvent. One instance,
// kept across scene loads until a new game; static members are process-wide and outlive it.
// Operations are static and work on Instance unless noted.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/EnumInfo.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/MediaAsset.h"
#include "game/character/Sex.h"
#include "game/core/GameEvent.h"
#include "game/core/GameValue.h"
#include "game/core/GameValueType.h"
#include "game/core/IOpenableContent.h"
#include "game/core/LocationType.h"
#include "game/core/MiniGame.h"

class Quiz;

namespace Crossway {

namespace UI {
class GameScreen;
}
class Dilemma;
class DilemmaChoice;
class DilemmaDatabase;

class GameManager : public engine::Behaviour {
public:
    using GameValueType = Crossway::GameValueType;
    using MiniGame = Crossway::MiniGame;
    using GameEvent = Crossway::GameEvent;
    ENGINE_NESTED_ENUM(GuidingCharacter, Mom = 0, Dad = 1, Brother = 2, Sister = 3, Teacher_Female = 4,
                       Nurse_Female = 5, Police_Female = 6, Teacher_Male = 7, Nurse_Male = 8, Police_Male = 9)

    struct WinDilemma {
        GameValueType Value = GameValueType::Friends;
        Dilemma* WinningDilemma = nullptr;
        void Fields(engine::FieldVisitor& visitor);
    };
    // Authored only; nothing reads it.
    struct Location {
        std::string LocationName;
        LocationType Type = LocationType::Home;
        void Fields(engine::FieldVisitor& visitor);
    };
    struct GuidingCharacterImage {
        GameManager::GuidingCharacter GuidingCharacter = GameManager::GuidingCharacter::Mom;
        engine::Sprite* Sprite = nullptr;
        Sex Gender = Sex::Male;
        std::string name;
        void Fields(engine::FieldVisitor& visitor);
    };
    using GameEventTrigger = engine::Event<GameEvent>;

    static engine::Ref<GameManager> Instance;
    DilemmaDatabase* Database = nullptr;
    Dilemma* CurrentDilemma = nullptr;
    std::map<Dilemma*, const DilemmaChoice*> ChosenActions;
    std::vector<Location> Locations;
    static bool GameStarted;
    std::string MiniGameScene;
    std::string UterusGameScene;
    std::string STIGameScene;
    engine::Ref<UI::GameScreen> TouchingGameScreen;
    static bool MiniGameRunning;
    std::vector<Dilemma*> DilemmasThatHasToHappen;
    std::vector<WinDilemma> WinDilemmas;
    static GameEventTrigger OnGameEvent;
    std::vector<GuidingCharacterImage> GuidingCharacterImages;
    static GuidingCharacterImage GuidingCharacterChosen;
    // Walked in the order Friends, Family, Education.
    std::map<GameValueType, GameValue> GameValues;
    static int WinValue;
    static int LossValue;

    // Throws KeyNotFoundError for any type but Friends, Family and Education.
    static GameValue& GetValue(GameValueType type);
    // Raises ValueChange, plays the increase or decrease sound, then changes the value.
    static void UpdateGameValue(int change, GameValueType value);
    // In order: the map opens with no location lit, PreQuestionnaire, the map music, GameStarted.
    static void StartGame();
    // Ends the program (the game-over screen's close button): asks the platform to quit, which the
    // program does after the frame.
    static void CloseApp();
    // The two above for content that binds a button to the manager by method name.
    void StartGameFromContent() { StartGame(); }
    void CloseAppFromContent() { CloseApp(); }
    static const std::vector<GuidingCharacterImage>& GetGuidingCharacters();
    // -1 gives an empty record and changes nothing; outside the array throws IndexOutOfRangeError.
    static GuidingCharacterImage SelectGuidingCharacter(int i);

    // At most three dilemmas at three locations other than currentLocation: forced dilemmas first
    // (in pool order), then fresh before shown, then at random (engine::Random::Decisions, so a
    // fixed seed repeats the offer however many frames ran); of the first three, the first per
    // location in location order. An empty offer logs the error "No openable dilemmas found".
    static std::map<LocationType, IOpenableContent*> GetActiveDilemmas(LocationType currentLocation);
    // Not a shown dilemma unless it recurs, and meant for the player's sex (Other counts as male).
    static bool CheckDilemmaApplication(const Dilemma& d);
    // Opens d after wait seconds of game time (no earlier than the next frame) and once no walk on
    // the map is under way; a dilemma becomes CurrentDilemma as it opens. nullptr opens nothing.
    // Content that fails to open is logged (one error line) and the map opens instead.
    static void OpenContent(IOpenableContent* d, float wait);
    // Opens, at random (engine::Random::Decisions), another dilemma that may be offered at the
    // location of CurrentDilemma -- one at the same Location that is not CurrentDilemma itself -- or
    // else the map; one that fails to open is logged and the map opens. Throws
    // InvalidOperationError when there is no current dilemma.
    static void OpenAnotherDilemmaAtLocation();

    // Applies an answer to CurrentDilemma (nothing without one): analytics, shown, triggered dilemma,
    // the value changes with their unhappy events and game over, GoodChoice, the minigame, then the
    // dilemma screen's after-answer routine. A minigame that cannot start is logged (one error line)
    // and the after-answer routine, with no minigame running, goes on to the map. When the answered
    // dilemma was still on the must-happen
    // list, CheckAndAddWinDilemmas runs once it has been taken off, so the win dilemmas join the pool
    // as soon as the important dilemmas are done.
    static void HandleDilemmaChoice(DilemmaChoice* dilemmaChoice);
    // Throws ArgumentError for None, InvalidOperationError when the minigame's scene or screen is not
    // authored, and passes on what loading the scene or opening the screen throws; whenever it
    // throws MiniGameRunning is left false, so the map is not left waiting for a minigame that never
    // runs.
    void StartMiniGame(MiniGame startMinigame);
    // The authored scene name of a minigame that is a scene of its own and the field holding it
    // ("MiniGameScene"); {nullptr, nullptr} for None and Touching (a screen of the main scene).
    std::pair<const std::string*, const char*> MinigameScene(MiniGame type) const;
    // The first quiz of the database whatever the type; throws IndexOutOfRangeError without quizzes
    // and InvalidOperationError without a database.
    static Quiz* GetQuiz(GameValueType gameValue);
    static void StartQuiz(Quiz* quiz, GameValueType gameValueType);
    // The win-dilemma rule: once no must-happen dilemma can be offered any more, the win dilemma of
    // every value above 80 joins the pool, and, when at most three pool dilemmas are still unshown,
    // the win dilemma of the highest value as well. Values without an authored win dilemma are
    // skipped with a warning. Run by HandleDilemmaChoice (see there).
    void CheckAndAddWinDilemmas();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    // Instance, or InvalidOperationError naming the operation when no manager runs.
    static GameManager& Checked(const char* operation);
    // The prepared pool, or InvalidOperationError when no database is authored.
    std::vector<Dilemma*>& Pool(const char* operation) const;
    void LoadDilemmas();
    engine::Routine OpenContentRoutine(IOpenableContent* d, float wait);
    engine::Routine RestoreSavedGame();
};

}  // namespace Crossway
