/*
 * Keeps the scene's current manager in Instance, through which the static functions reach the egg
 * and the spawned sperm. SpawnEnemies starts a routine that decides at each physics step whether
 * to call Spawn, and Spawn records each new sperm in AllSemen. DestroyAllSemenExceptOne later
 * walks that list to set their Dying flags; the removal itself is left to each sperm.
 */
#include "game/minigames/uterus/SemenManager.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider2D.h"
#include "game/minigames/uterus/PlayerController.h"
#include "game/minigames/uterus/Semen.h"

namespace Crossway::UterusMinigame {

int SemenManager::MoveTime = 3;
float SemenManager::PlayerChaseIncrease = 2.5f;
engine::Ref<SemenManager> SemenManager::Instance;

void SemenManager::Awake() { Instance.Reset(this); }

void SemenManager::OnDestroy() {
    // The check keeps a manager that goes late from clearing the reference to one that has since
    // taken its place.
    if (Instance.Get() == this) Instance.Reset();
}

void SemenManager::SpawnEnemies(float ratePrSec, float duration) {
    if (SemenManager* manager = Instance.Get()) manager->StartRoutine(manager->SpawnRoutine(ratePrSec, duration));
}

engine::Vector2 SemenManager::PlayerInSight(Semen& semen) {
    SemenManager* manager = Instance.Get();
    PlayerController* egg = manager ? manager->Player.Get() : nullptr;
    const engine::Vector3 at = (egg ? egg->GetTransform() : semen.GetTransform()).Position();
    return {at.x, at.y};
}

void SemenManager::DestroyAllSemenExceptOne(Semen* theOne) {
    SemenManager* manager = Instance.Get();
    if (!manager) return;
    for (engine::Ref<Semen>& semen : manager->AllSemen) {
        // AllSemen is not pruned, so references to sperm already destroyed come back null and are
        // skipped.
        if (Semen* other = semen.Get(); other && other != theOne) other->Dying = true;
    }
}

engine::Routine SemenManager::SpawnRoutine(float ratePrSec, float duration) {
    const double end = engine::Time::GameTime() + duration;
    if (engine::Collider2D* entrance = VaginalEntrance.Get()) engine::Destroy(entrance->Owner());
    while (engine::Time::GameTime() < end) {
        co_await engine::NextFixedStep();
        const double now = engine::Time::GameTime();
        // With a duration of 10 and 4 seconds left, progress is 1 - 4 / 10 = 0.6. The wait comes
        // after the loop's test, so the last step can lie slightly past 1.
        const float progress = duration > 0 ? static_cast<float>(1.0 - (end - now) / duration) : 1.0f;
        const float p = SpawnFalloff.Evaluate(progress);
        // The rate becomes a chance per step: p = 1, 5 per second and a step of 0.02 s give 0.1.
        // At most one sperm appears per step, however high the rate.
        if (engine::Random::Value() < p * ratePrSec * engine::Time::FixedDeltaTime()) Spawn();
    }
}

Semen* SemenManager::Spawn() {
    Semen* source = EnemyTemplate.Get();
    if (!source) {
        engine::Log::Warning("SemenManager on '" + Path() + "' has no EnemyTemplate to spawn");
        return nullptr;
    }
    engine::SceneObject& copy = engine::Instantiate(source->Owner(), &Owner());
    copy.SetActive(true);
    Semen* semen = copy.GetComponent<Semen>();
    if (!semen) return nullptr;
    AllSemen.emplace_back(semen);
    // Speed has to be set before SetStartSpeed, which multiplies the starting velocity by it.
    semen->Speed = static_cast<float>(engine::Random::Range(MinMoveSpeed, MaxMoveSpeed));
    semen->SetStartSpeed();
    return semen;
}

void SemenManager::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("Player", Player);
    visitor.Field("EnemyTemplate", EnemyTemplate);
    visitor.Field("SpawnFalloff", SpawnFalloff);
    visitor.Field("MinMoveSpeed", MinMoveSpeed);
    visitor.Field("MaxMoveSpeed", MaxMoveSpeed);
    visitor.Field("VaginalEntrance", VaginalEntrance);
}

}  // namespace Crossway::UterusMinigame
