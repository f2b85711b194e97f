#pragma once
// The root of a UI tree drawn over the screen. Its reference resolution is the size the layout was
// authored for; the scale factor maps canvas units to screen pixels, blending between matching the
// width (0) and the height (1) of the screen. The canvas's own rectangle always covers the screen:
// the renderer's viewport (a narrow window's letterboxed 16:9 rectangle; see Viewport).
// Elements are drawn in hierarchy order (later siblings on top); canvases by sorting order.
#include "engine/core/Behaviour.h"
#include "engine/core/SceneChanges.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas : public Behaviour {
public:
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const Vector2& value) { SceneChanges::Assign(_referenceResolution, value); }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    // 0 matches the width, 1 the height; values outside 0..1 are clamped when used.
    void SetMatchWidthOrHeight(float value) { SceneChanges::Assign(_matchWidthOrHeight, value); }
    int SortingOrder() const { return _sortingOrder; }
    // Higher orders draw later (on top) and are hit first.
    void SetSortingOrder(int value) { SceneChanges::Assign(_sortingOrder, value); }
    // Screen pixels per canvas unit for the current screen size:
    // 2 ^ lerp(log2(screen.w / ref.w), log2(screen.h / ref.h), match). 1 when either size has no area.
    float ScaleFactor() const;
    // The screen size in pixels the canvas lays out for (set by the UI system each frame; 1280 x 720
    // until then). Shared by every canvas of the process.
    static Vector2 ScreenSize();
    static void SetScreenSize(const Vector2& pixels);

    void Fields(FieldVisitor& visitor) override;

private:
    Vector2 _referenceResolution{1280, 720};
    float _matchWidthOrHeight = 0.5f;
    int _sortingOrder = 0;
};

}  // namespace engine
