#pragma once
// Registers the physics components under the names content files use in "type": "Rigidbody2D",
// "BoxCollider2D", "CircleCollider2D", "PolygonCollider2D", "EdgeCollider2D".
namespace engine {
void RegisterPhysicsTypes();
}  // namespace engine
