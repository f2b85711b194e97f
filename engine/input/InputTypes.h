#pragma once
// Registers the input layer's components with the type registry under their class names; called
// once at start-up by the program and by tests that load content.
namespace engine {

void RegisterInputTypes();

}  // namespace engine
