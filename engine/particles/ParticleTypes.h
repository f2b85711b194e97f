#pragma once
// Registers the particle components under the names content files use in "type": "ParticleSystem".
namespace engine {
void RegisterParticleTypes();
}  // namespace engine
