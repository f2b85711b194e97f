/*
 * Turns raw 32-bit generator outputs into floats, integers and points. Float ranges and circle
 * points build on Value, integer ranges and Shuffle on Below64. The number and order of draws in
 * each method are part of the sequence a seed gives, so changing them changes later results too.
 */
#include "engine/math/RandomSource.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

RandomSource::RandomSource(std::uint32_t seed) : engine_(seed) {}

RandomSource::RandomSource() : engine_(std::random_device{}()) {}

void RandomSource::Seed(std::uint32_t seed) { engine_.seed(seed); }

float RandomSource::Value() {
    // The top 24 bits over 2^24 - 1: evenly spaced from exactly 0 to exactly 1.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomSource::Range(float min, float max) {
    const float t = Value();
    // Returning max directly makes the upper end exact, since min + (max - min) can round to
    // something else.
    const float value = t == 1.0f ? max : min + (max - min) * t;
    return std::clamp(value, std::min(min, max), std::max(min, max));  // rounding never leaves the range
}

int RandomSource::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first because the span can exceed int: the full int range gives 4294967295.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);  // 1..2^32-1
    return static_cast<int>(static_cast<std::int64_t>(min) + Below64(span));
}

Vector2 RandomSource::InsideUnitCircle() {
    while (true) {
        const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 RandomSource::OnUnitCircle() {
    const float angle = Range(0.0f, 2.0f * Mathf::PI);
    return {std::cos(angle), std::sin(angle)};
}

std::uint32_t RandomSource::Below(std::uint32_t bound) { return Below64(bound); }

std::uint32_t RandomSource::Below64(std::uint64_t bound) {
    // bound is 1..2^32-1; accept draws below the largest multiple of bound that fits in 2^32.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % bound);
    // For bound 6 the limit is 4294967292, so the four highest draws are retried and each
    // remainder stays equally likely.
    while (true) {
        const std::uint64_t draw = NextUInt();
        if (draw < limit) return static_cast<std::uint32_t>(draw % bound);
    }
}

}  // namespace engine
