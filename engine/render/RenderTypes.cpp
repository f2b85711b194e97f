/*
 * Hands Camera and SpriteRenderer to the one shared TypeRegistry, each as a component type of its
 * own.
 */
#include "engine/render/RenderTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void RegisterRenderTypes() {
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.RegisterComponent<Camera>();
    registry.RegisterComponent<SpriteRenderer>();
}

}  // namespace engine
