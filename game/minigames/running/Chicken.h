#pragma once
// A flying chicken of the running game: the runner jumping into its trigger makes the device buzz,
// scatters feathers and plays the feather sound; the run goes on.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/ICollisionHandler2D.h"

namespace engine {
class ParticleSystem;
}

namespace Crossway::Minigame {

class Chicken : public engine::Behaviour, public engine::ICollisionHandler2D {
public:
    engine::Ref<engine::ParticleSystem> FeatherParticles;

    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Crossway::Minigame
