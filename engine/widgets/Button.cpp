/*
 * Pointer clicks are dropped while the button is not interactable, but Press makes no such check,
 * so direct callers bypass it.
 */
#include "engine/widgets/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    Press();
}

void Button::Press() {
    InvokeAll(_onClick);
    onClick.Invoke();
}

void Button::Fields(FieldVisitor& visitor) {
    Selectable::Fields(visitor);
    visitor.Field("_onClick", _onClick);
}

}  // namespace engine
