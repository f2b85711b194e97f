#pragma once
// The world's systems as the program runs them: input (attached to the world), drawing of sprites
// and UI into a renderer, UI raycasts and physics, and the "Engine" object kept across scene loads
// that holds the program's own services (the script player). The program and test rigs make one
// beside their world; the world (and the renderer, when given) must outlive it.
//
// Step runs one frame of the world; after the first frame it adds an event system to the services
// when no scene brought one (a persistent event system in the first scene wins).
#include <memory>

#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

class Renderer;
class SceneObject;
class World;

class EngineSystems {
public:
    // Without a renderer nothing is drawn; UI raycasts and layout still work.
    EngineSystems(World& world, Renderer* renderer);
    ~EngineSystems();
    EngineSystems(const EngineSystems&) = delete;
    EngineSystems& operator=(const EngineSystems&) = delete;

    World& GetWorld() { return world_; }
    InputSystem& Input() { return input_; }
    // Null without a renderer.
    RenderSystem* Render() { return render_.get(); }
    UiSystem& Ui() { return *ui_; }
    PhysicsSystem& Physics() { return physics_; }
    SceneObject& Services() { return *services_; }

    // The output (window) size in pixels: its viewport, by the renderer's rule (the whole output
    // without a renderer), places pointer positions and sizes the canvases. Called on each resize;
    // the renderer's own size is taken when the systems are made.
    void SetOutputSize(int widthPixels, int heightPixels);
    void Step(double realDeltaSeconds);

private:
    World& world_;
    Renderer* renderer_;
    InputSystem input_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<UiSystem> ui_;
    PhysicsSystem physics_;
    SceneObject* services_ = nullptr;
};

}  // namespace engine
