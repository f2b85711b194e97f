/*
 * Holds one side's view of a contact. The points are copied into a fixed array, so the object does
 * not depend on the caller's span after construction.
 */
#include "engine/physics/Collision2D.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"

namespace engine {

Collision2D::Collision2D(Collider2D& self, Collider2D& other, Vector2 relativeVelocity, std::span<const ContactPoint2D> contacts)
    : self_(&self),
      other_(&other),
      selfBody_(self.AttachedRigidbody()),
      otherBody_(other.AttachedRigidbody()),
      relativeVelocity_(relativeVelocity),
      count_(static_cast<int>(std::min(contacts.size(), points_.size()))) {
    // count_ is capped at the array's size, so of three points the first two are kept.
    std::copy_n(contacts.begin(), count_, points_.begin());
}

SceneObject& Collision2D::OtherObject() const { return other_->Owner(); }

}  // namespace engine
