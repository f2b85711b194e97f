#pragma once
// The tints a Selectable gives its target graphic in each state. A tint multiplies the colour the
// graphic had when the selectable woke, and changes over fadeDuration real seconds (0: at once).
#include "engine/data/FieldVisitor.h"
#include "engine/math/Color.h"

namespace engine {

struct ColorBlock {
    Color normalColor = Color::white;
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;

    void Fields(FieldVisitor& visitor) {
        visitor.Field("normalColor", normalColor);
        visitor.Field("highlightedColor", highlightedColor);
        visitor.Field("pressedColor", pressedColor);
        visitor.Field("disabledColor", disabledColor);
        visitor.Field("fadeDuration", fadeDuration);
    }
};

}  // namespace engine
