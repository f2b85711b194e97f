#pragma once
// A number of particles a ParticleSystem emits at once, at a time (seconds into each cycle of the
// system's duration) -- once per cycle. Times at or after the duration never come.
#include "engine/data/FieldVisitor.h"

namespace engine {

struct ParticleBurst {
    float time = 0;
    int count = 30;

    void Fields(FieldVisitor& visitor) {
        visitor.Field("time", time);
        visitor.Field("count", count);
    }
};

}  // namespace engine
