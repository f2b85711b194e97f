/*
 * Applies a constant push through the physics callback for colliders that stay inside the area.
 */
#include "game/minigames/uterus/LocalGravityFlow.h"

#include "engine/data/FieldVisitor.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace Crossway::UterusMinigame {

void LocalGravityFlow::OnTriggerStay2D(engine::Collider2D& other) {
    // Direction is not normalised, so its length counts: (0, 2) with a Force of 3 pushes with (0,
    // 6).
    if (engine::Rigidbody2D* body = other.AttachedRigidbody()) body->AddForce(Direction * Force);
}

void LocalGravityFlow::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("Direction", Direction);
    visitor.Field("Force", Force);
}

}  // namespace Crossway::UterusMinigame
