/*
 * Derives a tint from the widget's state and fades a graphic to it. Pointer events and setters
 * change the flags and call RefreshTransition, which sets the goal of the fade; Update then
 * advances it. The graphic is given baseColor_ * tint_, where baseColor_ is its own colour from
 * when it was adopted, so tinted_ and baseColor_ have to change together. Subclasses that override
 * the lifecycle methods need to call these as well, or the tint stops following the state.
 */
#include "engine/widgets/Selectable.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool value) {
    if (_interactable == value) return;
    _interactable = value;
    // Otherwise a press cut short here would show again when the widget becomes interactable.
    // hovered_ is kept, as the pointer may still be over it.
    if (!value) pressed_ = false;
    RefreshTransition();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // Gives the graphic being let go its own colour back, without the tint.
    if (Graphic* old = tinted_.Get(); old && old != graphic) old->SetColor(baseColor_);
    _targetGraphic.Reset(graphic);
    tinted_.Reset(graphic);
    if (graphic) baseColor_ = graphic->Color();
    RefreshTransition(true);
}

void Selectable::SetColors(const ColorBlock& colors) {
    _colors = colors;
    RefreshTransition(true);
}

Selectable::SelectionState Selectable::CurrentSelectionState() const {
    // The order is the priority: a disabled widget ignores press and hover, and a pressed one
    // stays Pressed when the pointer slides off.
    if (!_interactable) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (hovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::StateColor() const {
    switch (CurrentSelectionState()) {
        case SelectionState::Highlighted: return _colors.highlightedColor;
        case SelectionState::Pressed: return _colors.pressedColor;
        case SelectionState::Disabled: return _colors.disabledColor;
        case SelectionState::Normal: break;
    }
    return _colors.normalColor;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    if (EventSystem* events = EventSystem::CurrentOrNull()) events->SetSelected(&Owner());
    RefreshTransition();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    RefreshTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // Tracked even while not interactable, so the highlight is right as soon as it becomes so.
    hovered_ = true;
    RefreshTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    RefreshTransition();
}

void Selectable::Awake() {
    if (!_targetGraphic) _targetGraphic.Reset(GetComponent<Graphic>());
    // A transition refreshed before Awake (interactable set while the object was inactive) has
    // adopted the graphic and tinted it already: its base colour is the one taken then.
    if (tinted_ && tinted_.Get() == _targetGraphic.Get()) return;
    tinted_ = _targetGraphic;
    if (Graphic* graphic = tinted_.Get()) baseColor_ = graphic->Color();
}

void Selectable::OnEnable() { RefreshTransition(true); }

void Selectable::OnDisable() {
    pressed_ = false;
    hovered_ = false;
    // Instant, because a disabled component cannot count on Update to finish a fade.
    RefreshTransition(true);
}

void Selectable::Update() {
    // Reaching the duration marks the fade as done, so an idle widget leaves the graphic's colour
    // alone.
    if (fadeElapsed_ >= _colors.fadeDuration) return;
    fadeElapsed_ += Time::UnscaledDeltaTime();
    const float t = _colors.fadeDuration > 0 ? std::min(1.0f, fadeElapsed_ / _colors.fadeDuration) : 1.0f;
    tint_ = Color::Lerp(tintFrom_, tintTo_, t);
    if (Graphic* graphic = tinted_.Get()) graphic->SetColor(baseColor_ * tint_);
}

void Selectable::RefreshTransition(bool instant) {
    if (_targetGraphic.Get() != tinted_.Get()) {
        // The field was pointed elsewhere (by a loader or Instantiate): adopt the new graphic.
        if (Graphic* old = tinted_.Get()) old->SetColor(baseColor_);
        tinted_ = _targetGraphic;
        if (Graphic* graphic = tinted_.Get()) baseColor_ = graphic->Color();
        instant = true;
    }
    const Color target = StateColor();
    // With the goal unchanged, a running fade carries on instead of starting over.
    if (!instant && target == tintTo_) return;
    // Starts from the tint now showing, so a change in mid-fade does not jump: halfway from 1.0 to
    // 0.8, the next fade begins at 0.9.
    tintFrom_ = tint_;
    tintTo_ = target;
    fadeElapsed_ = 0;
    if (instant || _colors.fadeDuration <= 0) {
        tint_ = target;
        fadeElapsed_ = _colors.fadeDuration;
    }
    if (Graphic* graphic = tinted_.Get()) graphic->SetColor(baseColor_ * tint_);
}

void Selectable::Fields(FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    visitor.Field("_interactable", _interactable);
    visitor.Field("_targetGraphic", _targetGraphic);
    visitor.Field("_colors", _colors);
}

}  // namespace engine
