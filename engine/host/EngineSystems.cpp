/*
 * Wires input, rendering, UI and physics to one world and steps that world frame by frame. With a
 * renderer, the UI system is built on the render system, so that one is made first.
 */
#include "engine/host/EngineSystems.h"

#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

namespace engine {

EngineSystems::EngineSystems(World& world, Renderer* renderer) : world_(world), renderer_(renderer), physics_(world) {
    input_.Attach(world_);
    if (renderer) {
        render_ = std::make_unique<RenderSystem>(world_, *renderer);
        ui_ = std::make_unique<UiSystem>(world_, *render_);
        SetOutputSize(renderer->OutputWidth(), renderer->OutputHeight());
    } else {
        ui_ = std::make_unique<UiSystem>(world_);
    }
    services_ = &world_.CreateObject("Engine");
    world_.KeepAcrossSceneLoads(*services_);
}

EngineSystems::~EngineSystems() = default;

void EngineSystems::SetOutputSize(int widthPixels, int heightPixels) {
    // Input and canvases take the same viewport, so pointer positions and UI layout agree.
    const Viewport viewport =
        renderer_ ? renderer_->ViewportFor(widthPixels, heightPixels) : Viewport::Whole(widthPixels, heightPixels);
    input_.SetViewport(viewport);
    Canvas::SetScreenSize(viewport.Size());
}

void EngineSystems::Step(double realDeltaSeconds) {
    world_.Step(realDeltaSeconds);
    // Tested after the step, so an event system that appears during the first frame is found and
    // no second one is added.
    if (Time::FrameCount() == 1 && !EventSystem::CurrentOrNull()) services_->AddComponent<EventSystem>();
}

}  // namespace engine
