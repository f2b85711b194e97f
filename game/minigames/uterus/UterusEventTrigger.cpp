/*
 * Compares the entering collider's tag and passes the area's own Event, exposed through Fields, to
 * EventPopupManager; a collider with another tag has no effect.
 */
#include "game/minigames/uterus/UterusEventTrigger.h"

#include "engine/data/FieldVisitor.h"
#include "engine/physics/Collider2D.h"
#include "game/minigames/uterus/EventPopupManager.h"

namespace Crossway::UterusMinigame {

void UterusEventTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.CompareTag("Player")) EventPopupManager::StartUterusEvent(Event);
}

void UterusEventTrigger::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("Event", Event);
}

}  // namespace Crossway::UterusMinigame
