#pragma once
// A 3D vector of floats. The game is 2D: z is carried for callers that want depth.
// A Vector2 converts implicitly to a Vector3 with z = 0; the other way drops z and is explicit
// (static_cast<Vector2>(v) or v.XY()). Equality is tolerant like Vector2's (squared distance
// below Vector3::SQR_EQUALITY_TOLERANCE, 1e-5).
#include <iosfwd>
#include <string>

#include "engine/math/Vector2.h"

namespace engine {

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    static constexpr float SQR_EQUALITY_TOLERANCE = 1e-5f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}  // NOLINT: implicit on purpose

    constexpr Vector2 XY() const { return {x, y}; }
    explicit constexpr operator Vector2() const { return {x, y}; }

    static const Vector3 zero;     // (0, 0, 0)
    static const Vector3 one;      // (1, 1, 1)
    static const Vector3 up;       // (0, 1, 0)
    static const Vector3 down;     // (0, -1, 0)
    static const Vector3 left;     // (-1, 0, 0)
    static const Vector3 right;    // (1, 0, 0)
    static const Vector3 forward;  // (0, 0, 1)
    static const Vector3 back;     // (0, 0, -1)

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const;
    // The unit vector in this direction; a (near-)zero vector (magnitude <= 1e-5) gives zero.
    Vector3 Normalized() const;
    // "(1.00, 2.00, 3.00)"
    std::string ToString() const;

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b);
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // t is clamped to 0..1.
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Moves current at most maxDistanceDelta towards target, never past it (a negative delta moves away).
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // The unsigned angle between the two directions in degrees, 0..180 (0 if either is zero).
    static float Angle(const Vector3& from, const Vector3& to);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);

    constexpr Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(const Vector3& v) { return {-v.x, -v.y, -v.z}; }
constexpr Vector3 operator*(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator*(float s, const Vector3& v) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator/(const Vector3& v, float s) { return {v.x / s, v.y / s, v.z / s}; }
constexpr bool operator==(const Vector3& a, const Vector3& b) {
    return (a - b).SqrMagnitude() < Vector3::SQR_EQUALITY_TOLERANCE;
}

std::ostream& operator<<(std::ostream& out, const Vector3& v);

}  // namespace engine
