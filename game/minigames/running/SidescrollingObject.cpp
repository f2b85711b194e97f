/*
 * Scrolls one object per frame while a run is under way and sends it back to the right once it has
 * passed the end. Start fixes the speed, and LateUpdate then moves the object, wraps it round or
 * lets it cluck. HasClucked and RespawnIndex carry the state from one pass to the next.
 */
#include "game/minigames/running/SidescrollingObject.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/particles/ParticleSystem.h"
#include "game/core/GameManager.h"
#include "game/speech/AudioController.h"

namespace Crossway::Minigame {

void SidescrollingObject::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("ObjectType", ObjectType);
    visitor.Field("HasClucked", HasClucked);
    visitor.Field("RespawnPositionsAdjustments", RespawnPositionsAdjustments);
    visitor.Field("RespawnIndex", RespawnIndex);
}

// Looked up once, so a later change of ObjectType does not alter the speed.
void SidescrollingObject::Start() { objectSpeed = Minigame::GetObjectSpeed(ObjectType); }

int SidescrollingObject::NextRespawnAdjustMent() {
    if (RespawnPositionsAdjustments.empty()) return 0;
    // After the last entry the index stands one past the end and is wrapped here, on the next
    // call: {5, -2} gives 5, -2, 5.
    if (RespawnIndex < 0 || RespawnIndex >= static_cast<int>(RespawnPositionsAdjustments.size())) RespawnIndex = 0;
    return RespawnPositionsAdjustments[static_cast<size_t>(RespawnIndex++)];
}

void SidescrollingObject::LateUpdate() {
    if (!GameManager::MiniGameRunning) return;
    const Minigame& game = Minigame::Instance();
    engine::Transform& transform = GetTransform();
    engine::Vector3 position = transform.Position();
    position.x += engine::Time::DeltaTime() * objectSpeed;
    if (position.x <= game.EndXPos) {
        // Added to the present position, not assigned, so the overshoot is kept and the spacing
        // between objects does not drift with the frame time. With StartXPos 40 and an adjustment
        // of 3, an object at -20.5 comes back at 22.5.
        position.x += game.StartXPos + static_cast<float>(NextRespawnAdjustMent());
        HasClucked = false;
        if (ObjectType == Minigame::ObjectType::flying) {
            if (auto* feathers = Owner().GetComponentInChildren<engine::ParticleSystem>(true)) feathers->Clear();
        }
    } else if (ObjectType == Minigame::ObjectType::flying && !HasClucked && position.x <= game.CluckPos) {
        HasClucked = true;
        AudioController::PlayRandomChicken();
    }
    transform.SetPosition(position);
}

}  // namespace Crossway::Minigame
