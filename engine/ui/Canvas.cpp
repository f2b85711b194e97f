/*
 * Works out how many screen pixels one canvas unit covers, from a screen size held once for the
 * process and each canvas's own reference resolution.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/data/FieldVisitor.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

Vector2& CurrentScreenSize() {
    static Vector2 size{1280, 720};
    return size;
}

}  // namespace

Vector2 Canvas::ScreenSize() { return CurrentScreenSize(); }

void Canvas::SetScreenSize(const Vector2& pixels) { SceneChanges::Assign(CurrentScreenSize(), pixels); }

float Canvas::ScaleFactor() const {
    const Vector2 screen = ScreenSize();
    if (screen.x <= 0 || screen.y <= 0 || _referenceResolution.x <= 0 || _referenceResolution.y <= 0) return 1.0f;
    // Blending logarithms lets opposite changes cancel: with a 1280 x 720 reference, a 2560 x 360
    // screen gives 1 and -1, so a match of 0.5 yields a scale of 1, where averaging the plain
    // ratios 2 and 0.5 would give 1.25.
    const float logWidth = std::log2(screen.x / _referenceResolution.x);
    const float logHeight = std::log2(screen.y / _referenceResolution.y);
    return std::exp2(Mathf::Lerp(logWidth, logHeight, _matchWidthOrHeight));
}

void Canvas::Fields(FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    visitor.Field("_referenceResolution", _referenceResolution);
    visitor.Field("_matchWidthOrHeight", _matchWidthOrHeight);
    visitor.Field("_sortingOrder", _sortingOrder);
}

}  // namespace engine
