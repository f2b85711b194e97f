#pragma once
// A seedable uniform random source (std::mt19937). The mapping from the generator's 32-bit
// outputs to values is written out here rather than left to <random>'s distributions, so a seed
// gives the same sequence on every platform and standard library.
// Not thread-safe: one source per thread, or the game's single-threaded Random facade.
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed);
    // Seeded from std::random_device.
    RandomSource();

    // Restarts the sequence: the same seed gives the same draws.
    void Seed(std::uint32_t seed);

    // 0..1, both ends included (2^24 evenly spaced values from 0 to 1).
    float Value();
    // min..max, both ends included (the arguments may come in either order).
    float Range(float min, float max);
    // min included, max excluded; min when max <= min. Unbiased.
    int Range(int min, int max);
    // A point inside (or on) the unit circle, uniformly spread over its area.
    Vector2 InsideUnitCircle();
    // A point on the unit circle (length 1), uniform in angle.
    Vector2 OnUnitCircle();

    // Fisher-Yates shuffle of the whole vector.
    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            const std::size_t j = Below(static_cast<std::uint32_t>(i));
            using std::swap;
            swap(items[i - 1], items[j]);
        }
    }

    // The raw 32-bit output of the generator.
    std::uint32_t NextUInt() { return static_cast<std::uint32_t>(engine_()); }

private:
    // Uniform in 0..bound-1 for bound >= 1, by rejection (no modulo bias).
    std::uint32_t Below(std::uint32_t bound);
    std::uint32_t Below64(std::uint64_t bound);

    std::mt19937 engine_;
};

}  // namespace engine
