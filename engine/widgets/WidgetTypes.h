#pragma once
// Registers the widgets with the type registry under their class names; called once at start-up
// by the program and by tests that load content.
namespace engine {

void RegisterWidgetTypes();

}  // namespace engine
