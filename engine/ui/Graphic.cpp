/*
 * Links a graphic to its owner's rectangle for hit tests, and converts between the two directions
 * of y.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Graphic::HitsScreenPoint(const Vector2& screen) const {
    const RectTransform* rect = GetRectTransform();
    return rect && rect->ContainsScreenPoint(screen);
}

RectTransform* Graphic::GetRectTransform() const { return dynamic_cast<RectTransform*>(&Owner().GetTransform()); }

// Flips y about the screen height: on a screen 720 pixels high, y 700 near the top becomes pixel
// row 20.
Vector2 Graphic::ScreenToPixel(const Vector2& screen) { return {screen.x, Canvas::ScreenSize().y - screen.y}; }

void Graphic::Fields(FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    visitor.Field("_color", _color);
    visitor.Field("_raycastTarget", _raycastTarget);
}

}  // namespace engine
