/*
 * Makes AudioSource known to the type registry, so content can create it.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes() { TypeRegistry::Instance().RegisterComponent<AudioSource>(); }

}  // namespace engine
