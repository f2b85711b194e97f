/*
 * Adds EventSystem to the type registry singleton, so content can name it.
 */
#include "engine/input/InputTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/input/EventSystem.h"

namespace engine {

void RegisterInputTypes() { TypeRegistry::Instance().RegisterComponent<EventSystem>(); }

}  // namespace engine
