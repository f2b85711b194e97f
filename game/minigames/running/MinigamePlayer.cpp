/*
 * Controls the runner: Start keeps the puppet matching the player's gender, Update turns a key
 * press or touch into a jump, and collisions end the jump or the run. InTheAir links them, set by
 * Jump and cleared by touching ground, so there is no second jump in mid-air. Minigame::Running
 * gates both jumping and crashing.
 */
#include "game/minigames/running/MinigamePlayer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Platform.h"
#include "game/character/CharacterAnimation.h"
#include "game/character/MainCharacterController.h"
#include "game/minigames/running/Minigame.h"
#include "game/settings/PauseMenu.h"
#include "game/speech/AudioController.h"

namespace Crossway::Minigame {

void MinigamePlayer::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("JumpForce", JumpForce);
    visitor.Field("InTheAir", InTheAir);
    visitor.Field("PhysicsBody", PhysicsBody);
    visitor.Field("CharacterAnimation", CharacterAnimation);
    visitor.Field("GirlCharacter", GirlCharacter);
    visitor.Field("BoyCharacter", BoyCharacter);
}

void MinigamePlayer::Start() {
    // Without a main character controller the girl puppet is used.
    const bool boy = MainCharacterController::Instance && MainCharacterController::Gender == Sex::Male;
    engine::Ref<::CharacterAnimation>& used = boy ? BoyCharacter : GirlCharacter;
    engine::Ref<::CharacterAnimation>& unused = boy ? GirlCharacter : BoyCharacter;
    CharacterAnimation = used;
    // The other puppet's whole object is removed, so only one figure runs.
    if (::CharacterAnimation* other = unused.Get()) engine::Destroy(other->Owner());
}

void MinigamePlayer::Update() {
    // A tap on the pause button, or anything while paused, is the pause menu's, not a jump.
    const bool pressed = (engine::Input::GetKeyDown(engine::Key::Space) && !Crossway::UI::PauseMenu::GamePaused()) ||
                         (engine::Input::TouchCount() > 0 &&
                          !Crossway::UI::PauseMenu::TakesTouch(engine::Input::GetTouch(0).position));
    if (!pressed || InTheAir || !Minigame::Running()) return;
    Jump();
}

void MinigamePlayer::Jump() {
    if (::CharacterAnimation* puppet = CharacterAnimation.Get()) puppet->Jump();
    InTheAir = true;
    // The velocity is replaced, not added to, so each jump starts at the same speed whatever the
    // body was doing.
    if (engine::Rigidbody2D* body = PhysicsBody.Get()) body->SetVelocity({0, static_cast<float>(JumpForce)});
    AudioController::PlaySound(SfxSound::Jump, 1.0f);
}

void MinigamePlayer::OnCollisionEnter2D(const engine::Collision2D& collision) {
    const engine::Collider2D& other = collision.OtherCollider();
    // The InTheAir test keeps further ground contacts during the run from restarting the walk.
    if (other.CompareTag(GROUND_TAG) && InTheAir) {
        if (::CharacterAnimation* puppet = CharacterAnimation.Get()) puppet->Walk();
        InTheAir = false;
    }
    // EndGame has its own Running test, but the chicken sound and the buzz need this one so that
    // contacts after the crash do not repeat them.
    if (other.CompareTag(OBSTACLE_TAG) && Minigame::Running()) {
        if (other.Owner().Name() == CHICKEN_NAME) AudioController::PlayChickenCollison();
        if (engine::Platform::HasCurrent()) engine::Platform::Current().Vibrate();
        Minigame::EndGame();
    }
}

}  // namespace Crossway::Minigame
