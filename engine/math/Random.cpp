#include "engine/math/Random.h"

namespace engine {

namespace {

// Mixed into the seed of the decisions source, so one seed gives the two sources unrelated streams.
constexpr std::uint32_t DECISIONS_SEED_MIX = 0x9E3779B9u;

}  // namespace

void Random::InitState(std::uint32_t seed) {
    Source().Seed(seed);
    Decisions().Seed(seed ^ DECISIONS_SEED_MIX);
}

RandomSource& Random::Source() {
    static RandomSource source;  // seeded from std::random_device
    return source;
}

RandomSource& Random::Decisions() {
    static RandomSource source;  // seeded from std::random_device
    return source;
}

}  // namespace engine
