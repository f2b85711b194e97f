/*
 * Adds the minigame's seven behaviours to the engine's shared type registry, one template call for
 * each class, so the headers of all seven have to be included here. It keeps no state of its own
 * and leaves the registry to deal with each type.
 */
#include "game/minigames/uterus/UterusTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/minigames/uterus/EventPopupManager.h"
#include "game/minigames/uterus/LocalGravityFlow.h"
#include "game/minigames/uterus/PhysicsUnits.h"
#include "game/minigames/uterus/PlayerController.h"
#include "game/minigames/uterus/Semen.h"
#include "game/minigames/uterus/SemenManager.h"
#include "game/minigames/uterus/UterusEventTrigger.h"

void RegisterUterusTypes() {
    using namespace Crossway::UterusMinigame;
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();

    types.RegisterComponent<PlayerController>();
    types.RegisterComponent<Semen>();
    types.RegisterComponent<SemenManager>();
    types.RegisterComponent<EventPopupManager>();
    types.RegisterComponent<UterusEventTrigger>();
    types.RegisterComponent<LocalGravityFlow>();
    types.RegisterComponent<PhysicsUnits>();
}
