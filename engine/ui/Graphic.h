#pragma once
// The base of every drawable UI element: a colour (tint and alpha) and whether pointer raycasts may
// hit it. It lives on an object whose transform is a RectTransform under a Canvas; the UI system
// calls Draw once a frame for each active and enabled graphic, in hierarchy order.
#include "engine/core/Behaviour.h"
#include "engine/core/SceneChanges.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Renderer;
class RectTransform;

class Graphic : public Behaviour {
public:
    const engine::Color& Color() const { return _color; }
    void SetColor(const engine::Color& color) { _color = color; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { SceneChanges::Assign(_raycastTarget, value); }

    // Draws into the renderer, whose pixels have y down; the screen size is Canvas::ScreenSize().
    virtual void Draw(Renderer& renderer) = 0;
    // Whether a screen point (pixels, y up) hits it; by default its (rotated) rectangle.
    virtual bool HitsScreenPoint(const Vector2& screen) const;

    // The owner's transform as a RectTransform, or nullptr while it is a plain Transform.
    RectTransform* GetRectTransform() const;

    void Fields(FieldVisitor& visitor) override;

protected:
    // Screen (y up) to renderer pixels (y down).
    static Vector2 ScreenToPixel(const Vector2& screen);

private:
    friend class UiSystem;

    engine::Color _color = engine::Color::white;
    bool _raycastTarget = true;
    bool reportedMissingRect_ = false;
};

}  // namespace engine
