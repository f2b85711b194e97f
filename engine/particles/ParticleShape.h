#pragma once
// Where a ParticleSystem's particles start and which way they head, in the emitter's own space:
//   Cone    along the base line across the emitter's +y axis (radius each side of its origin),
//           each heading away from the cone's apex: straight up at the middle, tilted by up to the
//           half-angle towards the ends
//   Circle  anywhere inside the radius, each heading straight out from the centre
#include "engine/data/EnumInfo.h"

namespace engine {

ENGINE_ENUM(ParticleShape, Cone, Circle)

}  // namespace engine
