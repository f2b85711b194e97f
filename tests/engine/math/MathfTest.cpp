/*
 * Checks the Mathf helpers mostly through small tables of inputs and expected results, with the
 * edge cases in the same tables: ends swapped, zero-width ranges, negative times, ties in rounding
 * and values that do not fit an int. Which Clamp calls compile is checked before any test runs.
 * The noise test has no table and checks properties over a grid instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// True when a call to Clamp with these three types compiles, which lets the asserts below also
// demand that a call is refused.
template <class A, class B, class C>
concept Clampable = requires(A a, B b, C c) { Mathf::Clamp(a, b, c); };
static_assert(Clampable<float, int, int>);
static_assert(Clampable<int, int, int>);
static_assert(Clampable<std::size_t, std::size_t, std::size_t>);
static_assert(!Clampable<int, int, std::size_t>);  // mixed integer types must be cast, not silently floated

TEST(MathfTest, Constants) {
    EXPECT_FLOAT_EQ(Mathf::PI, 3.14159265f);
    EXPECT_FLOAT_EQ(180 * Mathf::Deg2Rad, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180);
    EXPECT_GT(Mathf::Epsilon, 0.0f);
}

TEST(MathfTest, Clamp) {
    struct Case { float value, min, max, expected; };
    for (const Case& c : {Case{5, 0, 10, 5}, Case{-1, 0, 10, 0}, Case{11, 0, 10, 10}, Case{0, 0, 10, 0}}) {
        EXPECT_FLOAT_EQ(Mathf::Clamp(c.value, c.min, c.max), c.expected) << c.value;
    }
    // With three ints the integer overload is used and the result stays an int.
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_EQ(Mathf::Clamp(-7, 0, 5), 0);
    EXPECT_FLOAT_EQ(Mathf::Clamp(0.5f, 0, 1), 0.5f);  // mixed int/float picks the float overload
    EXPECT_FLOAT_EQ(Mathf::Clamp01(1.5f), 1);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-0.5f), 0);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(0.25f), 0.25f);
}

TEST(MathfTest, LerpAndInverseLerp) {
    struct Case { float t, lerp, unclamped; };
    // t at -1 and 2 tells the two apart: Lerp stops at 10 and 20, while LerpUnclamped goes on to 0
    // and 30.
    for (const Case& c : {Case{-1, 10, 0}, Case{0, 10, 10}, Case{0.5f, 15, 15}, Case{1, 20, 20}, Case{2, 20, 30}}) {
        SCOPED_TRACE(c.t);
        EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, c.t), c.lerp);
        EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, c.t), c.unclamped);
    }
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 25), 1);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 5), 0);
    // A falling range works too: (12.5 - 20) / (10 - 20) = 0.75.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 12.5f), 0.75f);
    // Equal ends would divide by zero, so the result is defined as 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(3, 3, 7), 0);
}

TEST(MathfTest, Approximately) {
    struct Case { float a, b; bool expected; };
    // The tolerance grows with the size of the numbers: a gap of 0.5 is close enough at a million,
    // while 0.0001 is too much at 1. Near zero it is tiny, so 1e-10 does not equal 0.
    for (const Case& c : {Case{1, 1, true}, Case{0, 0, true}, Case{1, 1 + 1e-7f, true}, Case{1, 1.0001f, false},
                          Case{1e6f, 1e6f + 0.5f, true}, Case{1e6f, 1e6f + 2, false}, Case{0, 1e-10f, false},
                          Case{-1, 1, false}}) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    }
}

TEST(MathfTest, MoveTowardsAndSmoothStep) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // The step is a distance, so a positive 3 also moves downwards when the target is lower.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
    // The step is longer than the way left, so it stops at the target instead of passing it.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 2, 3), 2);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(10, 20, -1), 10);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(10, 20, 2), 20);
}

TEST(MathfTest, RepeatPingPongSign) {
    struct Case { float t, length, repeat, pingPong; };
    // Repeat stays in 0 up to but not including length, so 3 gives 0 and -1 gives 2. PingPong does
    // reach length: 3 gives 3, and 4 is on its way back at 6 - 4 = 2.
    for (const Case& c : {Case{1, 3, 1, 1}, Case{4, 3, 1, 2}, Case{7.5f, 3, 1.5f, 1.5f}, Case{-1, 3, 2, 1},
                          Case{6, 3, 0, 0}, Case{3, 3, 0, 3}}) {
        SCOPED_TRACE(c.t);
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeat);
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, c.length), c.pingPong);
    }
    // Zero counts as positive, so the result is never 0.
    EXPECT_FLOAT_EQ(Mathf::Sign(0), 1);
    EXPECT_FLOAT_EQ(Mathf::Sign(3), 1);
    EXPECT_FLOAT_EQ(Mathf::Sign(-0.5f), -1);
}

TEST(MathfTest, RoundingToInt) {
    struct Case { float f; int round, floor, ceil; };
    // RoundToInt sends ties to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    // Floor and ceil differ from a plain cast on opposite sides of zero.
    for (const Case& c : {Case{2.4f, 2, 2, 3}, Case{2.6f, 3, 2, 3}, Case{2.5f, 2, 2, 3}, Case{3.5f, 4, 3, 4},
                          Case{-2.5f, -2, -3, -2}, Case{-2.6f, -3, -3, -2}, Case{0.5f, 0, 0, 1}, Case{-3, -3, -3, -3}}) {
        SCOPED_TRACE(c.f);
        EXPECT_EQ(Mathf::RoundToInt(c.f), c.round);
        EXPECT_EQ(Mathf::FloorToInt(c.f), c.floor);
        EXPECT_EQ(Mathf::CeilToInt(c.f), c.ceil);
    }
    // Converting a float that does not fit an int is undefined in C++, so the functions must stop
    // at the int limits and turn NaN into 0.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::CeilToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MathfTest, PerlinNoiseIsInRangeSmoothAndHalfAtLatticePoints) {
    // Starting at the opposite ends makes the first sample replace both.
    float lowest = 1, highest = 0;
    for (float x = -20; x <= 20; x += 0.173f) {
        for (float y = -20; y <= 20; y += 0.131f) {
            const float n = Mathf::PerlinNoise(x, y);
            // ASSERT ends the test at the first bad point; the grid has tens of thousands of them.
            ASSERT_GE(n, 0.0f) << x << ", " << y;
            ASSERT_LE(n, 1.0f) << x << ", " << y;
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
            // Continuity: a tiny step moves the value only a little.
            ASSERT_NEAR(Mathf::PerlinNoise(x + 1e-3f, y), n, 0.01f) << x << ", " << y;
            ASSERT_NEAR(Mathf::PerlinNoise(x, y + 1e-3f), n, 0.01f) << x << ", " << y;
        }
    }
    EXPECT_GT(highest - lowest, 0.5f);  // it is noise, not a constant
    for (int x = -5; x <= 5; ++x) {
        for (int y = -5; y <= 5; ++y) {
            // Gradient noise is zero at whole coordinates, and the shift into 0..1 turns that into
            // 0.5.
            EXPECT_FLOAT_EQ(Mathf::PerlinNoise(static_cast<float>(x), static_cast<float>(y)), 0.5f) << x << ", " << y;
        }
    }
    // The pattern repeats every 256 units, so moving x by three periods, from 1000.25 to 232.25,
    // changes nothing.
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(1000.25f, 3.5f), Mathf::PerlinNoise(1000.25f - 256 * 3, 3.5f));
    // The two axes are not interchangeable.
    EXPECT_NE(Mathf::PerlinNoise(0.3f, 0.7f), Mathf::PerlinNoise(0.7f, 0.3f));
    // An infinite coordinate has no lattice cell, and the middle value is returned instead of NaN.
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(std::numeric_limits<float>::infinity(), 0), 0.5f);
}

}  // namespace
}  // namespace engine
