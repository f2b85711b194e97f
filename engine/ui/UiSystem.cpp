/*
 * Walks the world's canvases to draw their contents and to find the graphics under a point. Both
 * jobs start from CanvasesInDrawOrder and the same hierarchy walk, so what is drawn last is hit
 * first. Drawables get a placement worked out from their transform, by the function that is also
 * installed as the render system's canvas lookup while any UI system lives. Draw stores the
 * renderer's size as the screen size, which RaycastAll then uses as its bounds.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <optional>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The canvas's behaviours of type T (Graphic, or any drawn Behaviour) in draw order.
template <class T>
void CollectDrawn(const SceneObject& object, const Canvas& canvas, std::vector<T*>& out) {
    // Ends the walk for the whole subtree, whereas a disabled component further down drops only
    // itself.
    if (!object.ActiveInHierarchy()) return;
    if (&object != &canvas.Owner() && object.GetComponent<Canvas>()) return;  // drawn as its own canvas
    for (T* drawn : object.GetComponents<T>()) {
        if (!drawn->Enabled() || drawn->IsDestroyPending()) continue;
        // Draw collects with T = Behaviour, so this test is what keeps out components that draw
        // nothing. Draw relies on it when it casts whatever is not a Drawable to Graphic.
        if (dynamic_cast<Graphic*>(drawn) || dynamic_cast<RenderSystem::Drawable*>(drawn)) out.push_back(drawn);
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) CollectDrawn(object.Child(i), canvas, out);
}

// An object's own space mapped to screen pixels. An object with a plain Transform in a canvas
// sits at its local position in its parent's own space (the parent's pivot at 0,0).
std::optional<RenderSystem::CanvasPlacement> PlacementInCanvas(const SceneObject& object) {
    const Canvas* canvas = object.GetComponentInParent<Canvas>();
    if (!canvas) return std::nullopt;
    UiMatrix toScreen;
    const Transform& transform = object.GetTransform();
    if (const auto* rect = dynamic_cast<const RectTransform*>(&transform)) {
        toScreen = rect->LocalToScreenMatrix();
    } else {
        const SceneObject* parent = object.Parent();
        const auto* parentRect = parent ? dynamic_cast<const RectTransform*>(&parent->GetTransform()) : nullptr;
        const float scale = canvas->ScaleFactor();
        // Without a parent rectangle only the canvas scale applies: at scale 2 a local position of
        // (10, 5) lands at (20, 10).
        const UiMatrix parentToScreen =
            parentRect ? parentRect->LocalToScreenMatrix() : UiMatrix::Scaling({scale, scale});
        const Vector3 position = transform.LocalPosition();
        const Vector3 localScale = transform.LocalScale();
        // Applied from right to left: scale, rotate, move, then the parent's map. In another order
        // the object's own scale or rotation would also act on its position.
        toScreen = parentToScreen * UiMatrix::Translation({position.x, position.y}) *
                   UiMatrix::Rotation(transform.LocalRotation()) * UiMatrix::Scaling({localScale.x, localScale.y});
    }
    const Vector2 origin = toScreen.Apply({0, 0});
    // Subtracting the origin cancels the translation and leaves the two axes as screen vectors; at
    // scale 2 without rotation they are (2, 0) and (0, 2).
    return RenderSystem::CanvasPlacement{origin, toScreen.Apply({1, 0}) - origin, toScreen.Apply({0, 1}) - origin};
}

int& LiveUiSystems() {
    static int count = 0;
    return count;
}

// Compares the count before the increment, so the lookup is installed only on the step from 0 to
// 1.
void AddUiSystem() {
    if (LiveUiSystems()++ == 0) RenderSystem::SetCanvasLookup(&PlacementInCanvas);
}

// The lookup is one slot shared by every system: destroying one of two leaves the count at 1 and
// the lookup in place for the other.
void RemoveUiSystem() {
    if (--LiveUiSystems() == 0) RenderSystem::SetCanvasLookup(nullptr);
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) { AddUiSystem(); }

UiSystem::UiSystem(World& world, RenderSystem& renderSystem) : world_(world), renderSystem_(&renderSystem) {
    // The pass holds this, so it must be removed before the system goes away; the destructor does
    // that with passId_.
    passId_ = renderSystem.AddPass(RENDER_PASS_ORDER, [this](Renderer& renderer) { Draw(renderer); });
    AddUiSystem();
}

UiSystem::~UiSystem() {
    // Null for a system made without a render system, which has no pass to remove.
    if (renderSystem_) renderSystem_->RemovePass(passId_);
    RemoveUiSystem();
}

std::vector<Canvas*> UiSystem::CanvasesInDrawOrder() const {
    std::vector<Canvas*> canvases;
    for (Scene* scene : world_.Scenes()) {
        for (SceneObject* root : scene->Roots()) {
            for (Canvas* canvas : root->GetComponentsInChildren<Canvas>()) {
                if (canvas->IsActiveAndEnabled() && !canvas->IsDestroyPending()) canvases.push_back(canvas);
            }
        }
    }
    // Stability keeps scene and hierarchy order between equals: A(1), B(0), C(1) become B, A, C.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return canvases;
}

std::vector<Graphic*> UiSystem::GraphicsInDrawOrder(const Canvas& canvas) {
    std::vector<Graphic*> graphics;
    CollectDrawn(canvas.Owner(), canvas, graphics);
    return graphics;
}

void UiSystem::Draw(Renderer& renderer) const {
    // Set before any canvas is walked, so that this frame's layout uses the current size.
    Canvas::SetScreenSize({static_cast<float>(renderer.Width()), static_cast<float>(renderer.Height())});
    for (Canvas* canvas : CanvasesInDrawOrder()) {
        std::vector<Behaviour*> drawn;
        CollectDrawn(canvas->Owner(), *canvas, drawn);
        for (Behaviour* behaviour : drawn) {
            // Tested before Graphic, so a behaviour that is both is drawn only through
            // DrawInCanvas.
            if (const auto* drawable = dynamic_cast<const RenderSystem::Drawable*>(behaviour)) {
                const auto placement = PlacementInCanvas(drawable->Owner());
                if (placement) GuardCallback(drawable, "Draw", [&] { drawable->DrawInCanvas(renderer, *placement); });
                continue;
            }
            Graphic* graphic = static_cast<Graphic*>(behaviour);
            if (!graphic->GetRectTransform()) {
                // Remembered on the graphic so that the warning does not repeat every frame.
                if (!graphic->reportedMissingRect_) {
                    graphic->reportedMissingRect_ = true;
                    Log::Warning("'" + graphic->Path() + "' has a " + TypeNameOf(*graphic) +
                                 " but a plain Transform, so it is not drawn; give the object a RectTransform "
                                 "(SceneObject::ReplaceTransform<RectTransform>())");
                }
                continue;
            }
            GuardCallback(graphic, "Draw", [&] { graphic->Draw(renderer); });
        }
    }
}

std::vector<Graphic*> UiSystem::RaycastAll(const Vector2& screen) const {
    std::vector<Graphic*> hits;
    const Vector2 size = Canvas::ScreenSize();
    // Both edges count as inside. Written as a negated "all true" test so that a NaN coordinate is
    // rejected too.
    if (!(screen.x >= 0 && screen.y >= 0 && screen.x <= size.x && screen.y <= size.y)) return hits;
    std::vector<Canvas*> canvases = CanvasesInDrawOrder();
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        std::vector<Graphic*> graphics = GraphicsInDrawOrder(**canvas);
        for (auto graphic = graphics.rbegin(); graphic != graphics.rend(); ++graphic) {
            if ((*graphic)->RaycastTarget() && (*graphic)->HitsScreenPoint(screen)) hits.push_back(*graphic);
        }
    }
    return hits;
}

Graphic* UiSystem::Raycast(const Vector2& screen) const {
    std::vector<Graphic*> hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace engine
