#pragma once
// One live particle of a ParticleSystem, in the system's simulation space (the emitter's own space
// for Local, the space around it for World): position in units, velocity in units per second, and
// the size and colour it started with (the over-lifetime curves scale them when drawn).
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Particle {
    Vector2 position;
    Vector2 velocity;
    float age = 0;       // seconds since it was emitted
    float lifetime = 0;  // seconds it lives in all
    float size = 0;      // side of its square, in units
    Color color;
};

}  // namespace engine
