#pragma once
// The egg of the uterus minigame and the camera that follows it. A swipe (the first touch; on a
// desktop the left mouse button) pushes the egg against the swipe's direction, harder for quicker
// and longer swipes. Once lockedControl is set, swipes are ignored and the egg glides to
// LockPosition. Every physics step the camera moves towards the egg and its zoom approaches
// CameraSize. Positions are world units; swipes are screen pixels and real seconds.
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/physics/ICollisionHandler2D.h"

namespace engine {
class Animation;
class Camera;
class ParticleSystem;
class Rigidbody2D;
class SceneObject;
}  // namespace engine

namespace Crossway::UterusMinigame {

class PlayerController : public engine::Behaviour, public engine::ICollisionHandler2D {
public:
    // The particle effect's speed and rate per pixel per second of swipe, and the swipe sound's
    // volume per unit of that.
    static constexpr float SWIPE_PARTICLE_SCALE = 1.0f / 500.0f;
    static constexpr float SWIPE_SOUND_SCALE = 1.0f / 30.0f;
    // A collision sounds at (squared relative speed) / this.
    static constexpr float COLLISION_SOUND_SCALE = 1000000.0f;

    engine::Ref<engine::Rigidbody2D> CharacterBody;
    engine::Ref<engine::Camera> MainCamera;
    // Force per pixel per second of swipe; also the glide's speed towards LockPosition (units/s).
    int MoveForce = 100;
    float CameraSpeed = 5;
    // The zoom the camera approaches (half the view's height, world units); kept above 0.
    int CameraSize = 300;
    int StartCameraSize = 1750;
    engine::Ref<engine::ParticleSystem> MoveParticles;
    engine::Vector2 TouchStartPosition;
    float TouchStartTime = 0;
    engine::Ref<engine::Animation> Animation;
    engine::Ref<engine::SceneObject> SpermHolder;
    engine::Ref<engine::SceneObject> LockPosition;
    bool lockedControl = false;

    // Reads the first touch: its start is remembered, its end moves the egg. A swipe that took no
    // real time (begin and end read at the same clock value) does not move the egg.
    void HandleSwipe();
    // The same rule with the left mouse button (press = start, release = end).
    void HandleMouseSwipe();
    // Arrow keys move the egg by MoveForce along their direction.
    void HandleKeyInput();
    // (start - end) / seconds in screen pixels per second; nothing for a swipe that took no time (or
    // less), which would otherwise divide by zero.
    static std::optional<engine::Vector2> SwipeVelocity(engine::Vector2 start, engine::Vector2 end, float seconds);
    // The swipe's push: v in screen pixels per second. A v that is not finite is ignored.
    void Move(engine::Vector2 v);
    // Adds ortoSize to CameraSize; a sum that is not above 0 is refused with a warning and
    // CameraSize stays.
    void ZoomChange(int ortoSize);

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void SwipeEnded(engine::Vector2 endPosition);
    void Glide();
    void FollowWithCamera();
};

}  // namespace Crossway::UterusMinigame
