/*
 * Keeps the state of one run and the score that comes from it. Start prepares the buttons and the
 * stored best score, FixedUpdate then raises the time scale and the score until EndGame freezes
 * time and sets GameOver, and Restart or GoBack leads out of the scene. The static functions reach
 * the current run through _instance, and Running is the shared test of whether it still counts.
 * The time scale is engine-wide, so both ways out set it back to 1.
 */
#include "game/minigames/running/Minigame.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/data/SceneManager.h"
#include "engine/math/Color.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "game/core/ApplicationController.h"
#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/core/QuestionnaireRequirement.h"
#include "game/speech/AudioController.h"

namespace Crossway::Minigame {
namespace {

// The number with its thousands grouped by commas and no decimals ("N0").
std::string GroupedThousands(int number) {
    // Widened before the absolute value is taken, because the smallest int has no positive
    // counterpart in int.
    std::string digits = std::to_string(std::abs(static_cast<long long>(number)));
    // Works from the right so that positions still to come do not shift: 1234567 gets a comma at
    // 4, then at 1, giving 1,234,567. Numbers of up to three digits skip the loop.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
    return number < 0 ? "-" + digits : digits;
}

std::string Formatted(const char* format, const std::string& value) {
    std::string text = format;
    const size_t at = text.find("{0}");
    // Only the first {0} is replaced, and a format without one comes back unchanged.
    return at == std::string::npos ? text : text.replace(at, 3, value);
}

}  // namespace

engine::Ref<Minigame> Minigame::_instance;

void Minigame::TypeSpeed::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("type", type);
    visitor.Field("speed", speed);
}

void Minigame::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("requirement", requirement);
    visitor.Field("TimeFactor", TimeFactor);
    visitor.Field("Score", Score);
    visitor.Field("HighScore", HighScore);
    visitor.Field("EndXPos", EndXPos);
    visitor.Field("StartXPos", StartXPos);
    visitor.Field("CluckPos", CluckPos);
    visitor.Field("TypeSpeeds", TypeSpeeds);
    visitor.Field("ScoreText", ScoreText);
    visitor.Field("HighScoreText", HighScoreText);
    visitor.Field("GoBackButton", GoBackButton);
    visitor.Field("RestartButton", RestartButton);
    visitor.Field("GameOverScreen", GameOverScreen);
    visitor.Field("ShareOnSoMeTemplate", ShareOnSoMeTemplate);
    visitor.Field("GameOver", GameOver);
}

Minigame& Minigame::Instance() {
    if (Minigame* instance = _instance.Get()) return *instance;
    engine::SceneObject& object = engine::World::Current().CreateObject("Game Manager");
    Minigame& made = object.AddComponent<Minigame>();
    // Leaves _instance pointing at the new component whether or not its Awake has already set it.
    _instance = &made;
    return made;
}

void Minigame::Awake() {
    // A second Minigame removes its whole object and leaves the registered one in place.
    if (_instance && _instance.Get() != this) {
        engine::Destroy(Owner());
        return;
    }
    _instance = this;
}

void Minigame::OnDestroy() {
    // Only the registered instance clears the reference, so a destroyed duplicate does not
    // unregister the one in use.
    if (_instance.Get() == this) _instance = nullptr;
}

float Minigame::GetObjectSpeed(ObjectType type) {
    Minigame& game = Instance();
    // The search goes through Instance(), so a call without a Minigame creates one with an empty
    // list and ends in the error below.
    for (const TypeSpeed& entry : game.TypeSpeeds) {
        if (entry.type == type) return entry.speed;
    }
    throw engine::InvalidOperationError("the Minigame on '" + game.Path() + "' has no TypeSpeeds entry for " +
                                        engine::EnumName(type) + "; add {\"type\": \"" + engine::EnumName(type) +
                                        "\", \"speed\": ...} to its TypeSpeeds");
}

bool Minigame::Running() {
    // Reads _instance directly rather than through Instance(), so asking the question does not
    // create a Minigame.
    const Minigame* game = _instance.Get();
    return game && !game->GameOver && GameManager::MiniGameRunning;
}

int Minigame::WholeScore() const {
    // 0.02 s steps are a little under 0.02 in binary: 1000 of them add up to 19.9999..., which is 20.
    constexpr double STEP_ROUNDING = 1e-3;
    // A sum of 19.9999 becomes 20.0009 and gives 20, while 19.99 becomes 19.991 and still gives
    // 19.
    return static_cast<int>(std::floor(static_cast<double>(Score) + STEP_ROUNDING));
}

void Minigame::ShowScore() {
    const int score = WholeScore();
    // Called every physics step, but the text is rebuilt only when the whole number changes.
    // shownScore_ starts at -1, so a score of 0 is also written the first time.
    if (score == shownScore_) return;
    engine::Text* text = ScoreText.Get();
    if (!text) return;
    text->SetText("Score: " + std::to_string(score));
    shownScore_ = score;
}

void Minigame::ShowHighScore() {
    if (engine::Text* text = HighScoreText.Get()) text->SetText("Highscore: " + GroupedThousands(HighScore));
}

void Minigame::Start() {
    // A duplicate or a scene outside a run gets no listeners, music or share buttons.
    if (_instance.Get() != this || GameOver || !GameManager::MiniGameRunning) return;

    if (engine::Button* shareTemplate = ShareOnSoMeTemplate.Get()) {
        const std::vector<AppSharing::SoMePackage> installed = AppSharing::InstalledMedias();
        if (engine::SceneObject* holder = shareTemplate->Owner().Parent()) holder->SetActive(!installed.empty());
        for (const AppSharing::SoMePackage& package : installed) SetupSoMeButton(package);
        // The template is hidden only after the copies are made; SetupSoMeButton activates its
        // copies itself, so they do not depend on the template's state.
        shareTemplate->Owner().SetActive(false);
    }

    AudioController::ChangeBackgroundMusic(BackgroundMusic::Minigame_Running);

    // The authored HighScore serves as the default for a device with nothing stored yet.
    if (engine::Platform::HasCurrent()) HighScore = engine::Platform::Current().Prefs().GetInt(HIGHSCORE_KEY, HighScore);
    ShowHighScore();
    ShowScore();

    if (engine::Button* back = GoBackButton.Get()) back->onClick.AddListener(*this, [this] { GoBack(); });
    if (engine::Button* restart = RestartButton.Get()) restart->onClick.AddListener(*this, [this] { Restart(); });
}

void Minigame::FixedUpdate() {
    if (GameOver || !GameManager::MiniGameRunning) return;
    // The increase is per step and adds up: with a TimeFactor of 0.001, 1000 steps take the scale
    // from 1 to 2. Physics steps then come faster in real time, and the score climbs faster with
    // them.
    engine::Time::SetTimeScale(engine::Time::TimeScale() + TimeFactor);
    Score += engine::Time::FixedDeltaTime();
    ShowScore();
}

void Minigame::EndGame() {
    // Once the run has ended or the player has left (the scene still shows while the main scene
    // loads), an obstacle must not stop the game's time again.
    if (!Running()) return;
    // Running() has just confirmed an instance, so this call does not create one.
    Minigame& game = Instance();
    engine::Time::SetTimeScale(0);
    AudioController::StopBackground();
    AudioController::PlaySound(SfxSound::Crash, 1.0f);

    game.GameOver = true;
    if (engine::SceneObject* screen = game.GameOverScreen.Get()) screen->SetActive(true);

    const int score = game.WholeScore();
    // Equalling the best is not a new best: with 20 stored, a score of 20 changes nothing and 21
    // is announced and saved.
    if (score > game.HighScore) {
        game.HighScore = score;
        if (engine::Text* text = game.HighScoreText.Get()) {
            text->SetText(Formatted("*** NEW HIGHSCORE: {0} ***", std::to_string(score)));
            text->SetColor(engine::Color::yellow);
        }
        if (engine::Platform::HasCurrent()) engine::Platform::Current().Prefs().SetInt(HIGHSCORE_KEY, score);
    }
    // Finishing a run is enough, whatever the score.
    if (game.requirement) game.requirement->hasBeenCompleted = true;
}

void Minigame::Restart() {
    // EndGame left the scale at 0, and a run left earlier has raised it above 1; either would
    // carry over into the reloaded scene.
    engine::Time::SetTimeScale(1);
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    scenes.LoadScene(scenes.ActiveSceneName());
}

void Minigame::GoBack() {
    engine::Time::SetTimeScale(1);
    GameManager::MiniGameRunning = false;
    // From here on only static functions are called and no member is used, as this object is on
    // its way out.
    engine::Destroy(Owner());
    // Without a main scene (the runner started on its own) the player stays here; the map is still
    // made ready behind it.
    try {
        ApplicationController::LoadMainScene();
    } catch (const engine::Error& error) {
        engine::Log::Error(error.what());
    }
    CanvasController::OpenMapAfterMini();
}

void Minigame::SetupSoMeButton(const AppSharing::SoMePackage& soMePackage) {
    engine::Button* shareTemplate = ShareOnSoMeTemplate.Get();
    if (!shareTemplate) {
        engine::Log::Warning("the Minigame on '" + Path() + "' has no ShareOnSoMeTemplate, so no share button for " +
                             engine::EnumName(soMePackage.App) + " is made");
        return;
    }
    engine::SceneObject& copy = engine::Instantiate(shareTemplate->Owner(), shareTemplate->Owner().Parent());
    copy.SetName("Share" + engine::EnumName(soMePackage.App));
    copy.SetActive(true);
    engine::SceneObject* iconObject = copy.Find("Icon");
    // The icon goes on the child named Icon, or on the button's own image when there is no such
    // child.
    if (engine::Image* icon = (iconObject ? *iconObject : copy).GetComponent<engine::Image>()) {
        icon->SetSprite(soMePackage.Icon);
    }
    if (engine::Button* button = copy.GetComponent<engine::Button>()) {
        // The package is captured by value, because the list it comes from is local to Start and
        // gone by the time of a click.
        button->onClick.AddListener(*this, [this, soMePackage] { ShareAppScore(soMePackage); });
    }
}

void Minigame::ShareAppScore(const AppSharing::SoMePackage& soMePackage) {
    AppSharing::ShareMessageOnApp(soMePackage.App, Formatted(SHARE_FORMAT, std::to_string(HighScore)));
}

}  // namespace Crossway::Minigame
