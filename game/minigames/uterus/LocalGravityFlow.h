#pragma once
// A trigger area that pushes what floats in it: every physics step, each rigid body with a collider
// inside gets the force Direction * Force (mass * world units / s^2). Colliders without a body stay.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/physics/ICollisionHandler2D.h"

namespace Crossway::UterusMinigame {

class LocalGravityFlow : public engine::Behaviour, public engine::ICollisionHandler2D {
public:
    engine::Vector2 Direction;
    float Force = 0;

    void OnTriggerStay2D(engine::Collider2D& other) override;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Crossway::UterusMinigame
