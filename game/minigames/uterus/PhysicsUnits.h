#pragma once
// Sets the physics world's scale for the scene it sits in: while it exists the running
// PhysicsSystem uses _unitsPerMetre (world units per Box2D metre), and the scale it found comes
// back when it is destroyed with its scene. A scale that is not positive and finite is refused
// with an error naming the object; the world's scale then stays as it was.
#include "engine/core/Behaviour.h"

namespace Crossway::UterusMinigame {

class PhysicsUnits : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    float _unitsPerMetre = 1;
    float previous_ = 0;  // 0 while nothing was changed
};

}  // namespace Crossway::UterusMinigame
