#pragma once
// Draws the world's UI and answers which UI element lies under a screen point.
//
// Each frame, every active and enabled Canvas of the world's scenes is drawn in sorting order
// (equal orders: scene order, then hierarchy order), and inside a canvas every active and enabled
// Graphic and RenderSystem::Drawable in hierarchy order: parents before children, earlier siblings
// first, so later ones are on top. A canvas nested in another is drawn on its own, by its own
// sorting order. While a UI system exists it tells the render system which objects lie in a canvas
// (RenderSystem::CanvasPlacementOf) so that their drawables leave the world and draw here.
//
// Screen points are pixels of the renderer's viewport (the whole window, or its letterboxed 16:9
// rectangle; see Viewport) from its bottom-left, y up; the renderer's pixels have y down. The
// screen size for layout (Canvas::ScreenSize) is the viewport's, taken from the renderer at each
// draw. Points outside the screen (in a letterbox bar) hit nothing.
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class Graphic;
class Renderer;
class RenderSystem;
class World;

class UiSystem {
public:
    // After the world's sprites.
    static constexpr int RENDER_PASS_ORDER = 100;

    // Draws only when asked (Draw); the world must outlive the system.
    explicit UiSystem(World& world);
    // Draws as a pass of the render system's frame (at RENDER_PASS_ORDER) until destroyed; the world
    // and the render system must outlive it.
    UiSystem(World& world, RenderSystem& renderSystem);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void Draw(Renderer& renderer) const;

    // Every graphic under the screen point that takes raycasts, topmost first: canvases by sorting
    // order from the highest, and inside one the reverse of the draw order. Only active and enabled
    // graphics whose RaycastTarget is set and whose (rotated) rectangle contains the point count;
    // a point outside 0..Canvas::ScreenSize() hits nothing, whatever reaches past the screen.
    std::vector<Graphic*> RaycastAll(const Vector2& screen) const;
    // The first of RaycastAll, or nullptr.
    Graphic* Raycast(const Vector2& screen) const;

    // The canvases in draw order, and a canvas's graphics in draw order.
    std::vector<Canvas*> CanvasesInDrawOrder() const;
    static std::vector<Graphic*> GraphicsInDrawOrder(const Canvas& canvas);

private:
    World& world_;
    RenderSystem* renderSystem_ = nullptr;
    int passId_ = 0;
};

}  // namespace engine
