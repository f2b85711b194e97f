/*
 * Registers the rectangle transform through the registry's transform call and the canvas, image
 * and text through its component call, on the shared registry.
 */
#include "engine/ui/UiTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiTypes() {
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.RegisterTransform<RectTransform>();
    registry.RegisterComponent<Canvas>();
    registry.RegisterComponent<Image>();
    registry.RegisterComponent<Text>();
}

}  // namespace engine
