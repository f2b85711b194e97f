/*
 * Compares AnimationCurve with values worked out by hand for cubic Hermite segments, and pins the
 * rules for editing its keys. The evaluation tests build a curve and hand it to ExpectSamples with
 * pairs of time and expected value, including times outside the keys. The editing tests look at
 * returned indices as well, because keys are kept sorted by time and an edit can change a key's
 * place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/math/AnimationCurve.h"

namespace engine {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct Sample { float time, value; };

// The failing time is added to the message, since all samples share this one line.
void ExpectSamples(const AnimationCurve& curve, std::initializer_list<Sample> samples) {
    for (const Sample& s : samples) EXPECT_NEAR(curve.Evaluate(s.time), s.value, 1e-5f) << "at t = " << s.time;
}

TEST(AnimationCurveTest, EaseInOutIsTheHermiteSmoothStep) {
    // With flat tangents the curve is 3s^2 - 2s^3: at s = 0.25 that is 0.1875 - 0.03125 = 0.15625.
    ExpectSamples(AnimationCurve::DefaultEaseInOut(), {{0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f},
                                                        {1, 1}, {-1, 0}, {2, 1}});
    // Time 2.5 lies a quarter of the way from 2 to 4, so the value is 10 + 10 * 0.15625 = 11.5625.
    ExpectSamples(AnimationCurve::EaseInOut(2, 10, 4, 20), {{1, 10}, {2, 10}, {2.5f, 11.5625f}, {3, 15}, {4, 20}, {9, 20}});
}

TEST(AnimationCurveTest, LinearFollowsTheLineAndClampsOutside) {
    const AnimationCurve curve = AnimationCurve::Linear(0, 0, 2, 4);
    ExpectSamples(curve, {{-1, 0}, {0, 0}, {0.5f, 1}, {1, 2}, {1.5f, 3}, {2, 4}, {3, 4}});
    ExpectSamples(AnimationCurve::Linear(1, 5, 0, 3), {{0, 3}, {0.5f, 4}, {1, 5}});  // given end first
}

// A Keyframe is given as time, value, incoming tangent, outgoing tangent. A segment uses the
// outgoing tangent of its left key, here 2, and the incoming one of its right key, here -1, each
// multiplied by dt.
TEST(AnimationCurveTest, HermiteWithTangentsMatchesHandComputedValues) {
    // dt = 2. At s = 0.5: h00 = .5, h10 = .125, h01 = .5, h11 = -.125 -> .5 + .125*2*2 + 1.5 + -.125*2*-1 = 2.75.
    // At s = .25: h00 = .84375, h10 = .140625, h01 = .15625, h11 = -.046875 -> 1.96875.
    const AnimationCurve curve({Keyframe{0, 1, 0, 2}, Keyframe{2, 3, -1, 0}});
    ExpectSamples(curve, {{0, 1}, {0.5f, 1.96875f}, {1, 2.75f}, {2, 3}});
}

TEST(AnimationCurveTest, PicksTheRightSegmentAmongSeveralKeys) {
    // The keys are given out of order on purpose; the constructor has to sort them before segments
    // can be found.
    const AnimationCurve curve({Keyframe{3, 0, -2, -2}, Keyframe{0, 0, 1, 1}, Keyframe{1, 1, 0.5f, 0.5f}});
    ASSERT_EQ(curve.Length(), 3);
    EXPECT_FLOAT_EQ(curve.Keys()[1].time, 1);
    // Segment 1..3, dt = 2, s = 0.5: .5*1 + .125*2*.5 + .5*0 + -.125*2*-2 = 1.125.
    ExpectSamples(curve, {{0, 0}, {1, 1}, {2, 1.125f}, {3, 0}, {5, 0}});
}

// An empty curve evaluates to 0. A single key gives its value at all times, and its slope of 3 is
// ignored.
TEST(AnimationCurveTest, EmptyAndSingleKey) {
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
    const AnimationCurve single({Keyframe{1, 7, 3, 3}});
    ExpectSamples(single, {{-10, 7}, {1, 7}, {10, 7}});
    ExpectSamples(AnimationCurve::Constant(0, 1, 5), {{-1, 5}, {0.5f, 5}, {2, 5}});
}

TEST(AnimationCurveTest, InfiniteTangentHoldsTheStartValue) {
    // An infinite tangent makes a step: the left value holds right up to the next key, 0.999 still
    // giving 1, and the new value starts exactly at that key's time.
    ExpectSamples(AnimationCurve({Keyframe{0, 1, 0, kInfinity}, Keyframe{1, 5, 0, 0}}),
                  {{0, 1}, {0.5f, 1}, {0.999f, 1}, {1, 5}, {2, 5}});
    // An infinite incoming tangent on the right key has the same effect as an infinite outgoing
    // one on the left.
    ExpectSamples(AnimationCurve({Keyframe{0, 1, 0, 0}, Keyframe{1, 5, kInfinity, 0}}), {{0.5f, 1}, {1, 5}});
}

TEST(AnimationCurveTest, WrapModes) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    curve.SetPreWrapMode(WrapMode::Loop);
    curve.SetPostWrapMode(WrapMode::Loop);
    // Loop takes the time modulo the length, also below zero: -0.25 lands on 0.75.
    ExpectSamples(curve, {{1.25f, 0.25f}, {2.5f, 0.5f}, {-0.25f, 0.75f}});
    curve.SetPreWrapMode(WrapMode::PingPong);
    curve.SetPostWrapMode(WrapMode::PingPong);
    // PingPong runs every second pass backwards: 1.25 reads at 2 - 1.25 = 0.75, while 2.25 is
    // forwards again at 0.25.
    ExpectSamples(curve, {{1.25f, 0.75f}, {2.25f, 0.25f}, {-0.25f, 0.25f}});
    curve.SetPostWrapMode(WrapMode::Clamp);
    // The two sides are independent: the end now clamps while the start still goes back and forth.
    ExpectSamples(curve, {{1.25f, 1}, {-0.25f, 0.25f}});
    EXPECT_EQ(AnimationCurve().PreWrapMode(), WrapMode::Clamp);
    EXPECT_EQ(AnimationCurve().PostWrapMode(), WrapMode::Clamp);
}

TEST(AnimationCurveTest, KeysStaySortedThroughEdits) {
    AnimationCurve curve;
    // AddKey returns the index where the key landed after sorting, so adding time 2 between 1 and
    // 3 gives 1.
    EXPECT_EQ(curve.AddKey(1, 10), 0);
    EXPECT_EQ(curve.AddKey(3, 30), 1);
    EXPECT_EQ(curve.AddKey(Keyframe{2, 20, 0, 0}), 1);
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    EXPECT_EQ(curve.AddKey(2, 99), -1);  // a key already has that time
    ASSERT_EQ(curve.Length(), 4);
    EXPECT_FLOAT_EQ(curve.Duration(), 3);

    EXPECT_EQ(curve.MoveKey(0, Keyframe{5, 50, 0, 0}), 3);  // times now 1 2 3 5
    EXPECT_FLOAT_EQ(curve.Keys()[3].value, 50);
    EXPECT_EQ(curve.MoveKey(3, Keyframe{2, 7, 0, 0}), 3);  // 2 is taken: keeps time 5, takes the new value
    EXPECT_EQ(curve.Keys()[3], (Keyframe{5, 7, 0, 0}));

    // Takes out time 1, the lowest one left after the key at 0 was moved to 5.
    curve.RemoveKey(0);
    std::vector<float> times;
    for (const Keyframe& key : curve.Keys()) times.push_back(key.time);
    EXPECT_EQ(times, (std::vector<float>{2, 3, 5}));
}

TEST(AnimationCurveTest, RejectsBadIndicesAndTimes) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    // The curve has two keys, so 2 is the first index past the end.
    EXPECT_THROW(curve.RemoveKey(2), IndexOutOfRangeError);
    EXPECT_THROW(curve.RemoveKey(-1), IndexOutOfRangeError);
    EXPECT_THROW(curve.MoveKey(5, Keyframe{}), IndexOutOfRangeError);
    EXPECT_THROW(curve.AddKey(std::nanf(""), 1), ArgumentError);
    EXPECT_THROW(curve.AddKey(kInfinity, 1), ArgumentError);
    // Two keys with equal times make SetKeys throw, whereas AddKey reports the same clash by
    // returning -1.
    EXPECT_THROW(curve.SetKeys({Keyframe{1, 0}, Keyframe{1, 2}}), ArgumentError);
    EXPECT_EQ(curve.Length(), 2);  // unchanged by the failed calls
}

}  // namespace
}  // namespace engine
