/*
 * Runs the help panels as slides driven by one coroutine that serves both directions. The Enter
 * methods and ExitWindow only decide whether a slide may start; StartToggle replaces that panel's
 * running slide, and the coroutine moves the holder, fades the tint, sets the time scale and keeps
 * isOpened. That static flag is the shared gate: it refuses a second opening and lets ExitWindow
 * throw when nothing is open. FixedUpdate works apart from this and only shows or hides the
 * buttons.
 */
#include "game/guide/UIHelpWindow.h"

#include <utility>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "game/core/GameManager.h"
#include "game/guide/RectPlacement.h"

engine::Ref<UIHelpWindow> UIHelpWindow::instance;
bool UIHelpWindow::isOpened = false;

void UIHelpWindow::ResetStatics() {
    instance = nullptr;
    isOpened = false;
}

void UIHelpWindow::Awake() {
    // A second window destroys its whole object and returns before it touches the tint, the panels
    // or the static reference.
    if (instance && instance.Get() != this) {
        engine::Destroy(Owner());
        return;
    }
    instance = this;
    // Content cannot author a disabled component: the tint would otherwise catch every tap while closed.
    if (!isOpened) {
        if (engine::Image* tint = _backgroundTint.Get()) {
            tint->SetColor(_tintClosedColor);
            tint->SetEnabled(false);
        }
        for (Panel panel : {Visitation, WordDescription, Logout}) {
            if (engine::RectTransform* holder = PanelField(panel).Get()) holder->Owner().SetActive(false);
        }
    }
    // A missing part only earns a warning that names the field; the other methods test each
    // reference before using it.
    const std::pair<const char*, bool> parts[] = {
        {"_wordDescriptionHolder", static_cast<bool>(_wordDescriptionHolder)},
        {"_visitationHolder", static_cast<bool>(_visitationHolder)},
        {"_logoutHolder", static_cast<bool>(_logoutHolder)},
        {"_backgroundTint", static_cast<bool>(_backgroundTint)},
        {"_buttons", static_cast<bool>(_buttons)}};
    for (const auto& [field, set] : parts) {
        if (!set) engine::Log::Warning("UIHelpWindow on '" + Path() + "': " + field + " is not set");
    }
}

void UIHelpWindow::FixedUpdate() {
    engine::SceneObject* buttons = _buttons.Get();
    if (!buttons) return;
    const bool running = Crossway::GameManager::MiniGameRunning;
    // Comparing with ActiveSelf first means SetActive is called only on a change, not on every
    // physics step.
    if (running && buttons->ActiveSelf()) buttons->SetActive(false);
    if (!running && !buttons->ActiveSelf()) buttons->SetActive(true);
}

engine::Ref<engine::RectTransform>& UIHelpWindow::PanelField(Panel panel) {
    switch (panel) {
        case Visitation: return _visitationHolder;
        case WordDescription: return _wordDescriptionHolder;
        default: return _logoutHolder;
    }
}

void UIHelpWindow::EnterWordDescriptionWindow() { Enter(WordDescription); }
void UIHelpWindow::EnterVisitationWindow() { Enter(Visitation); }
void UIHelpWindow::EnterLogoutConfirmationWindow() { Enter(Logout); }

void UIHelpWindow::Enter(Panel panel) {
    // isOpened stays true through the closing slide, so a new panel is also refused until the last
    // one has gone.
    if (isOpened) return;
    StartToggle(panel, true);
}

void UIHelpWindow::ExitWindow() {
    if (!isOpened) throw engine::InvalidOperationError("Window already closed.");
    for (Panel panel : {Visitation, WordDescription, Logout}) {
        engine::RectTransform* holder = PanelField(panel).Get();
        // The open panel is not stored anywhere; the active holder tells which one it is.
        if (holder && holder->Owner().ActiveSelf()) StartToggle(panel, false);
    }
}

void UIHelpWindow::StartToggle(Panel panel, bool open) {
    // Each panel has its own handle, so this stops no other panel's slide.
    StopRoutine(toggles_[panel]);
    toggles_[panel] = StartRoutine(WindowToggleAnimation(panel, open));
}

engine::Routine UIHelpWindow::WindowToggleAnimation(Panel panel, bool open) {
    engine::RectTransform* holder = PanelField(panel).Get();
    if (open) {
        if (engine::Image* tint = _backgroundTint.Get()) tint->SetEnabled(true);
        if (holder) holder->Owner().SetActive(true);
        isOpened = true;
        engine::Time::SetTimeScale(0);
    }
    // Unscaled time is needed here: opening sets the time scale to 0, and a slide on game time
    // would then never advance.
    const double start = engine::Time::UnscaledTime();
    // Read after the holder is activated. A height of 500 puts the closed position at (0, -500),
    // one full panel height below the open one.
    const float height = holder ? holder->Size().y : 0.0f;
    const engine::Vector2 closedPosition(0, -height);
    const engine::Vector2 openPosition(0, 0);
    while (engine::Time::UnscaledTime() - start < _windowToggleAnimTime) {
        const float p = static_cast<float>((engine::Time::UnscaledTime() - start) / _windowToggleAnimTime);
        // Closing runs the same path backwards. A quarter of the way through a closing slide p is
        // 0.25 and q is 0.75; with the default colours the tint's alpha is then 0.45. The curve
        // shapes only the movement, while the tint fades linearly.
        const float q = open ? p : 1 - p;
        if (holder) {
            RectPlacement::SetLocalPosition(*holder, closedPosition + (openPosition - closedPosition) * _windowToggleCurve.Evaluate(q));
        }
        if (engine::Image* tint = _backgroundTint.Get()) {
            tint->SetColor(_tintClosedColor + (_tintOpenedColor - _tintClosedColor) * q);
        }
        co_await engine::EndOfFrame();
    }
    // The loop ends once the time is up, usually without a frame at exactly p = 1, so the end
    // values are set outright. A toggle time of 0 skips the loop and lands here at once, with no
    // division by zero.
    if (holder) RectPlacement::SetLocalPosition(*holder, open ? openPosition : closedPosition);
    if (engine::Image* tint = _backgroundTint.Get()) tint->SetColor(open ? _tintOpenedColor : _tintClosedColor);
    // The panel and tint are switched off only after the slide, so both stay visible while it runs
    // and the tint no longer covers the screen afterwards.
    if (!open) {
        engine::Time::SetTimeScale(1);
        if (holder) holder->Owner().SetActive(false);
        if (engine::Image* tint = _backgroundTint.Get()) tint->SetEnabled(false);
        isOpened = false;
    }
}

// Only the authored settings are visited; the slide handles in toggles_ are runtime state and stay
// out.
void UIHelpWindow::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("_wordDescriptionHolder", _wordDescriptionHolder);
    visitor.Field("_visitationHolder", _visitationHolder);
    visitor.Field("_logoutHolder", _logoutHolder);
    visitor.Field("_backgroundTint", _backgroundTint);
    visitor.Field("_buttons", _buttons);
    visitor.Field("_windowToggleAnimTime", _windowToggleAnimTime);
    visitor.Field("_windowToggleCurve", _windowToggleCurve);
    visitor.Field("_tintOpenedColor", _tintOpenedColor);
    visitor.Field("_tintClosedColor", _tintClosedColor);
}
