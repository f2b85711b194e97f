/*
 * Makes the AppSharing behaviour known to the engine's shared type registry.
 */
#include "game/minigames/sharing/SharingTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/minigames/sharing/AppSharing.h"

void RegisterSharingTypes() { engine::TypeRegistry::Instance().RegisterComponent<AppSharing>(); }
