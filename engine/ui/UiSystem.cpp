#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

void CollectGraphics(const SceneObject& object, const Canvas& canvas, std::vector<Graphic*>& out) {
    if (!object.ActiveInHierarchy()) return;
    if (&object != &canvas.Owner() && object.GetComponent<Canvas>()) return;  // drawn as its own canvas
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->Enabled() && !graphic->IsDestroyPending()) out.push_back(graphic);
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) CollectGraphics(object.Child(i), canvas, out);
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {}

UiSystem::UiSystem(World& world, RenderSystem& renderSystem) : world_(world), renderSystem_(&renderSystem) {
    passId_ = renderSystem.AddPass(RENDER_PASS_ORDER, [this](Renderer& renderer) { Draw(renderer); });
}

UiSystem::~UiSystem() {
    if (renderSystem_) renderSystem_->RemovePass(passId_);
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
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return canvases;
}

std::vector<Graphic*> UiSystem::GraphicsInDrawOrder(const Canvas& canvas) {
    std::vector<Graphic*> graphics;
    CollectGraphics(canvas.Owner(), canvas, graphics);
    return graphics;
}

void UiSystem::Draw(Renderer& renderer) const {
    Canvas::SetScreenSize({static_cast<float>(renderer.Width()), static_cast<float>(renderer.Height())});
    for (Canvas* canvas : CanvasesInDrawOrder()) {
        for (Graphic* graphic : GraphicsInDrawOrder(*canvas)) {
            if (!graphic->GetRectTransform()) {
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
