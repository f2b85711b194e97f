#pragma once
// The help buttons and their three modal panels (word descriptions, visitation, logout
// confirmation). The buttons show except while a minigame runs (checked every physics step). One
// panel at a time slides up over a tint on real time; the game pauses (time scale 0) from the
// start of its opening slide to the end of its closing slide. One registered instance, starting
// closed; isOpened outlives scenes.
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class UIHelpWindow : public engine::Behaviour {
public:
    static engine::Ref<UIHelpWindow> instance;
    // True from the start of an opening slide to the end of a closing slide. Read-only for others.
    static bool isOpened;
    // Puts the statics back to their values at process start; for tests that share a process.
    static void ResetStatics();

    // Each opens its panel unless a panel is open already (then nothing happens).
    void EnterWordDescriptionWindow();
    void EnterVisitationWindow();
    void EnterLogoutConfirmationWindow();
    // Throws InvalidOperationError "Window already closed." when no panel is open; else starts the
    // closing slide of each active panel (visitation, word description, logout confirmation).
    void ExitWindow();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    friend struct UIHelpWindowAccess;  // the tests' view of the authored fields

    enum Panel { Visitation, WordDescription, Logout, PANEL_COUNT };

    engine::Ref<engine::RectTransform>& PanelField(Panel panel);
    void Enter(Panel panel);
    // Replaces a slide of that panel still running, so an earlier slide never undoes a later one.
    void StartToggle(Panel panel, bool open);
    engine::Routine WindowToggleAnimation(Panel panel, bool open);

    engine::Ref<engine::RectTransform> _wordDescriptionHolder;
    engine::Ref<engine::RectTransform> _visitationHolder;
    engine::Ref<engine::RectTransform> _logoutHolder;
    engine::Ref<engine::Image> _backgroundTint;
    engine::Ref<engine::SceneObject> _buttons;
    float _windowToggleAnimTime = 1;
    engine::AnimationCurve _windowToggleCurve;
    engine::Color _tintOpenedColor = engine::Color(0, 0, 0, 0.6f);
    engine::Color _tintClosedColor = engine::Color::clear;

    std::array<engine::RoutineHandle, PANEL_COUNT> toggles_;
};
