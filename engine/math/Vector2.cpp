/*
 * Lengths, limited moves, angles and text output for 2D vectors, built on the header's inline
 * operators. MoveTowards and ClampMagnitude compare squared lengths and take a root only when they
 * must rescale.
 */
#include "engine/math/Vector2.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace engine {
namespace {
constexpr float kRad2Deg = 57.29577951308232f;
// Negative zero compares equal to 0.0f, so it is swapped for positive zero and prints without a
// minus sign.
float NoNegativeZero(float f) { return f == 0.0f ? 0.0f : f; }
}  // namespace

float Vector2::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector2 Vector2::Normalized() const {
    const float magnitude = Magnitude();
    return magnitude > 1e-5f ? *this / magnitude : zero;
}

std::string Vector2::ToString() const {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f)", NoNegativeZero(x), NoNegativeZero(y));
    return buffer;
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 toTarget = target - current;
    const float sqrDistance = toTarget.SqrMagnitude();
    // The sign test is needed because squaring loses it: a delta of -3 would otherwise count as a
    // reach of 3 and snap to the target. A zero distance must return here, before the division
    // below.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the ratio slightly past 1, where acos would give NaN.
    const float cosine = std::clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * kRad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    const float angle = Angle(from, to);
    // The sign comes from the 2D cross product: (1, 0) to (0, 1) gives 1, so +90. Opposite
    // directions such as (1, 0) and (-1, 0) give 0 and stay at +180.
    return from.x * to.y - from.y * to.x < 0.0f ? -angle : angle;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    const float sqrMagnitude = v.SqrMagnitude();
    if (sqrMagnitude <= maxLength * maxLength) return v;
    return v / std::sqrt(sqrMagnitude) * maxLength;
}

std::ostream& operator<<(std::ostream& out, Vector2 v) { return out << v.ToString(); }

}  // namespace engine
