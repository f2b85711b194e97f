/*
 * Adds the engine's widget components to the one shared type registry, giving only the class and
 * no name string.
 */
#include "engine/widgets/WidgetTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/HorizontalLayoutGroup.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/LayoutElement.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/ToggleGroup.h"
#include "engine/widgets/VerticalLayoutGroup.h"

namespace engine {

// Keeps no flag of its own, so a second call would run every registration again. A new widget
// class needs its header above and a line here to be registered with the others.
void RegisterWidgetTypes() {
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.RegisterComponent<Button>();
    registry.RegisterComponent<Toggle>();
    registry.RegisterComponent<ToggleGroup>();
    registry.RegisterComponent<InputField>();
    registry.RegisterComponent<Dropdown>();
    registry.RegisterComponent<HorizontalLayoutGroup>();
    registry.RegisterComponent<LayoutElement>();
    registry.RegisterComponent<ScrollRect>();
    registry.RegisterComponent<VerticalLayoutGroup>();
}

}  // namespace engine
