#pragma once
// Registers the drawing layer's components under the names content files use in "type":
// "Camera", "SpriteRenderer". Call once at start-up (the program and tests that load scenes).
namespace engine {

void RegisterRenderTypes();

}  // namespace engine
