#pragma once
// What a collision callback is told, seen from the receiving collider ("this"): the collider it met
// and its body, their relative velocity at the first contact, and where they touch. Valid during the call.
#include <array>
#include <span>

#include "engine/math/Vector2.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;

struct ContactPoint2D {
    Vector2 point;         // world units
    Vector2 normal;        // unit, pointing from the other collider towards this one
    float separation = 0;  // world units, negative while the shapes overlap
};

// The relative velocity is the other's minus this one's, in world units per second, taken at the first
// contact before Box2D resolved it: a body that lands at 10 units/s reports 10 units/s though it then
// rests. An exit reports the velocity as the contact ended, and no contact points.
class Collision2D {
public:
    static constexpr int MAX_CONTACTS = 2;

    Collision2D(Collider2D& self, Collider2D& other, Vector2 relativeVelocity, std::span<const ContactPoint2D> contacts);

    Collider2D& OtherCollider() const { return *other_; }
    // The body the other collider is on; nullptr for a collider on a static body of its own.
    Rigidbody2D* OtherRigidbody() const { return otherBody_; }
    SceneObject& OtherObject() const;
    Collider2D& ThisCollider() const { return *self_; }
    Rigidbody2D* ThisRigidbody() const { return selfBody_; }

    Vector2 RelativeVelocity() const { return relativeVelocity_; }
    // Where the shapes touch; none for an exit.
    std::span<const ContactPoint2D> Contacts() const { return {points_.data(), static_cast<size_t>(count_)}; }
    int ContactCount() const { return count_; }

private:
    Collider2D* self_;
    Collider2D* other_;
    Rigidbody2D* selfBody_;
    Rigidbody2D* otherBody_;
    Vector2 relativeVelocity_;
    std::array<ContactPoint2D, MAX_CONTACTS> points_{};
    int count_ = 0;
};

}  // namespace engine
