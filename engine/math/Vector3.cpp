/*
 * The 3D counterpart of the Vector2 functions, with the same thresholds and the same order of
 * checks but no signed angle. Each function returns a new value and leaves its inputs unchanged.
 */
#include "engine/math/Vector3.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace engine {
namespace {
constexpr float kRad2Deg = 57.29577951308232f;
float NoNegativeZero(float f) { return f == 0.0f ? 0.0f : f; }
}  // namespace

float Vector3::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector3 Vector3::Normalized() const {
    const float magnitude = Magnitude();
    // The cutoff avoids dividing by zero or by a length too small to give a dependable direction.
    return magnitude > 1e-5f ? *this / magnitude : zero;
}

std::string Vector3::ToString() const {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", NoNegativeZero(x), NoNegativeZero(y),
                  NoNegativeZero(z));
    return buffer;
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float sqrDistance = toTarget.SqrMagnitude();
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    // The offset is scaled to length 1, then to the step: from the origin towards (0, 3, 4) with
    // delta 2, the result is (0, 1.2, 1.6).
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    // One root of the product replaces two separate roots, and the check below keeps a zero vector
    // out of the division.
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    const float cosine = std::clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * kRad2Deg;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    const float sqrMagnitude = v.SqrMagnitude();
    // A zero vector always returns here, so the division below never sees a zero length. For (0,
    // 3, 4) and maxLength 10, 25 <= 100 returns v unchanged.
    if (sqrMagnitude <= maxLength * maxLength) return v;
    return v / std::sqrt(sqrMagnitude) * maxLength;
}

std::ostream& operator<<(std::ostream& out, const Vector3& v) { return out << v.ToString(); }

}  // namespace engine
