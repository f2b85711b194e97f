#pragma once
// Registers the UI's components under the names content files use in "type": "Canvas", "Image",
// "Text", and the "RectTransform" transform that an object's "transform" entry names. Call once at
// start-up (the program and tests that load UI content).
namespace engine {

void RegisterUiTypes();

}  // namespace engine
