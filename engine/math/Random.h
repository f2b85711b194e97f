#pragma once
// The game's random numbers: a static facade over one process-wide RandomSource. Every random draw
// of the game goes through here so a test or a replay can fix the sequence with InitState(seed).
// The process source starts seeded from std::random_device. Not thread-safe (main thread only).
// Ids that must stay unique even under a fixed seed use Guid::NewGuid, which has its own generator.
#include <cstdint>
#include <vector>

#include "engine/math/RandomSource.h"
#include "engine/math/Vector2.h"

namespace engine {

class Random {
public:
    // Reseeds the process-wide source: the same seed gives the same draws.
    static void InitState(std::uint32_t seed) { Source().Seed(seed); }
    // 0..1 inclusive.
    static float Value() { return Source().Value(); }
    // min..max inclusive.
    static float Range(float min, float max) { return Source().Range(min, max); }
    // min inclusive, max exclusive; min when max <= min.
    static int Range(int min, int max) { return Source().Range(min, max); }
    static Vector2 InsideUnitCircle() { return Source().InsideUnitCircle(); }
    static Vector2 OnUnitCircle() { return Source().OnUnitCircle(); }
    template <class T>
    static void Shuffle(std::vector<T>& items) {
        Source().Shuffle(items);
    }

    // The process-wide source.
    static RandomSource& Source();

    Random() = delete;
};

}  // namespace engine
