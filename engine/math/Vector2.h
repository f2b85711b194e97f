#pragma once
// A 2D vector of floats: positions and directions on the game's plane (world units).
// Equality is tolerant: two vectors are equal when their squared distance is below
// Vector2::SQR_EQUALITY_TOLERANCE (1e-5), so values that went through a little arithmetic compare
// equal; use exact member comparison when bit-exactness matters.
#include <iosfwd>
#include <string>

namespace engine {

struct Vector2 {
    float x = 0;
    float y = 0;

    static constexpr float SQR_EQUALITY_TOLERANCE = 1e-5f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static const Vector2 zero;   // (0, 0)
    static const Vector2 one;    // (1, 1)
    static const Vector2 up;     // (0, 1)
    static const Vector2 down;   // (0, -1)
    static const Vector2 left;   // (-1, 0)
    static const Vector2 right;  // (1, 0)

    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const;
    // The unit vector in this direction; a (near-)zero vector (magnitude <= 1e-5) gives zero.
    Vector2 Normalized() const;
    // "(1.00, 2.00)"
    std::string ToString() const;

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b);
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // t is clamped to 0..1.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Moves current at most maxDistanceDelta towards target, never past it (a negative delta moves away).
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    // The unsigned angle between the two directions in degrees, 0..180 (0 if either is zero).
    static float Angle(Vector2 from, Vector2 to);
    // As Angle, positive when `to` is counter-clockwise from `from`.
    static float SignedAngle(Vector2 from, Vector2 to);
    // The vector with its length limited to maxLength.
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);

    constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 v) { return {-v.x, -v.y}; }
constexpr Vector2 operator*(Vector2 v, float s) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator*(float s, Vector2 v) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator/(Vector2 v, float s) { return {v.x / s, v.y / s}; }
constexpr bool operator==(Vector2 a, Vector2 b) { return (a - b).SqrMagnitude() < Vector2::SQR_EQUALITY_TOLERANCE; }

std::ostream& operator<<(std::ostream& out, Vector2 v);

}  // namespace engine
