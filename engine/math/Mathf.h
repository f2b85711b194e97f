#pragma once
// Float helpers with the usual game-engine semantics, so game code gets what
// it expects. Notes on the less obvious ones:
//   Epsilon       the smallest positive float (a denormal), as game code expects.
//   Approximately |a - b| < max(1e-6 * max(|a|, |b|), 8 * Epsilon): relative, with a tiny absolute floor.
//   Clamp         float, or one integer type; min > max is not an error: value < min gives min,
//                 else value > max gives max.
//   RoundToInt    rounds half to even (2.5 -> 2, 3.5 -> 4), as game code expects; Floor/Ceil/RoundToInt
//                 saturate at the int range and give 0 for NaN.
//   Sign          1 for zero (and for +0/-0), -1 for negatives.
//   PerlinNoise   2D Perlin noise in 0..1 (stb_perlin), smooth, 0.5 at integer lattice points,
//                 period 256 in x and y; non-finite input gives 0.5.
#include <concepts>
#include <limits>

namespace engine {

class Mathf {
public:
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static constexpr float Clamp(float value, float min, float max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    // For three arguments of one integer type. Any float argument picks the float overload, so
    // Clamp(x, 0, 1) with a float x is the float clamp; mixed integer types (int with size_t...)
    // do not compile: cast them to one type.
    template <std::integral I>
    static constexpr I Clamp(I value, I min, I max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    template <std::integral A, std::integral B, std::integral C>
        requires(!(std::same_as<A, B> && std::same_as<B, C>))
    static void Clamp(A value, B min, C max) = delete;
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    // t is clamped to 0..1.
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b as 0..1 (clamped); 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }

    static bool Approximately(float a, float b);
    // Moves current at most maxDelta towards target without overshooting.
    static float MoveTowards(float current, float target, float maxDelta);
    // Hermite-smoothed interpolation from `from` to `to` (t clamped to 0..1).
    static float SmoothStep(float from, float to, float t);
    // t wrapped into 0..length (like a modulo that works for negatives); 0 when length is 0.
    static float Repeat(float t, float length);
    // t bounced back and forth between 0 and length.
    static float PingPong(float t, float length);
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static int RoundToInt(float f);
    static int FloorToInt(float f);
    static int CeilToInt(float f);

    static float PerlinNoise(float x, float y);

    Mathf() = delete;
};

}  // namespace engine
