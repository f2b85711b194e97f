/*
 * Enters the running game's behaviours in the engine's shared type registry, together with the two
 * Minigame methods that content can bind to buttons.
 */
#include "game/minigames/running/RunningTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/minigames/running/CameraView.h"
#include "game/minigames/running/Chicken.h"
#include "game/minigames/running/Minigame.h"
#include "game/minigames/running/MinigamePlayer.h"
#include "game/minigames/running/SidescrollingObject.h"
#include "game/minigames/running/WorldFollower.h"

void RegisterRunningTypes() {
    using namespace Crossway::Minigame;
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.RegisterComponent<Minigame>();
    // Methods are entered one by one: a registered component does not bring its methods along, so
    // a further one that content should bind needs its own line here.
    types.RegisterMethod<&Minigame::Restart>();
    types.RegisterMethod<&Minigame::GoBack>();
    types.RegisterComponent<MinigamePlayer>();
    types.RegisterComponent<SidescrollingObject>();
    types.RegisterComponent<Chicken>();
    types.RegisterComponent<WorldFollower>();
    types.RegisterComponent<CameraView>();
}
