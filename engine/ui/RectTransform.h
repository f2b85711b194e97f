#pragma once
// The rectangle of a UI element inside its parent's rectangle: anchors (fractions of the parent
// rectangle, 0..1), a pivot (fraction of its own rectangle), the pivot's offset from the anchors
// (anchoredPosition) and the size beyond the anchors' span (sizeDelta), in canvas units. Rotation
// (degrees about the depth axis) and scale come from Transform and act about the pivot.
//
// Screen coordinates throughout the UI and input layers are window pixels from the bottom-left
// corner, y up. A canvas maps canvas units to screen pixels by its scale factor.
#include <array>

#include "engine/core/SceneChanges.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiMatrix.h"

namespace engine {

class Canvas;
class FieldVisitor;

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: the bottom-left corner
    bool Contains(const Vector2& point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
};

class RectTransform : public Transform {
public:
    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& value) { SceneChanges::Assign(anchorMin_, value); }
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& value) { SceneChanges::Assign(anchorMax_, value); }
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(const Vector2& value) { SceneChanges::Assign(pivot_, value); }
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(const Vector2& value) { SceneChanges::Assign(anchoredPosition_, value); }
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& value) { SceneChanges::Assign(sizeDelta_, value); }

    // Its rectangle in its own space, relative to the pivot (canvas units).
    UiRect Rect() const;
    // Width and height in canvas units.
    Vector2 Size() const;
    // The four corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> ScreenCorners() const;
    // Whether a screen point falls inside the (possibly rotated) rectangle.
    bool ContainsScreenPoint(const Vector2& screen) const;
    // The screen point in this rectangle's own space (pivot at 0,0, canvas units); false when the
    // rectangle has no area.
    bool ScreenPointToLocal(const Vector2& screen, Vector2& local) const;
    // The canvas it belongs to (the nearest Canvas on it or a parent), or nullptr.
    Canvas* GetCanvas() const;

    // The map from its own space (canvas units, pivot at 0,0) to screen pixels. The parent space is
    // the parent's RectTransform; an object holding a Canvas covers the screen whatever its own
    // values; an element whose parent has a plain Transform (or that has no parent) lays out in the
    // screen rectangle of its canvas (screen pixels / scale factor, or pixels with no canvas).
    // Computed from the parent chain on each call, so it always reflects the current values.
    UiMatrix LocalToScreenMatrix() const;
    Vector2 LocalToScreen(const Vector2& local) const { return LocalToScreenMatrix().Apply(local); }

    void Fields(FieldVisitor& visitor) override;
    void CopyLocalFrom(const Transform& other) override;

private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0, 0};
    Vector2 sizeDelta_{100, 100};
};

}  // namespace engine
