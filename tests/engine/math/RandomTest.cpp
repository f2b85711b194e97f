/*
 * Tests seeded random numbers on RandomSource objects and through the static Random class, which
 * hands out three separate streams: Source, Decisions and Draws. The streams outlive a test, so
 * tests that check their values call InitState first, and call it again to rewind. Repeatability
 * is judged by comparing whole sequences from the Draws helper, while range limits are judged over
 * many draws from a fixed seed, so a result does not vary from run to run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <set>
#include <vector>

#include "engine/math/Random.h"
#include "engine/math/RandomSource.h"

namespace engine {
namespace {

// Each round takes three draws in a fixed order and advances the caller's source, so a later call
// continues the sequence. Integers from 0 to 999 are exact as floats, so comparing the vectors
// with == loses nothing.
std::vector<float> Draws(RandomSource& source, int count) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(source.Value());
        values.push_back(source.Range(-5.0f, 5.0f));
        values.push_back(static_cast<float>(source.Range(0, 1000)));
    }
    return values;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    RandomSource a(1234), b(1234), c(4321);
    const std::vector<float> first = Draws(a, 50);
    EXPECT_EQ(first, Draws(b, 50));
    EXPECT_NE(first, Draws(c, 50));
    // Seeding again must rewind a source that has already been drawn from, not just set up a new
    // one.
    a.Seed(1234);
    EXPECT_EQ(Draws(a, 50), first);
}

TEST(RandomTest, SequenceIsPinnedAcrossPlatforms) {
    // The mapping from mt19937 output to values is ours, so these hold on any standard library.
    RandomSource source(42);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) ints.push_back(source.Range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{42, 67, 76, 14, 26, 35, 20, 24}));
    // Drops the eight integer draws, so the float checked next comes from the start of the
    // sequence.
    source.Seed(42);
    EXPECT_FLOAT_EQ(source.Value(), 0.37454012f);
}

TEST(RandomTest, FacadeIsDeterministicUnderInitState) {
    Random::InitState(99);
    const float v = Random::Value();
    const float f = Random::Range(1.0f, 2.0f);
    const int i = Random::Range(10, 20);
    Random::InitState(99);
    EXPECT_EQ(Random::Value(), v);
    EXPECT_EQ(Random::Range(1.0f, 2.0f), f);
    EXPECT_EQ(Random::Range(10, 20), i);
    EXPECT_EQ(&Random::Source(), &Random::Source());
    RandomSource same(99);
    // The draws above moved the shared source on, so it is rewound to line up with the new
    // RandomSource.
    Random::InitState(99);
    EXPECT_EQ(Random::Source().NextUInt(), same.NextUInt());
}

TEST(RandomTest, DecisionsAreSeededByInitStateAndUntouchedByDecorationDraws) {
    Random::InitState(7);
    const std::vector<float> decisions = Draws(Random::Decisions(), 20);
    for (int decorationDraws : {1, 1000}) {
        SCOPED_TRACE(decorationDraws);
        Random::InitState(7);
        std::vector<float> interleaved;
        for (int i = 0; i < 20; ++i) {
            for (int d = 0; d < decorationDraws; ++d) Random::Value();
            // Twenty calls of one round consume the stream just as one call of twenty rounds does,
            // so the joined pieces can be compared with decisions.
            const std::vector<float> one = Draws(Random::Decisions(), 1);
            interleaved.insert(interleaved.end(), one.begin(), one.end());
        }
        EXPECT_EQ(interleaved, decisions);
    }
    Random::InitState(7);
    const std::vector<float> decoration = Draws(Random::Source(), 20);
    const std::vector<float> draws = Draws(Random::Draws(), 20);
    EXPECT_NE(decoration, decisions) << "one seed, unrelated streams";
    EXPECT_NE(draws, decisions);
    EXPECT_NE(draws, decoration);
    // Decisions has not been drawn from since the last InitState, though the other two streams
    // have each given twenty rounds.
    EXPECT_EQ(Draws(Random::Decisions(), 20), decisions) << "once-a-run draws leave the decisions where they were";
    Random::InitState(7);
    EXPECT_EQ(Draws(Random::Draws(), 20), draws) << "InitState reseeds the draws source too";
}

TEST(RandomTest, IntRangeIncludesMinExcludesMax) {
    RandomSource source(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = source.Range(-1, 3);
        ASSERT_GE(value, -1);
        ASSERT_LT(value, 3);
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2}));
    // An empty or reversed integer range yields its minimum: (5, 2) gives 5.
    EXPECT_EQ(source.Range(5, 5), 5);
    EXPECT_EQ(source.Range(5, 2), 5);
    EXPECT_EQ(source.Range(5, 6), 5);
    for (int i = 0; i < 100; ++i) {
        // The width of this range, 4294967295, does not fit in an int, so a signed max - min would
        // overflow.
        const int value = source.Range(INT_MIN, INT_MAX);
        EXPECT_LT(value, INT_MAX);
    }
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
    RandomSource source(11);
    float lowest = 1, highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const float value = source.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        const float ranged = source.Range(0.1f, 0.3f);
        ASSERT_GE(ranged, 0.1f);
        ASSERT_LE(ranged, 0.3f);
        // Reversed float bounds still span the interval, unlike the integer overload, which
        // returns min.
        const float reversed = source.Range(3.0f, -3.0f);
        ASSERT_GE(reversed, -3.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_EQ(source.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, UnitCircle) {
    RandomSource source(3);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_LE(source.InsideUnitCircle().SqrMagnitude(), 1.0f);
        ASSERT_NEAR(source.OnUnitCircle().Magnitude(), 1.0f, 1e-5f);
    }
}

TEST(RandomTest, ShuffleIsADeterministicPermutation) {
    std::vector<int> items(20);
    std::iota(items.begin(), items.end(), 0);
    std::vector<int> a = items, b = items;
    RandomSource first(5), second(5);
    first.Shuffle(a);
    second.Shuffle(b);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, items);
    // Sorting gives back 0 to 19 only if the shuffle neither lost nor repeated an item.
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, items);
    std::vector<int> empty;
    Random::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
}

}  // namespace
}  // namespace engine
