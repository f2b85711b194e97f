/*
 * Draws a world's frame in a fixed order whenever World::OnDraw fires and a frame is due, or at
 * once through DrawFrame. The constructor hooks the listener up and the destructor takes it off
 * again. Passes are held sorted as they are added, while sprites are gathered and sorted anew each
 * frame. The canvas lookup is one function pointer shared by all render systems of the process.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <exception>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

RenderSystem::CanvasLookup& InstalledCanvasLookup() {
    static RenderSystem::CanvasLookup lookup = nullptr;
    return lookup;
}

}  // namespace

void RenderSystem::SetCanvasLookup(CanvasLookup lookup) { InstalledCanvasLookup() = lookup; }

std::optional<RenderSystem::CanvasPlacement> RenderSystem::CanvasPlacementOf(const SceneObject& object) {
    const CanvasLookup lookup = InstalledCanvasLookup();
    return lookup ? lookup(object) : std::nullopt;
}

// The listener captures this, so the object must stay at its address and the destructor must
// remove the listener before the object goes.
RenderSystem::RenderSystem(World& world, Renderer& renderer) : world_(world), renderer_(renderer) {
    drawListener_ = world_.OnDraw.AddListener([this] { OnDraw(); });
}

RenderSystem::~RenderSystem() { world_.OnDraw.RemoveListener(drawListener_); }

RenderSystem::PassId RenderSystem::AddPass(int order, std::function<void(Renderer&)> pass) {
    if (!pass) throw ArgumentError("AddPass needs a function to draw with, not an empty one");
    const PassId id = ++lastPassId_;
    // upper_bound finds the place after equal orders: adding order 10 to 0, 10, 10, 20 inserts it
    // at index 3, just before the 20. A lower bound would put the newest of equals first.
    const auto after = std::upper_bound(passes_.begin(), passes_.end(), order,
                                        [](int wanted, const Pass& held) { return wanted < held.order; });
    passes_.insert(after, Pass{id, order, std::move(pass)});
    return id;
}

bool RenderSystem::RemovePass(PassId id) {
    return std::erase_if(passes_, [id](const Pass& pass) { return pass.id == id; }) > 0;
}

void RenderSystem::RequestScreenshot(std::filesystem::path file, std::function<void(bool saved)> done) {
    screenshots_.push_back({std::move(file), std::move(done)});
}

void RenderSystem::OnDraw() {
    // The drawn size starts at 0 x 0, so the first call on a real output counts as resized.
    const bool resized = renderer_.OutputWidth() != drawnWidth_ || renderer_.OutputHeight() != drawnHeight_;
    if (redrawEveryFrame_ || redrawRequested_ || resized || !screenshots_.empty()) DrawFrame();
}

void RenderSystem::DrawFrame() {
    // Cleared before drawing, so that a redraw requested by a pass or a callback during this frame
    // still brings about the next one.
    redrawRequested_ = false;
    drawnWidth_ = renderer_.OutputWidth();
    drawnHeight_ = renderer_.OutputHeight();
    Camera* camera = Camera::Main(world_);
    // A clip left over from earlier drawing would otherwise cut the sprites.
    renderer_.SetClip(std::nullopt);
    renderer_.Clear(camera ? camera->BackgroundColor() : Color::black);
    if (camera) {
        camera->SetOutputSize({static_cast<float>(renderer_.Width()), static_cast<float>(renderer_.Height())});
        DrawSprites(*camera);
    }
    // A pass may add or remove passes; those changes apply from the next frame.
    const std::vector<Pass> passes = passes_;
    for (const Pass& pass : passes) {
        try {
            pass.draw(renderer_);
        } catch (const std::exception& error) {
            Log::Error("draw pass " + std::to_string(pass.order) + " failed: " + DescribeException(error));
        }
        // Runs after a pass that threw too, so its clip does not reach the next pass.
        renderer_.SetClip(std::nullopt);
    }
    // A done callback may ask for another screenshot: that one waits for the next frame.
    std::vector<Screenshot> asked;
    asked.swap(screenshots_);
    for (const Screenshot& shot : asked) {
        const bool saved = renderer_.SaveScreenshot(shot.file);
        if (saved) Log::Info("screenshot saved to " + shot.file.string());
        if (shot.done) shot.done(saved);
    }
    // Comes after the screenshots because SDL does not promise the back buffer's contents once it
    // has been presented.
    renderer_.Present();
    ++framesDrawn_;
}

void RenderSystem::DrawSprites(Camera& camera) {
    // Exactly one of the two pointers is set; the drawing loop tells the kinds apart by that.
    struct Item {
        const SpriteRenderer* sprite;
        const Drawable* drawable;
        int order;
    };
    std::vector<Item> items;
    for (Scene* scene : world_.Scenes()) {
        for (SceneObject* root : scene->Roots()) {
            for (Behaviour* behaviour : root->GetComponentsInChildren<Behaviour>()) {
                if (!behaviour->Enabled() || behaviour->IsDestroyPending()) continue;
                if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(behaviour)) {
                    items.push_back({sprite, nullptr, sprite->SortingOrder()});
                } else if (const auto* drawable = dynamic_cast<const Drawable*>(behaviour)) {
                    if (CanvasPlacementOf(drawable->Owner())) continue;  // the UI system draws it
                    items.push_back({nullptr, drawable, drawable->SortingOrder()});
                }
            }
        }
    }
    // Equal orders must keep the order they were gathered in, which a plain sort would not
    // promise.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    for (const Item& item : items) {
        if (item.sprite) {
            item.sprite->Draw(renderer_, camera);
        } else {
            GuardCallback(item.drawable, "Draw", [&] { item.drawable->DrawInWorld(renderer_, camera); });
        }
    }
}

}  // namespace engine
