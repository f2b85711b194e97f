/*
 * Covers Color as text, as constants and in arithmetic. The HTML cases send text through FromHtml
 * and back through ToHtml, so parsing and formatting are checked together in one canonical form:
 * upper case with alpha always written. Float results go through ExpectNear, which allows for
 * rounding in each channel.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/math/Color.h"

namespace engine {
namespace {

// Each line prints the whole colour, so a failure in one channel also shows the other three.
void ExpectNear(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << actual;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << actual;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << actual;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << actual;
}

TEST(ColorTest, FromHtml) {
    // An html of nullopt means that the text must be refused.
    struct Case { const char* text; std::optional<std::string> html; };
    // Short forms double each digit, so "#f808" becomes FF 88 00 88, and a missing alpha means FF.
    // Names ignore case, but spaces around them are not trimmed. The name green is the darker
    // 008000; full green is lime.
    const Case cases[] = {
        {"#FF0000", "#FF0000FF"},   {"#ff8000", "#FF8000FF"},   {"#12AB34CD", "#12AB34CD"},
        {"#F80", "#FF8800FF"},      {"#f808", "#FF880088"},     {"#00000000", "#00000000"},
        {"red", "#FF0000FF"},       {"green", "#008000FF"},     {"blue", "#0000FFFF"},
        {"white", "#FFFFFFFF"},     {"black", "#000000FF"},     {"yellow", "#FFFF00FF"},
        {"orange", "#FFA500FF"},    {"purple", "#800080FF"},    {"grey", "#808080FF"},
        {"gray", "#808080FF"},      {"Red", "#FF0000FF"},       {"LIME", "#00FF00FF"},
        {"", std::nullopt},         {"#", std::nullopt},        {"#12", std::nullopt},
        {"#12345", std::nullopt},   {"#1234567", std::nullopt}, {"#FF0000FF0", std::nullopt},
        {"#GG0000", std::nullopt},  {"FF0000", std::nullopt},   {"redd", std::nullopt},
        {" red", std::nullopt},     {"#FF 000", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Color> color = Color::FromHtml(c.text);
        // Stops here on a mismatch, so that neither optional is read while empty.
        ASSERT_EQ(color.has_value(), c.html.has_value());
        if (color) {
            EXPECT_EQ(color->ToHtml(), *c.html);
        }
    }
    ExpectNear(*Color::FromHtml("#FF000080"), {1, 0, 0, 128 / 255.0f});
}

TEST(ColorTest, ToHtmlRoundsAndClamps) {
    // 0.5 * 255 = 127.5 rounds up to 128, which is 80 in hex.
    EXPECT_EQ(Color(1, 0.5f, 0, 1).ToHtml(), "#FF8000FF");
    // Channels outside 0 to 1 are clamped before conversion: 2 gives FF and -1 gives 00. The third
    // is 0.2 * 255 = 51, or 33 in hex.
    EXPECT_EQ(Color(2, -1, 0.2f, 0.5f).ToHtml(), "#FF003380");
    EXPECT_EQ(Color::FromBytes(0xAB, 0xCD, 0xEF, 0x01).ToHtml(), "#ABCDEF01");
    EXPECT_EQ(Color::clear.ToHtml(), "#00000000");
}

TEST(ColorTest, ConstantsAndConstructors) {
    // Three arguments leave alpha at 1, while the default constructor gives alpha 0, fully
    // transparent.
    ExpectNear(Color(0.1f, 0.2f, 0.3f), {0.1f, 0.2f, 0.3f, 1});
    ExpectNear(Color(), {0, 0, 0, 0});
    ExpectNear(Color::white, {1, 1, 1, 1});
    ExpectNear(Color::black, {0, 0, 0, 1});
    ExpectNear(Color::clear, {0, 0, 0, 0});
    ExpectNear(Color::red, {1, 0, 0, 1});
    ExpectNear(Color::green, {0, 1, 0, 1});
    ExpectNear(Color::blue, {0, 0, 1, 1});
    // This constant is 235/255 green and 4/255 blue, so it is not the same colour as the HTML name
    // yellow, FFFF00.
    ExpectNear(Color::yellow, {1, 0.92156863f, 0.015686275f, 1});
    ExpectNear(Color::gray, {0.5f, 0.5f, 0.5f, 1});
}

TEST(ColorTest, LerpAndOperators) {
    ExpectNear(Color::Lerp(Color::black, Color::white, 0.25f), {0.25f, 0.25f, 0.25f, 1});
    // Lerp clamps t to 0..1, so -1 and 3 return the two ends.
    ExpectNear(Color::Lerp(Color::black, Color::white, -1), Color::black);
    ExpectNear(Color::Lerp(Color::black, Color::white, 3), Color::white);
    // Without the clamp, t = 2 goes as far again past the end: 0 + 2 * 0.2 = 0.4.
    ExpectNear(Color::LerpUnclamped(Color::clear, Color(0.2f, 0.2f, 0.2f, 0.2f), 2), {0.4f, 0.4f, 0.4f, 0.4f});
    ExpectNear(Color(0.5f, 1, 0.25f, 1) * Color(0.5f, 0.5f, 1, 0.5f), {0.25f, 0.5f, 0.25f, 0.5f});
    // Scaling by a number also scales alpha, which drops from 1 to 0.5.
    ExpectNear(Color(0.5f, 1, 0.25f, 1) * 0.5f, {0.25f, 0.5f, 0.125f, 0.5f});
    ExpectNear(0.5f * Color::white, {0.5f, 0.5f, 0.5f, 0.5f});
    ExpectNear(Color(0.1f, 0.2f, 0.3f, 0.4f) + Color(0.1f, 0.1f, 0.1f, 0.1f), {0.2f, 0.3f, 0.4f, 0.5f});
    EXPECT_TRUE(Color::red == Color(1, 0, 0, 1));
    // Alpha takes part in equality.
    EXPECT_FALSE(Color::red == Color(1, 0, 0, 0.9f));
    EXPECT_EQ(Color::red.ToString(), "RGBA(1.000, 0.000, 0.000, 1.000)");
}

}  // namespace
}  // namespace engine
