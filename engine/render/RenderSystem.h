#pragma once
// The per-frame draw of a world, run from World::OnDraw: clear the renderer's viewport with the
// main camera's background (black without a camera) and its bars with the bar colour, the world's
// sprites through the main camera (none without one; its output size is the viewport's), the
// registered passes, any requested screenshots (of the whole output), then Present.
//
// Sprites are every active and enabled SpriteRenderer and Drawable of every scene, lowest sorting
// order first; equal orders keep scene order, then hierarchy order (depth first, later siblings on
// top). A Drawable inside a UI canvas is left out: the UI system draws it. Passes run lowest order
// first, equal orders in the order added; a pass (or a Drawable) that throws is logged and the
// frame goes on.
//
// By default every frame is drawn. With SetRedrawEveryFrame(false) a frame is drawn only after
// RequestRedraw, RequestScreenshot or a change of the output size; other frames skip Present too,
// so the caller paces an idle loop itself. The world and renderer must outlive the system.
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class SceneObject;
class World;

class RenderSystem {
public:
    using PassId = int;

    // Where an object inside a UI canvas lies: the point (x, y) of its own space (canvas units,
    // y up) is at origin + x * xAxis + y * yAxis in screen pixels (bottom-left origin, y up).
    struct CanvasPlacement {
        Vector2 origin;
        Vector2 xAxis{1, 0};
        Vector2 yAxis{0, 1};
    };
    // Answers CanvasPlacementOf; the UI layer installs one while a UI system exists.
    using CanvasLookup = std::optional<CanvasPlacement> (*)(const SceneObject& object);

    // A behaviour other than a SpriteRenderer that draws among the sprites by the same sorting
    // order (particle emitters). Inside a UI canvas the UI system draws it instead, in the canvas's
    // hierarchy order, with the object's placement.
    class Drawable : public Behaviour {
    public:
        virtual int SortingOrder() const = 0;
        virtual void DrawInWorld(Renderer& renderer, const Camera& camera) const = 0;
        virtual void DrawInCanvas(Renderer& renderer, const CanvasPlacement& placement) const = 0;
    };

    // nullptr: every object is in the world.
    static void SetCanvasLookup(CanvasLookup lookup);
    // The object's placement when it lies inside a UI canvas, nullopt when it is in the world.
    static std::optional<CanvasPlacement> CanvasPlacementOf(const SceneObject& object);

    RenderSystem(World& world, Renderer& renderer);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    Renderer& GetRenderer() { return renderer_; }

    // Runs after the sprites each drawn frame, until removed.
    PassId AddPass(int order, std::function<void(Renderer&)> pass);
    // False when there is no such pass.
    bool RemovePass(PassId id);

    // Writes the next drawn frame (this one when called before the draw) to the file, as a PNG, then
    // calls done with whether the file was written (a failure is logged with its reason).
    void RequestScreenshot(std::filesystem::path file, std::function<void(bool saved)> done = {});

    void SetRedrawEveryFrame(bool everyFrame) { redrawEveryFrame_ = everyFrame; }
    bool RedrawEveryFrame() const { return redrawEveryFrame_; }
    // Draws the next frame even when not redrawing every frame.
    void RequestRedraw() { redrawRequested_ = true; }

    // What World::OnDraw runs: draws the frame when one is due.
    void OnDraw();
    // Draws one frame now, whatever is due.
    void DrawFrame();
    // Frames drawn so far.
    long long FramesDrawn() const { return framesDrawn_; }

private:
    struct Pass {
        PassId id;
        int order;
        std::function<void(Renderer&)> draw;
    };

    void DrawSprites(Camera& camera);

    World& world_;
    Renderer& renderer_;
    ListenerId drawListener_;
    std::vector<Pass> passes_;  // sorted by order, stable
    PassId lastPassId_ = 0;
    struct Screenshot {
        std::filesystem::path file;
        std::function<void(bool)> done;
    };
    std::vector<Screenshot> screenshots_;
    bool redrawEveryFrame_ = true;
    bool redrawRequested_ = true;
    int drawnWidth_ = 0;
    int drawnHeight_ = 0;
    long long framesDrawn_ = 0;
};

}  // namespace engine
