#pragma once
// The runner: a jump (space key, or any touch on the screen) while it is on the ground, the landing
// on the "Ground", and the run's end on an "Obstacle" (a chicken among them clucks) while a run is
// under way. It shows the
// boy's puppet for a male player and the girl's otherwise, and destroys the other one.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/ICollisionHandler2D.h"

class CharacterAnimation;

namespace engine {
class Rigidbody2D;
}

namespace Crossway::Minigame {

class MinigamePlayer : public engine::Behaviour, public engine::ICollisionHandler2D {
public:
    static constexpr const char* GROUND_TAG = "Ground";
    static constexpr const char* OBSTACLE_TAG = "Obstacle";
    static constexpr const char* CHICKEN_NAME = "Chicken";

    // The upward speed a jump starts with, world units per second.
    int JumpForce = 0;
    // Set by a jump, cleared by landing on the ground; a runner authored in the air walks on landing.
    bool InTheAir = false;
    engine::Ref<engine::Rigidbody2D> PhysicsBody;
    // The puppet in use, chosen at start.
    engine::Ref<::CharacterAnimation> CharacterAnimation;
    engine::Ref<::CharacterAnimation> GirlCharacter;
    engine::Ref<::CharacterAnimation> BoyCharacter;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    // A held touch thus jumps again at every landing. No jump once the run has ended.
    void Update() override;

private:
    void Jump();
};

}  // namespace Crossway::Minigame
