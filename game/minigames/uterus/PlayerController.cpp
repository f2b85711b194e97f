/*
 * Moves the egg by swipes and keeps the main camera on it. Update passes a finished touch through
 * SwipeEnded and SwipeVelocity to Move, which turns it into a force, particles and a sound; while
 * lockedControl is set, Glide brakes the egg and draws it to LockPosition instead. FixedUpdate
 * moves the camera and eases its zoom towards CameraSize, which ZoomChange shifts and which must
 * stay above 0.
 */
#include "game/minigames/uterus/PlayerController.h"

#include <cmath>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/settings/PauseMenu.h"
#include "game/speech/AudioController.h"

namespace Crossway::UterusMinigame {

namespace {
constexpr float RADIANS_TO_DEGREES = 57.29578f;
constexpr int DEFAULT_CAMERA_SIZE = 300;

bool Finite(engine::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

void PlayerController::Start() {
    MainCamera.Reset(engine::Camera::Main());
    if (engine::Camera* camera = MainCamera.Get()) {
        // Only the opening zoom: FollowWithCamera eases from here to CameraSize.
        camera->SetOrthographicSize(static_cast<float>(StartCameraSize));
    } else {
        engine::Log::Warning("PlayerController on '" + Path() + "': there is no camera to follow the egg");
    }
    // EventPopupManager queues its events' clips on this player.
    Animation.Reset(Owner().GetComponent<engine::Animation>());
    if (CameraSize <= 0) {
        engine::Log::Warning("PlayerController on '" + Path() + "': CameraSize is " + std::to_string(CameraSize) +
                             "; it must be above 0, so " + std::to_string(DEFAULT_CAMERA_SIZE) + " is used");
        CameraSize = DEFAULT_CAMERA_SIZE;
    }
    AudioController::ChangeBackgroundMusic(BackgroundMusic::Minigame_Uterus);
}

void PlayerController::Update() {
    // While paused, swipes belong to the pause menu.
    if (Crossway::UI::PauseMenu::GamePaused()) return;
    if (!lockedControl) {
        HandleSwipe();
    } else {
        Glide();
    }
}

// Both steps scale with the frame time. With a MoveForce of 50 and a frame of 0.02 s, the speed
// drops by at most 0.1 and the egg moves at most 1 unit towards the lock. Without a LockPosition
// it is only braked.
void PlayerController::Glide() {
    engine::Rigidbody2D* body = CharacterBody.Get();
    engine::SceneObject* target = LockPosition.Get();
    if (!body) return;
    const float dt = engine::Time::DeltaTime();
    body->SetVelocity(engine::Vector2::MoveTowards(body->Velocity(), engine::Vector2::zero, MoveForce / 10.0f * dt));
    if (target) {
        const engine::Vector3 lock = target->GetTransform().Position();
        body->SetPosition(engine::Vector2::MoveTowards(body->Position(), {lock.x, lock.y}, MoveForce * dt));
    }
}

// Reads the first touch alone, so further fingers do not steer. Only the phases Began and Ended
// matter; the path between them is not looked at.
void PlayerController::HandleSwipe() {
    if (engine::Input::TouchCount() == 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        TouchStartPosition = touch.position;
        // Unscaled, so that a changed time scale does not alter the measured speed of a swipe.
        // SwipeEnded must read the same clock.
        TouchStartTime = static_cast<float>(engine::Time::UnscaledTime());
    } else if (touch.phase == engine::TouchPhase::Ended) {
        SwipeEnded(touch.position);
    }
}

void PlayerController::HandleMouseSwipe() {
    if (engine::Input::GetMouseButtonDown(0)) {
        TouchStartPosition = engine::Input::MousePosition();
        TouchStartTime = static_cast<float>(engine::Time::UnscaledTime());
    } else if (engine::Input::GetMouseButtonUp(0)) {
        SwipeEnded(engine::Input::MousePosition());
    }
}

void PlayerController::SwipeEnded(engine::Vector2 endPosition) {
    const float seconds = static_cast<float>(engine::Time::UnscaledTime()) - TouchStartTime;
    if (const std::optional<engine::Vector2> v = SwipeVelocity(TouchStartPosition, endPosition, seconds)) Move(*v);
}

std::optional<engine::Vector2> PlayerController::SwipeVelocity(engine::Vector2 start, engine::Vector2 end, float seconds) {
    // No time passed: the swipe has no speed, and dividing by zero would push the egg to infinity.
    if (!(seconds > 0)) return std::nullopt;
    // Start minus end, so the egg is pushed against the swipe: from (100, 200) to (300, 200) in
    // 0.5 s gives (-400, 0).
    return (start - end) / seconds;
}

void PlayerController::HandleKeyInput() {
    const float force = static_cast<float>(MoveForce);
    if (engine::Input::GetKeyDown(engine::Key::UpArrow)) Move({0, force});
    if (engine::Input::GetKeyDown(engine::Key::DownArrow)) Move({0, -force});
    if (engine::Input::GetKeyDown(engine::Key::LeftArrow)) Move({-force, 0});
    if (engine::Input::GetKeyDown(engine::Key::RightArrow)) Move({force, 0});
}

void PlayerController::Move(engine::Vector2 v) {
    // A NaN or infinite force would spoil the body's motion, so such a push is dropped before it
    // has any effect.
    if (!Finite(v)) return;
    // The strength of the push sets the particles' speed and rate and, scaled again and capped at
    // 1, the volume; the force itself uses the unscaled v.
    const float s = v.Magnitude() * SWIPE_PARTICLE_SCALE;
    if (engine::ParticleSystem* particles = MoveParticles.Get()) {
        // Turns the particles to face the push, in degrees: (0, 5) gives 90.
        particles->GetTransform().SetRotation(std::atan2(v.y, v.x) * RADIANS_TO_DEGREES);
        particles->SetStartSpeed(s);
        particles->SetRateOverTime(s);
        particles->Play();
    }
    AudioController::PlaySound(SfxSound::SwipeUterus, std::fmin(s * SWIPE_SOUND_SCALE, 1.0f));
    if (engine::Rigidbody2D* body = CharacterBody.Get()) body->AddForce(v * static_cast<float>(MoveForce));
}

void PlayerController::ZoomChange(int ortoSize) {
    // Added in 64 bits, as the sum of two ints could overflow. A change of -300 at a CameraSize of
    // 300 gives 0 and is refused, so 300 stays.
    const long long size = static_cast<long long>(CameraSize) + ortoSize;
    if (size <= 0) {
        engine::Log::Warning("PlayerController on '" + Path() + "': a zoom change of " + std::to_string(ortoSize) +
                             " would make CameraSize " + std::to_string(size) + "; it must stay above 0, so it stays " +
                             std::to_string(CameraSize));
        return;
    }
    CameraSize = static_cast<int>(size);
}

// Runs on the physics step, which makes CameraSpeed a distance per step and keeps the follow
// independent of the frame rate.
void PlayerController::FixedUpdate() { FollowWithCamera(); }

void PlayerController::FollowWithCamera() {
    engine::Camera* camera = MainCamera.Get();
    if (!camera) return;
    engine::Transform& view = camera->GetTransform();
    const engine::Vector3 eye = view.Position();
    // Normalised with the depth included, so the sideways step shrinks as the camera lines up with
    // the egg. An offset of 3 across and 4 in depth gives d.x = 0.6; only x and y are applied, and
    // the camera keeps its z.
    const engine::Vector3 d = (GetTransform().Position() - eye).Normalized();
    view.SetPosition({eye.x + d.x * CameraSpeed, eye.y + d.y * CameraSpeed, eye.z});
    if (CameraSize <= 0) {
        // The approach divides by the target: a size set to 0 or less by code is put back.
        engine::Log::Warning("PlayerController on '" + Path() + "': CameraSize was set to " + std::to_string(CameraSize) +
                             "; it must be above 0, so " + std::to_string(DEFAULT_CAMERA_SIZE) + " is used");
        CameraSize = DEFAULT_CAMERA_SIZE;
    }
    const float zoom = camera->OrthographicSize();
    const float target = static_cast<float>(CameraSize);
    // Each step closes 1/target of the gap: from 600 towards 300 the zoom goes to 599, and from
    // 100 it grows to about 100.67. A larger target is therefore approached more slowly.
    if (zoom != target) camera->SetOrthographicSize(zoom - (zoom - target) / target);
}

void PlayerController::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // Grows with the square of the impact speed: twice as fast is four times as loud, until the
    // cap of 1.
    const float volume = collision.RelativeVelocity().SqrMagnitude() / COLLISION_SOUND_SCALE;
    AudioController::PlaySound(SfxSound::EggCollision, std::fmin(volume, 1.0f));
}

// MainCamera and Animation are left out because Start looks them up; lockedControl is included, so
// a scene can begin with the egg locked.
void PlayerController::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("CharacterBody", CharacterBody);
    visitor.Field("MoveForce", MoveForce);
    visitor.Field("CameraSpeed", CameraSpeed);
    visitor.Field("CameraSize", CameraSize);
    visitor.Field("StartCameraSize", StartCameraSize);
    visitor.Field("MoveParticles", MoveParticles);
    visitor.Field("SpermHolder", SpermHolder);
    visitor.Field("LockPosition", LockPosition);
    visitor.Field("lockedControl", lockedControl);
}

}  // namespace Crossway::UterusMinigame
