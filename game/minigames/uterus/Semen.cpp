/*
 * Steers a sperm through its Rigidbody2D, aiming at whatever point SemenManager::PlayerInSight
 * returns. The flags Dying and Impregnator are its state: with neither set it chases, and with
 * either set it ignores collisions. The first contact with a collider tagged "Player" sets
 * Impregnator here and, through the manager, Dying on the others, so their next FixedUpdate takes
 * another branch.
 */
#include "game/minigames/uterus/Semen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/minigames/uterus/EventPopupManager.h"
#include "game/minigames/uterus/PlayerController.h"
#include "game/minigames/uterus/SemenManager.h"
#include "game/speech/AudioController.h"

namespace Crossway::UterusMinigame {

namespace {
constexpr float RADIANS_TO_DEGREES = 57.29578f;

engine::Vector2 Flat(const engine::Vector3& v) { return {v.x, v.y}; }
}  // namespace

void Semen::SetStartSpeed() {
    engine::Rigidbody2D* body = PhysicsBody.Get();
    if (!body) return;
    // Without an egg PlayerInSight gives the sperm's own position, so the random offset alone
    // decides the direction.
    const engine::Vector2 aim = SemenManager::PlayerInSight(*this) + engine::Random::InsideUnitCircle();
    body->SetVelocity((aim - Flat(GetTransform().Position())).Normalized() * Speed * SemenManager::PlayerChaseIncrease);
}

void Semen::FixedUpdate() {
    engine::Rigidbody2D* body = PhysicsBody.Get();
    if (Dying) {
        if (engine::Random::Value() < DYING_CHANCE) engine::Destroy(Owner());
    } else if (body) {
        const engine::Vector2 toEgg = SemenManager::PlayerInSight(*this) - Flat(GetTransform().Position());
        const float now = static_cast<float>(engine::Time::GameTime());
        if (Impregnator) {
            // The velocity grows with the distance, so the approach slows near the egg: at Speed
            // 20, a gap of 3 units gives 60 and a gap of 1 gives 20.
            body->SetVelocity(toEgg * Speed);
        } else if (LastMove < now - static_cast<float>(SemenManager::MoveTime)) {
            // Normalizing makes the push independent of distance, while Speed counts cubed: 20
            // gives 20 * 20 * 20 * 2.5 = 20000.
            body->AddForce(toEgg.Normalized() * Speed * Speed * Speed * SemenManager::PlayerChaseIncrease);
            LastMove = now;
        }
    }
    if (body) {
        const engine::Vector2 velocity = body->Velocity();
        // A body at rest keeps its last rotation, because atan2(0, 0) would turn it to 0 degrees.
        // A velocity of (0, 5) gives 90.
        if (velocity.SqrMagnitude() > 0) GetTransform().SetRotation(std::atan2(velocity.y, velocity.x) * RADIANS_TO_DEGREES);
    }
}

void Semen::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (Dying || Impregnator) return;
    // A relative speed of 500 gives 250000 / 1000000 = 0.25; from 1000 upwards the volume stays at
    // 1.
    const float volume = collision.RelativeVelocity().SqrMagnitude() / PlayerController::COLLISION_SOUND_SCALE;
    AudioController::PlaySound(SfxSound::SemenCollision, std::fmin(volume, 1.0f));
    if (!collision.OtherCollider().CompareTag("Player")) return;
    Impregnator = true;
    EventPopupManager::StartUterusEvent(UterusEventTrigger::UterusEvent::Impregnated);
    AudioController::PlaySound(SfxSound::Impregnation, 1);
    SemenManager::DestroyAllSemenExceptOne(this);
    if (SemenManager* manager = SemenManager::Instance.Get()) {
        PlayerController* egg = manager->Player.Get();
        if (engine::SceneObject* holder = egg ? egg->SpermHolder.Get() : nullptr) Owner().SetParent(holder, true);
    }
    if (engine::Collider2D* collider = Owner().GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
}

void Semen::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("LastMove", LastMove);
    visitor.Field("PhysicsBody", PhysicsBody);
    visitor.Field("Speed", Speed);
    visitor.Field("Impregnator", Impregnator);
    visitor.Field("Dying", Dying);
}

}  // namespace Crossway::UterusMinigame
