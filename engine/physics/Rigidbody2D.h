#pragma once
// A Box2D body that moves its object, made at the object's world pose while the behaviour is active
// and enabled. Units are world units and degrees (see PhysicsSystem.h); the mass is kilograms.
#include <cstddef>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/EnumInfo.h"
#include "engine/math/Vector2.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsSystem;

// Dynamic bodies are moved by forces and contacts; kinematic ones only by their velocity (nothing
// pushes them); static ones stay where their object is.
ENGINE_ENUM(RigidbodyType2D, Dynamic = 0, Kinematic = 1, Static = 2)
// Force acts over the next fixed step (velocity changes by force / mass * step); Impulse changes the
// velocity at once by impulse / mass.
ENGINE_ENUM(ForceMode2D, Force = 0, Impulse = 1)

// The colliders on its object and below it (up to another Rigidbody2D) are the body's shapes; its mass
// is its own whatever their areas. After each fixed step a dynamic or kinematic body that moved writes
// its position and rotation to its object; an object moved by code between steps takes its body
// along (a teleport that keeps the velocity). Without a body (disabled, inactive, or no
// PhysicsSystem) the queries report the object's transform and rest, and the operations that need a
// body do nothing.
class Rigidbody2D : public Behaviour {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return _bodyType; }
    void SetBodyType(RigidbodyType2D type);
    // Kilograms; throws ArgumentError unless positive and finite.
    float Mass() const { return _mass; }
    void SetMass(float kilograms);
    float GravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    // Damping of the linear and angular velocity, per second.
    float LinearDrag() const { return _linearDrag; }
    void SetLinearDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool FixedRotation() const { return _fixedRotation; }
    void SetFixedRotation(bool fixed);
    // Continuous collision against other moving bodies too, for small fast bodies (all bodies already
    // have it against static ones).
    bool IsBullet() const { return _bullet; }
    void SetBullet(bool bullet);

    // World units per second.
    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    // Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // At the body's centre of mass; wakes the body.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    // Torque in mass * units^2 / s^2 (an impulse: per second less).
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // The body's origin (its object's position) in world units, and its rotation in degrees.
    Vector2 Position() const;
    float Rotation() const;
    // Moves the body and its object there now.
    void SetPosition(Vector2 position);
    void SetRotation(float degrees);
    // Reaches the position in the next fixed step by velocity, pushing what is in the way (a dynamic
    // body may be stopped by what it hits); its velocity is restored after that step. A static body
    // jumps there instead.
    void MovePosition(Vector2 position);

    bool IsAwake() const;
    void Sleep();
    void WakeUp();

    // Whether the body exists now.
    bool HasBody() const { return body_ != nullptr; }

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Collider2D;
    friend class PhysicsSystem;

    // Makes the body and takes over the colliders below that belong to it now.
    void CreateBody(PhysicsSystem& system);
    // Removes the body and its colliders' shapes; returns those colliders.
    std::vector<Collider2D*> ReleaseBody();
    // Sets the body's mass and inertia from _mass and its colliders' areas and densities.
    void ApplyMass();
    void ApplySettings();
    float UnitsPerMetre() const;
    // _mass, or 1 with an error logged when the authored value is unusable.
    float UsableMass() const;

    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    float _mass = 1;
    float _gravityScale = 1;
    float _linearDrag = 0;
    float _angularDrag = 0.05f;
    bool _fixedRotation = false;
    bool _bullet = false;

    b2Body* body_ = nullptr;
    size_t bodyIndex_ = 0;
    bool releasing_ = false;
    std::vector<Collider2D*> colliders_;
};

}  // namespace engine
