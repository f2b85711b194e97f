#pragma once
// Registers the UI's components under the names content files use in "type": "Canvas", "Image",
// "Text". Call once at start-up (the program and tests that load UI content). RectTransform is a
// transform, not a component, so it is not registered: objects get it with ReplaceTransform.
namespace engine {

void RegisterUiTypes();

}  // namespace engine
