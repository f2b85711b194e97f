/*
 * Checks that Gradient computes colour and alpha from two separate key lists and joins them in
 * Evaluate. The tests cover both modes, blending between neighbouring keys and fixed steps, and
 * what SetKeys and the constructor do with times out of range, unsorted keys, too many keys and
 * empty lists. In the initialisers a colour or alpha comes first and its time second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/math/Gradient.h"

namespace engine {
namespace {

// Compares channel by channel, since blended values are rarely exact in float.
void ExpectNear(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << actual;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << actual;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << actual;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << actual;
}

struct Sample { float time; Color color; };

void ExpectSamples(const Gradient& gradient, std::initializer_list<Sample> samples) {
    for (const Sample& s : samples) {
        // ExpectNear fails at the same lines for every sample, so the trace is what tells which
        // time was wrong.
        SCOPED_TRACE("t = " + std::to_string(s.time));
        ExpectNear(gradient.Evaluate(s.time), s.color);
    }
}

TEST(GradientTest, DefaultIsOpaqueWhite) {
    ExpectSamples(Gradient(), {{0, Color::white}, {0.5f, Color::white}, {1, Color::white}});
}

TEST(GradientTest, BlendInterpolatesAndClampsToTheEndKeys) {
    // The keys at 0.2 and 0.6 are 0.4 apart, so 0.3 is a quarter of the way: 0.75 red and 0.25
    // blue. The single alpha key gives 1 for the whole range.
    const Gradient gradient({{Color::red, 0.2f}, {Color::blue, 0.6f}, {Color::green, 1}}, {{1, 0}});
    ExpectSamples(gradient, {{0, Color::red},
                             {0.2f, Color::red},
                             {0.3f, {0.75f, 0, 0.25f, 1}},
                             {0.6f, Color::blue},
                             {0.8f, {0, 0.5f, 0.5f, 1}},
                             {1, Color::green},
                             {-3, Color::red},
                             {3, Color::green}});
}

TEST(GradientTest, FixedTakesTheFirstKeyAtOrAfterTheTime) {
    // No mixing in this mode: 0.3 is still red and 0.31 is already green. Past the last key, at
    // 0.9, the last colour stays.
    const Gradient gradient({{Color::red, 0.3f}, {Color::green, 0.6f}, {Color::blue, 0.8f}}, {{1, 0}},
                            GradientMode::Fixed);
    ExpectSamples(gradient, {{0, Color::red},
                             {0.3f, Color::red},
                             {0.31f, Color::green},
                             {0.6f, Color::green},
                             {0.7f, Color::blue},
                             {0.9f, Color::blue}});
}

TEST(GradientTest, AlphaComesFromAlphaKeysOnly) {
    // The colours carry alpha 0, which is ignored. Alpha runs from 0 to 0.5 by its own keys, so at
    // time 0.5 it is 0.25.
    const Gradient gradient({{Color(1, 0, 0, 0), 0}, {Color(0, 0, 1, 0), 1}}, {{0, 0}, {0.5f, 1}});
    ExpectSamples(gradient, {{0, {1, 0, 0, 0}}, {0.5f, {0.5f, 0, 0.5f, 0.25f}}, {0.25f, {0.75f, 0, 0.25f, 0.125f}},
                             {1, {0, 0, 1, 0.5f}}});
    // Fixed mode steps alpha by the same rule: 0.25 takes the key at 0.5, and 0.75 takes the key
    // at 1.
    Gradient fixed({{Color::white, 1}}, {{0.2f, 0.5f}, {0.8f, 1}}, GradientMode::Fixed);
    ExpectSamples(fixed, {{0.25f, {1, 1, 1, 0.2f}}, {0.75f, {1, 1, 1, 0.8f}}});
}

TEST(GradientTest, KeyTimesAreClampedAndSorted) {
    Gradient gradient;
    // Time 2 is clamped to 1 and -1 to 0, then the keys are sorted, which puts red first although
    // it was given last.
    gradient.SetKeys({{Color::blue, 2}, {Color::red, -1}}, {{0.25f, 0.5f}});
    ASSERT_EQ(gradient.ColorKeys().size(), 2u);
    EXPECT_FLOAT_EQ(gradient.ColorKeys()[0].time, 0);
    EXPECT_FLOAT_EQ(gradient.ColorKeys()[1].time, 1);
    ExpectSamples(gradient, {{0, {1, 0, 0, 0.25f}}, {0.5f, {0.5f, 0, 0.5f, 0.25f}}, {1, {0, 0, 1, 0.25f}}});
}

TEST(GradientTest, AtMostEightKeysOfEachKind) {
    // The eight keys share one time, so this also shows that equal times are accepted here, unlike
    // in AnimationCurve.
    const std::vector<GradientColorKey> eightColors(8, {Color::red, 0.5f});
    const std::vector<GradientAlphaKey> eightAlphas(8, {1, 0.5f});
    Gradient gradient;
    EXPECT_NO_THROW(gradient.SetKeys(eightColors, eightAlphas));
    try {
        gradient.SetKeys(std::vector<GradientColorKey>(9, {Color::red, 0.5f}), eightAlphas);
        FAIL() << "expected ArgumentError";
    } catch (const ArgumentError& error) {
        // The message must name the count given and the limit, not just fail.
        EXPECT_NE(std::string(error.what()).find("9 colour keys given, at most 8"), std::string::npos) << error.what();
    }
    EXPECT_THROW(gradient.SetKeys(eightColors, std::vector<GradientAlphaKey>(9, {1, 0.5f})), ArgumentError);
}

TEST(GradientTest, EmptyKeyListsMeanTheDefault) {
    // A missing colour list counts as white, while the alpha keys that were given still apply.
    ExpectSamples(Gradient({}, {{0.5f, 0}}), {{0.3f, {1, 1, 1, 0.5f}}});
    // A missing alpha list counts as opaque.
    ExpectSamples(Gradient({{Color::red, 0}}, {}), {{0.3f, Color::red}});
}

}  // namespace
}  // namespace engine
