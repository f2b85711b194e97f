/*
 * Checks Vector2 and Vector3 arithmetic, geometry helpers, tolerant equality, text form and the
 * conversions between the two types, using small inputs whose answers can be worked out by hand.
 * Component results go through the ExpectNear overloads, and scalar results through the gtest
 * float macros. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
namespace {

// Compares each component within 1e-5 instead of using ==, which is much looser: it accepts
// vectors about 0.003 apart. The whole vector is printed on failure, so one bad component is seen
// in context.
void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << actual;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << actual;
}

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << actual;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << actual;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << actual;
}

TEST(Vector2Test, Arithmetic) {
    const Vector2 a{1, 2};
    const Vector2 b{3, -4};
    ExpectNear(a + b, {4, -2});
    ExpectNear(a - b, {-2, 6});
    ExpectNear(-a, {-1, -2});
    ExpectNear(a * 2, {2, 4});
    ExpectNear(2 * a, {2, 4});
    ExpectNear(b / 2, {1.5f, -2});
    // Scale multiplies component by component: 1 * 3 and 2 * -4.
    ExpectNear(Vector2::Scale(a, b), {3, -8});
    Vector2 c = a;
    c += b;
    c *= 2;
    // (1 + 3) * 2 is 8 and (2 - 4) * 2 is -4.
    ExpectNear(c, {8, -4});
}

TEST(Vector2Test, MagnitudeNormalizedDotDistance) {
    const Vector2 v{3, 4};
    EXPECT_FLOAT_EQ(v.SqrMagnitude(), 25);
    EXPECT_FLOAT_EQ(v.Magnitude(), 5);
    ExpectNear(v.Normalized(), {0.6f, 0.8f});
    ExpectNear(Vector2::zero.Normalized(), Vector2::zero);
    // A vector this short counts as having no direction, so it normalizes to zero instead of being
    // divided by its tiny length.
    ExpectNear(Vector2{1e-7f, 0}.Normalized(), Vector2::zero);
    EXPECT_FLOAT_EQ(Vector2::Dot({1, 2}, {3, 4}), 11);
    EXPECT_FLOAT_EQ(Vector2::Distance({1, 1}, {4, 5}), 5);
    // Length 10 is cut to 5 with the direction kept; the next vector has length 0.5, under the
    // limit, and stays as it is.
    ExpectNear(Vector2::ClampMagnitude({6, 8}, 5), {3, 4});
    ExpectNear(Vector2::ClampMagnitude({0.3f, 0.4f}, 5), {0.3f, 0.4f});
}

TEST(Vector2Test, LerpClampsAndLerpUnclampedDoesNot) {
    const Vector2 a{0, 10};
    const Vector2 b{10, 20};
    // A t outside 0 to 1 separates the two functions: at -1 the unclamped x is 0 + 10 * -1 = -10,
    // while the clamped one stays at the start.
    struct Case { float t; Vector2 clamped; Vector2 unclamped; };
    for (const Case& c : {Case{-1, {0, 10}, {-10, 0}}, Case{0, {0, 10}, {0, 10}}, Case{0.25f, {2.5f, 12.5f}, {2.5f, 12.5f}},
                          Case{1, {10, 20}, {10, 20}}, Case{2, {10, 20}, {20, 30}}}) {
        SCOPED_TRACE(c.t);
        ExpectNear(Vector2::Lerp(a, b, c.t), c.clamped);
        ExpectNear(Vector2::LerpUnclamped(a, b, c.t), c.unclamped);
    }
}

TEST(Vector2Test, MoveTowards) {
    ExpectNear(Vector2::MoveTowards({0, 0}, {10, 0}, 3), {3, 0});
    ExpectNear(Vector2::MoveTowards({0, 0}, {3, 4}, 100), {3, 4});  // never overshoots
    // The step equals the distance exactly, so this is the boundary between a partial move and
    // stopping at the target.
    ExpectNear(Vector2::MoveTowards({0, 0}, {3, 4}, 5), {3, 4});
    // Start and target coincide, so there is no direction to divide out and the point must stay
    // put.
    ExpectNear(Vector2::MoveTowards({1, 1}, {1, 1}, 1), {1, 1});
    ExpectNear(Vector2::MoveTowards({0, 0}, {10, 0}, -2), {-2, 0});  // negative moves away
}

TEST(Vector2Test, AngleInDegrees) {
    struct Case { Vector2 from, to; float angle; };
    // Angle is unsigned and ignores length, so (0, -3) is 90 from the x axis, not -90. A zero
    // vector has no direction and gives 0.
    for (const Case& c : {Case{{1, 0}, {0, 1}, 90}, Case{{1, 0}, {-1, 0}, 180}, Case{{2, 0}, {5, 0}, 0},
                          Case{{1, 0}, {1, 1}, 45}, Case{{1, 0}, {0, -3}, 90}, Case{{0, 0}, {1, 0}, 0}}) {
        SCOPED_TRACE(c.from.ToString() + " -> " + c.to.ToString());
        EXPECT_NEAR(Vector2::Angle(c.from, c.to), c.angle, 1e-3f);
    }
    // Counter-clockwise is positive; the particle cone test relies on this sign.
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, 1}), 90, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, -1}), -90, 1e-3f);
}

TEST(Vector2Test, EqualityToleratesTinySquaredDistance) {
    EXPECT_TRUE((Vector2{1, 2} == Vector2{1, 2}));
    EXPECT_TRUE((Vector2{1, 2} == Vector2{1.001f, 2}));   // squared distance 1e-6 < 1e-5
    EXPECT_FALSE((Vector2{1, 2} == Vector2{1.004f, 2}));  // 1.6e-5
    EXPECT_TRUE((Vector2{1, 2} != Vector2{1.01f, 2}));
}

TEST(Vector2Test, ConstantsAndToString) {
    ExpectNear(Vector2::zero, {0, 0});
    ExpectNear(Vector2::one, {1, 1});
    ExpectNear(Vector2::up, {0, 1});
    ExpectNear(Vector2::down, {0, -1});
    ExpectNear(Vector2::left, {-1, 0});
    ExpectNear(Vector2::right, {1, 0});
    EXPECT_EQ(Vector2(1, 2).ToString(), "(1.00, 2.00)");
    // Values are rounded to two decimals, not cut off. The float nearest to 12.345 lies slightly
    // above it, so it rounds up.
    EXPECT_EQ(Vector2(-0.126f, 12.345f).ToString(), "(-0.13, 12.35)");
    // Negative zero must print without its sign.
    EXPECT_EQ(Vector2(-0.0f, 0).ToString(), "(0.00, 0.00)");
    EXPECT_EQ(Vector3(1.5f, -2.25f, 3).ToString(), "(1.50, -2.25, 3.00)");
}

TEST(Vector3Test, ArithmeticAndHelpers) {
    const Vector3 a{1, 2, 3};
    const Vector3 b{4, -5, 6};
    ExpectNear(a + b, {5, -3, 9});
    ExpectNear(a - b, {-3, 7, -3});
    ExpectNear(-a, {-1, -2, -3});
    ExpectNear(a * 2, {2, 4, 6});
    ExpectNear(b / 2, {2, -2.5f, 3});
    ExpectNear(Vector3::Scale(a, b), {4, -10, 18});
    // 1 * 4 + 2 * -5 + 3 * 6 = 12.
    EXPECT_FLOAT_EQ(Vector3::Dot(a, b), 12);
    // The order of the operands fixes the handedness: up cross right would point the other way.
    ExpectNear(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    EXPECT_FLOAT_EQ((Vector3{2, 3, 6}).Magnitude(), 7);
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {3, 4, 7}), 7);
    ExpectNear(Vector3{0, 0, 5}.Normalized(), Vector3::forward);
    ExpectNear(Vector3::zero.Normalized(), Vector3::zero);
    ExpectNear(Vector3::Lerp(a, b, 2), b);
    // Goes one full difference past b: x is 1 + 2 * 3 = 7 and y is 2 + 2 * -7 = -12. The clamped
    // call above stops at b.
    ExpectNear(Vector3::LerpUnclamped(a, b, 2), {7, -12, 9});
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 4), {0, 0, 4});
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 40), {0, 0, 10});
    EXPECT_NEAR(Vector3::Angle(Vector3::up, Vector3::forward), 90, 1e-3f);
    EXPECT_TRUE((Vector3{1, 2, 3} == Vector3{1, 2, 3.001f}));
    // The squared distance is 1e-4, against 1e-6 in the line above; the tolerance lies between
    // them.
    EXPECT_FALSE((Vector3{1, 2, 3} == Vector3{1, 2, 3.01f}));
}

TEST(Vector3Test, ConvertsToAndFromVector2) {
    const Vector3 fromTwo = Vector2{1, 2};  // implicit, z = 0
    ExpectNear(fromTwo, {1, 2, 0});
    ExpectNear(Vector3(Vector2{1, 2}, 5), {1, 2, 5});
    // Going down to two components drops z, here 3.
    ExpectNear(static_cast<Vector2>(Vector3{1, 2, 3}), {1, 2});
    ExpectNear(Vector3{1, 2, 3}.XY(), {1, 2});
    // The Vector2 operand is widened with z = 0, so z stays 3.
    ExpectNear(Vector3{1, 2, 3} + Vector2{1, 1}, {2, 3, 3});
    EXPECT_TRUE((Vector3{1, 2, 0} == Vector2{1, 2}));
}

}  // namespace
}  // namespace engine
