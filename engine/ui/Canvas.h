#pragma once
// The root of a UI tree drawn over the screen. Its reference resolution is the size the layout was
// authored for; the scale factor maps canvas units to screen pixels, blending between matching the
// width (0) and the height (1) of the screen. The canvas's own rectangle always covers the screen.
// Elements are drawn in hierarchy order (later siblings on top); canvases by sorting order.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas : public Behaviour {
public:
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const Vector2& value) { _referenceResolution = value; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    int SortingOrder() const { return _sortingOrder; }
    // Screen pixels per canvas unit for the current screen size.
    float ScaleFactor() const;
    // The screen size in pixels the canvas lays out for (set by the UI system each frame).
    static Vector2 ScreenSize();
    static void SetScreenSize(const Vector2& pixels);

    void Fields(FieldVisitor& visitor) override;

private:
    Vector2 _referenceResolution{1280, 720};
    float _matchWidthOrHeight = 0.5f;
    int _sortingOrder = 0;
};

}  // namespace engine
