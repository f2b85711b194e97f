#include "engine/math/Random.h"

namespace engine {

RandomSource& Random::Source() {
    static RandomSource source;  // seeded from std::random_device
    return source;
}

}  // namespace engine
