#pragma once
// Gives the main camera this scene's view while the scene is loaded: its half-height in world units
// and its background colour from Start, and the camera's own values back when this object goes
// (the scene unloads). The main camera survives scene loads and takes only a scene camera's
// position, so a world-space scene states the rest of its view here.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Camera;
}

namespace Crossway::Minigame {

class CameraView : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    float _orthographicSize = 5;
    engine::Color _backgroundColor = engine::Color::black;

    engine::Ref<engine::Camera> camera_;
    float savedSize_ = 0;
    engine::Color savedColor_;
};

}  // namespace Crossway::Minigame
