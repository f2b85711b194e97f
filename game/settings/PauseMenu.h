#pragma once
// A scene's pause button and menu. Pausing (the button, or Escape / the device's back key with no
// child screen open) sets the time scale to 0, holds the speech and the walking loop and ducks the
// music (AudioController::SetPaused), holds the scene's own speech sources listed in _heldAudio (a
// story's voice) and every video playing in the loaded scenes, and shows the menu: Resume, Settings and Quit. Resume, or Escape, closes it and
// puts back the time scale the game had when it paused -- or the one something running on real time
// set meanwhile -- so a help panel's or the win overlay's own pause of 0 stays 0. Escape steps back
// one level: the quit question or the settings panel to the menu, the menu to the game. Quit asks
// first when _confirmQuit is set and then ends the program through the platform's quit. While a
// menu is alive it owns the back key: the screen manager leaves Escape to it. When it wakes it puts
// the stored settings into effect (Settings::Apply).
// The button moves, each frame, to the first of _placements whose object is shown (a screen's free
// corner while that screen is up), and stands where it was authored while none is; the authored
// button is anchored at one point (anchorMin = anchorMax = pivot).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {
class AudioSource;
class SceneObject;
class VideoPlayer;
}

namespace Crossway::UI {

class PauseMenu : public engine::Behaviour {
public:
    struct Placement {
        // While this object is active in the hierarchy, the button's corner Anchor (also its pivot;
        // 0..1 from the bottom left) stands at AnchoredPosition from the screen's same corner.
        engine::Ref<engine::SceneObject> When;
        engine::Vector2 Anchor{1, 1};
        engine::Vector2 AnchoredPosition;
        void Fields(engine::FieldVisitor& visitor);
    };

    // The menu of the scene that woke last; empty once it is destroyed.
    static engine::Ref<PauseMenu> Instance;

    void Pause();
    void Resume();
    void OpenSettings();
    void CloseSettings();
    // Asks first when _confirmQuit is set, else quits at once.
    void Quit();
    void ConfirmQuit();
    void CancelQuit();
    // What Escape does: one level back, or a pause when nothing of the menu is shown.
    void Back();

    bool IsPaused() const { return paused_; }
    bool SettingsShown() const;
    bool QuitQuestionShown() const;
    // The time scale Resume puts back.
    float TimeScaleToRestore() const { return restoreScale_; }

    // Whether a live menu handles Escape (the screen manager then leaves it alone).
    static bool TakesBackKey();
    // Whether the live menu has the game paused; a game that reads touches or keys itself (a
    // minigame) ignores them meanwhile.
    static bool GamePaused();
    // Whether a touch at that screen point (pixels from the bottom left) is the menu's: the game is
    // paused or the point is on the pause button. A minigame that reads raw touches skips those.
    static bool TakesTouch(engine::Vector2 screen);
    static void ResetStatics();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend struct PauseMenuAccess;
    static void Show(const engine::Ref<engine::SceneObject>& object, bool shown);
    void PlaceButton();
    // Holds or lets go of the speech: the audio service's and the sources in _heldAudio.
    void HoldSpeech(bool held);
    // Pauses the videos playing in the loaded scenes, or lets go of those it paused.
    void HoldVideos(bool held);

    engine::Ref<engine::SceneObject> _pauseButton;
    engine::Ref<engine::SceneObject> _menu;
    engine::Ref<engine::SceneObject> _settingsPanel;
    engine::Ref<engine::SceneObject> _quitQuestion;
    bool _confirmQuit = true;
    std::vector<Placement> _placements;
    std::vector<engine::Ref<engine::AudioSource>> _heldAudio;

    bool paused_ = false;
    bool authoredKept_ = false;
    engine::Vector2 authoredAnchor_;
    engine::Vector2 authoredPosition_;
    float restoreScale_ = 1;
    std::vector<engine::Ref<engine::VideoPlayer>> heldVideos_;
};

}  // namespace Crossway::UI
