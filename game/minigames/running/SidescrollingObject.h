#pragma once
// An object of the running game's scenery or obstacles that scrolls by its type's speed (game time,
// so it speeds up with the run) and, once it is at or left of the game's EndXPos, comes back
// StartXPos plus its next respawn adjustment further right. A flying chicken clucks once per pass,
// when it first is at or left of CluckPos. It stands still while no run is under way.
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/minigames/running/Minigame.h"

namespace Crossway::Minigame {

class SidescrollingObject : public engine::Behaviour {
public:
    Minigame::ObjectType ObjectType = Minigame::ObjectType::ground;
    bool HasClucked = false;
    // World units added to StartXPos at each respawn, in turn, starting over after the last.
    std::vector<int> RespawnPositionsAdjustments;
    int RespawnIndex = 0;
    // From the game's TypeSpeeds at start; 0 (standing still) when its type has no entry.
    float objectSpeed = 0;

    // 0 without adjustments; otherwise the one at RespawnIndex (back to the first past the end),
    // and the index moves on.
    int NextRespawnAdjustMent();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace Crossway::Minigame
