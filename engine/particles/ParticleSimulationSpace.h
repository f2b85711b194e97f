#pragma once
// The space a ParticleSystem keeps its live particles in:
//   Local  the emitter's own space: particles move, turn and scale with the emitter after they leave
//   World  the space around the emitter (the world, or the screen inside a UI canvas): particles
//          keep going where they were emitted when the emitter moves on
#include "engine/data/EnumInfo.h"

namespace engine {

ENGINE_ENUM(ParticleSimulationSpace, Local, World)

}  // namespace engine
