#pragma once
// One sperm cell of the uterus minigame. Every physics step it steers: while chasing it gets a push
// towards the egg at most once every SemenManager::MoveTime seconds; the one that touched the egg
// first (Impregnator) is drawn into it; the others (Dying) fade out at random, on average after
// 100 steps. It always faces the way it moves.
#include <limits>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/ICollisionHandler2D.h"

namespace engine {
class Rigidbody2D;
}

namespace Crossway::UterusMinigame {

class Semen : public engine::Behaviour, public engine::ICollisionHandler2D {
public:
    // The chance per physics step that a dying sperm is removed.
    static constexpr float DYING_CHANCE = 0.01f;

    // Game time of the last push; the lowest float at first, so the first step pushes.
    float LastMove = std::numeric_limits<float>::lowest();
    engine::Ref<engine::Rigidbody2D> PhysicsBody;
    float Speed = 0;
    bool Impregnator = false;
    bool Dying = false;

    // Sets off towards a point within one unit of the egg at Speed * PlayerChaseIncrease.
    void SetStartSpeed();

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void FixedUpdate() override;
};

}  // namespace Crossway::UterusMinigame
