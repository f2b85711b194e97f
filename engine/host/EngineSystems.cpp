#include "engine/host/EngineSystems.h"

#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

namespace engine {

EngineSystems::EngineSystems(World& world, Renderer* renderer) : world_(world), physics_(world) {
    input_.Attach(world_);
    if (renderer) {
        render_ = std::make_unique<RenderSystem>(world_, *renderer);
        ui_ = std::make_unique<UiSystem>(world_, *render_);
        SetScreenSize(renderer->Width(), renderer->Height());
    } else {
        ui_ = std::make_unique<UiSystem>(world_);
    }
    services_ = &world_.CreateObject("Engine");
    world_.KeepAcrossSceneLoads(*services_);
}

EngineSystems::~EngineSystems() = default;

void EngineSystems::SetScreenSize(int widthPixels, int heightPixels) {
    input_.SetScreenSize(widthPixels, heightPixels);
    Canvas::SetScreenSize({static_cast<float>(widthPixels), static_cast<float>(heightPixels)});
}

void EngineSystems::Step(double realDeltaSeconds) {
    world_.Step(realDeltaSeconds);
    if (Time::FrameCount() == 1 && !EventSystem::CurrentOrNull()) services_->AddComponent<EventSystem>();
}

}  // namespace engine
