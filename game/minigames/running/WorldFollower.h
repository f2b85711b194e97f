#pragma once
// Keeps its UI element over an object of the world: after every frame's updates the element's pivot
// moves to the screen point where the main camera shows the target's position plus _offset (world
// units). Lets a puppet made of UI pictures stand on a body the physics moves. Without a target or
// a camera it stays where it is.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class SceneObject;
}

namespace Crossway::Minigame {

class WorldFollower : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void LateUpdate() override;

private:
    engine::Ref<engine::SceneObject> _target;
    engine::Vector2 _offset;

    // The main camera as last found; looked for again once it has gone.
    engine::Ref<engine::Camera> camera_;
    // What the element was last placed for; nothing is worked out again while these stay.
    engine::Vector3 placedTarget_, placedCamera_;
    engine::Vector2 placedScreen_;
    bool placed_ = false;
};

}  // namespace Crossway::Minigame
