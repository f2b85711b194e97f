/*
 * Adds the VideoPlayer component to the shared type registry when RegisterVideoTypes is called.
 */
#include "engine/video/VideoTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

void RegisterVideoTypes() { TypeRegistry::Instance().RegisterComponent<VideoPlayer>("VideoPlayer"); }

}  // namespace engine
