#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>

namespace engine {
namespace {

// Float to int with saturation (no undefined behaviour for huge values); NaN gives 0.
int SaturatingToInt(float integral) {
    if (std::isnan(integral)) return 0;
    if (integral >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (integral <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(integral);
}

}  // namespace

bool Mathf::Approximately(float a, float b) {
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), Epsilon * 8.0f);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::abs(t - length);
}

int Mathf::RoundToInt(float f) {
    float rounded = std::round(f);  // half away from zero
    if (std::abs(f - std::trunc(f)) == 0.5f) rounded = 2.0f * std::round(f * 0.5f);  // ties to even
    return SaturatingToInt(rounded);
}

int Mathf::FloorToInt(float f) { return SaturatingToInt(std::floor(f)); }

int Mathf::CeilToInt(float f) { return SaturatingToInt(std::ceil(f)); }

float Mathf::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    // stb's noise repeats every 256 units; reducing first (fmod is exact) keeps its int conversion in range.
    x = std::fmod(x, 256.0f);
    y = std::fmod(y, 256.0f);
    const float noise = stb_perlin_noise3(x, y, 0.0f, 0, 0, 0);  // roughly -1..1
    return Clamp01(noise * 0.5f + 0.5f);
}

}  // namespace engine
