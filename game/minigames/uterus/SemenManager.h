#pragma once
// Releases the sperm of the uterus minigame: SpawnEnemies opens the vaginal entrance and spawns
// copies of EnemyTemplate under this object for a while, at a rate shaped by SpawnFalloff over the
// spawn period (0 at its start, 1 at its end). One instance per scene (Instance).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"

namespace engine {
class Collider2D;
}

namespace Crossway::UterusMinigame {

class PlayerController;
class Semen;

class SemenManager : public engine::Behaviour {
public:
    // Seconds between two chase pushes of one sperm.
    static int MoveTime;
    static float PlayerChaseIncrease;
    static engine::Ref<SemenManager> Instance;

    engine::Ref<PlayerController> Player;
    // An inactive object with a Semen, its Rigidbody2D and a collider; each spawn is a copy.
    engine::Ref<Semen> EnemyTemplate;
    engine::AnimationCurve SpawnFalloff;
    int MinMoveSpeed = 20;
    // Exclusive unless equal to MinMoveSpeed.
    int MaxMoveSpeed = 20;
    // Removed (with its object) when spawning starts.
    engine::Ref<engine::Collider2D> VaginalEntrance;
    std::vector<engine::Ref<Semen>> AllSemen;

    // Starts SpawnRoutine on the instance; nothing happens without one.
    static void SpawnEnemies(float ratePrSec, float duration);
    // The egg's world position (the sperm's own when there is no egg).
    static engine::Vector2 PlayerInSight(Semen& semen);
    // Every other sperm still in the scene starts dying.
    static void DestroyAllSemenExceptOne(Semen* theOne);

    engine::Routine SpawnRoutine(float ratePrSec, float duration);
    // One copy of EnemyTemplate under this object, at a speed drawn from MinMoveSpeed..MaxMoveSpeed.
    Semen* Spawn();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Crossway::UterusMinigame
