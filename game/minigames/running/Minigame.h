#pragma once
// The running game's rules, one per scene: the run speeds up by TimeFactor every physics step, the
// score is the game time survived (seconds), an obstacle ends the run with the game-over screen,
// the best score is kept on the device ("highscore"), and the game-over screen restarts, goes back
// to the map or shares the best score to an installed social app. A scene loaded without
// GameManager::MiniGameRunning stays still: no setup, no score.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/EnumInfo.h"
#include "game/minigames/sharing/AppSharing.h"

namespace engine {
class Button;
class SceneObject;
class Text;
}  // namespace engine

class QuestionnaireRequirement;

namespace Crossway::Minigame {

class Minigame : public engine::Behaviour {
public:
    ENGINE_NESTED_ENUM(ObjectType, ground = 0, backgroundLocations = 1, backgroundMountains = 2, flying = 3, clouds = 4,
                       backgroundShelters = 5)

    struct TypeSpeed {
        ObjectType type = ObjectType::ground;
        // World units per second of game time; negative moves left.
        float speed = 0;
        void Fields(engine::FieldVisitor& visitor);
    };

    static constexpr const char* HIGHSCORE_KEY = "highscore";
    static constexpr const char* SHARE_FORMAT = "I got {0} points on the Running Mini Game! Can you beat me?";

    // Marked completed when a run ends; optional.
    QuestionnaireRequirement* requirement = nullptr;
    float TimeFactor = 0;
    float Score = 0;
    int HighScore = 0;
    float EndXPos = -30;
    float StartXPos = 90;
    float CluckPos = 20;
    std::vector<TypeSpeed> TypeSpeeds;
    engine::Ref<engine::Text> ScoreText;
    engine::Ref<engine::Text> HighScoreText;
    engine::Ref<engine::Button> GoBackButton;
    engine::Ref<engine::Button> RestartButton;
    engine::Ref<engine::SceneObject> GameOverScreen;
    // Copied once per installed app under its parent, which is hidden when none is installed.
    engine::Ref<engine::Button> ShareOnSoMeTemplate;
    bool GameOver = false;

    // The single instance; without one, a new object "Game Manager" with a Minigame becomes it.
    static Minigame& Instance();
    // The speed of the first TypeSpeeds entry of the type; throws InvalidOperationError naming the
    // type when it has none.
    static float GetObjectSpeed(ObjectType type);
    // Whether a run is under way: an instance, the minigame running, the run not ended.
    static bool Running();
    // Ends the run: the game stops, the crash sounds, the game-over screen shows and a new best score
    // is announced and stored. Does nothing unless a run is under way (see Running).
    static void EndGame();
    // The score cut to a whole number; a score a hair under a whole number from adding up binary
    // step lengths counts as that number.
    int WholeScore() const;

    // A new run: the time scale back to 1 and this scene loaded again at once.
    void Restart();
    // Back to the map: the minigame ends, the main scene loads behind the loading screen and the
    // map opens there.
    void GoBack();
    // One share button under the template's parent, showing the app's icon.
    void SetupSoMeButton(const AppSharing::SoMePackage& soMePackage);
    // Shares the best score (not the last run's) on the app.
    void ShareAppScore(const AppSharing::SoMePackage& soMePackage);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    static engine::Ref<Minigame> _instance;
    int shownScore_ = -1;  // the whole score ScoreText shows

    void ShowScore();
    void ShowHighScore();
};

}  // namespace Crossway::Minigame
