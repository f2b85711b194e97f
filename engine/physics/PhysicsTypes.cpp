/*
 * Registers the rigid body and the four collider classes with the single shared TypeRegistry; a
 * further physics component needs its own line here to be registered along with them.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

void RegisterPhysicsTypes() {
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.RegisterComponent<Rigidbody2D>();
    registry.RegisterComponent<BoxCollider2D>();
    registry.RegisterComponent<CircleCollider2D>();
    registry.RegisterComponent<PolygonCollider2D>();
    registry.RegisterComponent<EdgeCollider2D>();
}

}  // namespace engine
