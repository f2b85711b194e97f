/*
 * Converts colours to and from text. FromHtml takes either a name, looked up in a table of packed
 * values, or '#' followed by hex digits, and both routes end in FromBytes with channels of 0 to
 * 255. ToHtml goes the other way through ToByte and always writes alpha, so its output can be read
 * back by FromHtml, rounded to whole bytes.
 */
#include "engine/math/Color.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>

namespace engine {
namespace {

// Red is in the highest byte of rgba and alpha in the lowest. Names must be lower case, or
// EqualsIgnoreCase cannot match them.
struct NamedColor {
    std::string_view name;
    std::uint32_t rgba;
};

// The names rich-text colour tags understand, plus "gray".
constexpr std::array<NamedColor, 24> kNamedColors{{
    {"aqua", 0x00FFFFFF},      {"black", 0x000000FF},  {"blue", 0x0000FFFF},   {"brown", 0xA52A2AFF},
    {"cyan", 0x00FFFFFF},      {"darkblue", 0x0000A0FF}, {"fuchsia", 0xFF00FFFF}, {"green", 0x008000FF},
    {"grey", 0x808080FF},      {"gray", 0x808080FF},   {"lightblue", 0xADD8E6FF}, {"lime", 0x00FF00FF},
    {"magenta", 0xFF00FFFF},   {"maroon", 0x800000FF}, {"navy", 0x000080FF},   {"olive", 0x808000FF},
    {"orange", 0xFFA500FF},    {"purple", 0x800080FF}, {"red", 0xFF0000FF},    {"silver", 0xC0C0C0FF},
    {"teal", 0x008080FF},      {"white", 0xFFFFFFFF},  {"yellow", 0xFFFF00FF}, {"clear", 0x00000000},
}};

Color FromRgba(std::uint32_t rgba) {
    return Color::FromBytes(static_cast<int>((rgba >> 24) & 0xFF), static_cast<int>((rgba >> 16) & 0xFF),
                            static_cast<int>((rgba >> 8) & 0xFF), static_cast<int>(rgba & 0xFF));
}

// Returns -1 for a character that is not a hex digit, which FromHtml tests for.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Folds only x, and only ASCII letters, so y must already be lower case.
bool EqualsIgnoreCase(std::string_view x, std::string_view y) {
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const char cx = (x[i] >= 'A' && x[i] <= 'Z') ? static_cast<char>(x[i] - 'A' + 'a') : x[i];
        if (cx != y[i]) return false;
    }
    return true;
}

int ToByte(float channel) {
    // std::clamp lets NaN through, and lround has no defined result for it.
    if (std::isnan(channel)) return 0;
    return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::optional<Color> Color::FromHtml(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() != '#') {
        for (const NamedColor& named : kNamedColors) {
            if (EqualsIgnoreCase(text, named.name)) return FromRgba(named.rgba);
        }
        return std::nullopt;
    }
    const std::string_view hex = text.substr(1);
    std::array<int, 8> digits{};
    // Must precede the loop, which would otherwise write past the end of digits.
    if (hex.size() > digits.size()) return std::nullopt;
    for (std::size_t i = 0; i < hex.size(); ++i) {
        digits[i] = HexDigit(hex[i]);
        if (digits[i] < 0) return std::nullopt;
    }
    switch (hex.size()) {
        case 3:
        case 4: {  // each digit doubled: #F80 is #FF8800
            // Multiplying by 17 repeats the digit: 8 * 17 = 136, which is 0x88.
            const int alpha = hex.size() == 4 ? digits[3] * 17 : 255;
            return FromBytes(digits[0] * 17, digits[1] * 17, digits[2] * 17, alpha);
        }
        case 6:
        case 8: {
            const int alpha = hex.size() == 8 ? digits[6] * 16 + digits[7] : 255;
            return FromBytes(digits[0] * 16 + digits[1], digits[2] * 16 + digits[3], digits[4] * 16 + digits[5],
                             alpha);
        }
        default:
            // Other lengths, such as a lone '#' or five digits, are not colours.
            return std::nullopt;
    }
}

std::string Color::ToHtml() const {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b), ToByte(a));
    return buffer;
}

std::string Color::ToString() const {
    char buffer[160];
    // Channels are printed as stored, without the clamping ToHtml applies.
    std::snprintf(buffer, sizeof buffer, "RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
    return buffer;
}

Color Color::Lerp(const Color& from, const Color& to, float t) {
    // A t outside 0 to 1 gives the nearer end colour: 1.5 acts as 1.
    return LerpUnclamped(from, to, std::clamp(t, 0.0f, 1.0f));
}

std::ostream& operator<<(std::ostream& out, const Color& c) { return out << c.ToString(); }

}  // namespace engine
