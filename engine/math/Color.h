#pragma once
// An RGBA colour with float channels, normally 0..1 (arithmetic may leave that range; ToHtml clamps).
// Constants follow the usual game-engine colours (yellow is (1, 0.92, 0.016), gray is 0.5) while
// FromHtml's names follow rich-text colour tags (there "yellow" is #FFFF00 and "green" is #008000).
// Equality is tolerant: squared RGBA distance below Color::SQR_EQUALITY_TOLERANCE (1e-5).
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    static constexpr float SQR_EQUALITY_TOLERANCE = 1e-5f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static const Color white;
    static const Color black;
    static const Color clear;  // (0, 0, 0, 0)
    static const Color red;
    static const Color green;  // (0, 1, 0)
    static const Color blue;
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    static const Color gray;  // (0.5, 0.5, 0.5)
    static const Color grey;

    // From 0..255 channel bytes.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits in either case) or a rich-text colour name
    // (red, green, blue, white, black, yellow, orange, purple, grey/gray, cyan, aqua, magenta, fuchsia,
    // lime, brown, maroon, navy, olive, silver, teal, darkblue, lightblue, and "clear"; case-insensitive).
    // nullopt for anything else.
    static std::optional<Color> FromHtml(std::string_view text);
    // "#RRGGBBAA", uppercase, channels clamped to 0..1 and rounded to the nearest byte.
    std::string ToHtml() const;
    // "RGBA(1.000, 0.000, 0.000, 1.000)"
    std::string ToString() const;

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // t is clamped to 0..1.
    static Color Lerp(const Color& from, const Color& to, float t);
    static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 0.921568632f, 0.015686275f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};

// Component-wise.
constexpr Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
constexpr Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator*(float s, const Color& c) { return c * s; }
constexpr Color operator/(const Color& c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
constexpr bool operator==(const Color& x, const Color& y) {
    const Color d = x - y;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < Color::SQR_EQUALITY_TOLERANCE;
}

std::ostream& operator<<(std::ostream& out, const Color& c);

}  // namespace engine
