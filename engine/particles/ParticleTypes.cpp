/*
 * Adds ParticleSystem to the shared TypeRegistry as a component type when RegisterParticleTypes is
 * called.
 */
#include "engine/particles/ParticleTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

void RegisterParticleTypes() { TypeRegistry::Instance().RegisterComponent<ParticleSystem>(); }

}  // namespace engine
