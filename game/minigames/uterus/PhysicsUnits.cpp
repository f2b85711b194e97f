/*
 * Swaps the physics scale in Awake and puts the old one back in OnDestroy; previous_ carries it
 * between the two.
 */
#include "game/minigames/uterus/PhysicsUnits.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/data/FieldVisitor.h"
#include "engine/physics/PhysicsSystem.h"

namespace Crossway::UterusMinigame {

void PhysicsUnits::Awake() {
    engine::PhysicsSystem* physics = engine::PhysicsSystem::CurrentOrNull();
    if (!physics) return;
    // Written as a negated comparison so that NaN is refused too; isfinite then stops infinity.
    if (!(_unitsPerMetre > 0) || !std::isfinite(_unitsPerMetre)) {
        engine::Log::Error("PhysicsUnits on '" + Path() + "': _unitsPerMetre is " + std::to_string(_unitsPerMetre) +
                           "; it must be a number above 0 (world units per metre), so the physics keeps its scale");
        return;
    }
    // Read before the new scale is set, as OnDestroy has no other record of it.
    previous_ = physics->UnitsPerMetre();
    physics->SetUnitsPerMetre(_unitsPerMetre);
}

void PhysicsUnits::OnDestroy() {
    engine::PhysicsSystem* physics = engine::PhysicsSystem::CurrentOrNull();
    // A previous_ of 0 means Awake changed nothing, so there is nothing to put back.
    if (physics && previous_ > 0) physics->SetUnitsPerMetre(previous_);
    previous_ = 0;
}

void PhysicsUnits::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("_unitsPerMetre", _unitsPerMetre);
}

}  // namespace Crossway::UterusMinigame
