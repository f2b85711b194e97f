#include "engine/math/Random.h"

namespace engine {

namespace {

// Mixed into the seed of the decisions source, so one seed gives the two sources unrelated streams.
constexpr std::uint32_t DECISIONS_SEED_MIX = 0x9E3779B9u;
// Likewise for the draws source, unrelated to both.
constexpr std::uint32_t DRAWS_SEED_MIX = 0x85EBCA6Bu;

}  // namespace

void Random::InitState(std::uint32_t seed) {
    Source().Seed(seed);
    Decisions().Seed(seed ^ DECISIONS_SEED_MIX);
    Draws().Seed(seed ^ DRAWS_SEED_MIX);
}

RandomSource& Random::Source() {
    static RandomSource source;  // seeded from std::random_device
    return source;
}

RandomSource& Random::Decisions() {
    static RandomSource source;  // seeded from std::random_device
    return source;
}

RandomSource& Random::Draws() {
    static RandomSource source;  // seeded from std::random_device
    return source;
}

}  // namespace engine
