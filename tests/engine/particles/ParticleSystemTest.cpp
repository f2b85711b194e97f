/*
 * Runs particle systems in a headless runner and checks emission, lifetime, playback control,
 * clocks, spawn shapes, gravity, seeding and authored fields. Timed tests step whole frames at 60
 * per second and compare live counts with rate times time, allowing a particle or so for rounding.
 * Shape tests switch off play on awake, call Emit and inspect the new particles without stepping,
 * so positions and velocities are still those at birth. Field tests load JSON or call setters,
 * then read back values, warnings or exceptions.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/data/JsonFieldWriter.h"
#include "engine/data/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/testing/HeadlessRunner.h"
#include "tests/engine/particles/ParticleTestSupport.h"

namespace engine {
namespace {

using particletest::AddParticles;
using particletest::StillDot;

// Frames at the harness's 60 per second.
int Frames(double seconds) { return static_cast<int>(std::lround(seconds * 60)); }

// RunTo takes an absolute time and subtracts the frames already run: RunTo(1) followed by
// RunTo(1.5) steps 60 frames and then 30. Frames stepped directly through the runner count too, so
// the two can be mixed as long as times never go back.
class ParticleSystemTest : public ::testing::Test {
protected:
    // Adds the outer braces, so callers pass bare JSON members and an empty string gives an object
    // with no fields set. The name \"Effect\" appears in the warnings that a later test looks for.
    ParticleSystem& Add(const std::string& fields) {
        return AddParticles(runner.CreateObject("Effect"), "{" + fields + "}");
    }
    // Steps until `seconds` have passed since the first frame.
    void RunTo(double seconds) { runner.Step(Frames(seconds) - static_cast<int>(Time::FrameCount())); }

    HeadlessRunner runner;
};

// Both bounds are inclusive. Equal bounds demand an exact count, used where bursts, the cap or a
// zero lifetime decide it; rate emission gets some slack for frame rounding.
struct Checkpoint {
    double at;  // seconds since the system started
    int least;
    int most;
    bool playing;
};

// Checkpoints must be listed in rising time, since one system is stepped on from each to the next.
struct EmissionCase {
    const char* name;
    const char* fields;
    std::vector<Checkpoint> checkpoints;
};
void PrintTo(const EmissionCase& c, std::ostream* out) { *out << c.name; }

class EmissionTest : public ParticleSystemTest, public ::testing::WithParamInterface<EmissionCase> {};

TEST_P(EmissionTest, LiveCountFollowsRateBurstsLifetimeAndCap) {
    ParticleSystem& system = Add(GetParam().fields);
    for (const Checkpoint& check : GetParam().checkpoints) {
        RunTo(check.at);
        EXPECT_GE(system.ParticleCount(), check.least) << "at " << check.at << " s";
        EXPECT_LE(system.ParticleCount(), check.most) << "at " << check.at << " s";
        EXPECT_EQ(system.IsPlaying(), check.playing) << "at " << check.at << " s";
    }
}

// With bursts of 5 and 7 in a one second cycle, each cycle adds 12: at 1.05 s that is 12 + 5 = 17,
// and at 3.75 s four cycles make 48. The steady state is 20 a second times 0.5 s, or 10. The
// non-looping case gets about 20 from the rate and 3 from its first burst; the burst of 50 at time
// 1 falls on the end of the cycle and must not fire. The cap of 25 already holds on the first
// frame, where the burst asks for 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmissionTest,
    ::testing::Values(
        EmissionCase{"RateTimesElapsedTime",
                     R"("_rateOverTime": 30, "_startLifetime": 100, "_duration": 100)",
                     {{1, 29, 31, true}, {2, 59, 61, true}}},
        EmissionCase{"BurstsFireOncePerCycleAtTheirTime",
                     R"("_rateOverTime": 0, "_duration": 1, "_startLifetime": 100,
                        "_bursts": [{"time": 0, "count": 5}, {"time": 0.5, "count": 7}])",
                     {{0.05, 5, 5, true}, {0.45, 5, 5, true}, {0.55, 12, 12, true}, {1.05, 17, 17, true},
                      {1.55, 24, 24, true}, {3.75, 48, 48, true}}},
        EmissionCase{"LifetimeRemovesParticles",
                     R"("_rateOverTime": 0, "_startLifetime": 0.5, "_duration": 10,
                        "_bursts": [{"time": 0, "count": 10}])",
                     {{0.45, 10, 10, true}, {0.55, 0, 0, true}}},
        EmissionCase{"SteadyStateIsRateTimesLifetime",
                     R"("_rateOverTime": 20, "_startLifetime": 0.5, "_duration": 100)",
                     {{3, 9, 11, true}, {6, 9, 11, true}}},
        EmissionCase{"MaxParticlesCapsRateAndBursts",
                     R"("_rateOverTime": 1000, "_maxParticles": 25, "_startLifetime": 100,
                        "_bursts": [{"time": 0, "count": 100}])",
                     {{1.0 / 60, 25, 25, true}, {2, 25, 25, true}}},
        EmissionCase{"NonLoopingStopsEmittingAfterItsDuration",
                     R"("_looping": false, "_duration": 1, "_rateOverTime": 20, "_startLifetime": 100,
                        "_bursts": [{"time": 0.5, "count": 3}, {"time": 1, "count": 50}])",
                     {{0.9, 20, 22, true}, {1.1, 22, 24, false}, {3, 22, 24, false}}},
        EmissionCase{"NothingWithoutLifetime",
                     R"("_rateOverTime": 100, "_startLifetime": 0, "_bursts": [{"time": 0, "count": 10}])",
                     {{1, 0, 0, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleSystemTest, StopEndsEmissionButLiveParticlesLiveOutTheirLifetime) {
    ParticleSystem& system = Add(R"("_rateOverTime": 20, "_startLifetime": 1, "_duration": 100)");
    // Past the one second lifetime, births and deaths balance at 20 * 1 = 20.
    RunTo(1.5);
    const int live = system.ParticleCount();
    EXPECT_NEAR(live, 20, 1);

    system.Stop();
    EXPECT_FALSE(system.IsPlaying());
    runner.Step();
    EXPECT_LE(system.ParticleCount(), live) << "nothing new after Stop";
    // At 20 a second one frame sees about a third of a particle die of age, so a loss of one is
    // allowed but not two.
    EXPECT_GT(system.ParticleCount(), live - 2) << "the live ones stay";
    EXPECT_TRUE(system.IsAlive());
    EXPECT_TRUE(runner.GetWorld().Moving()) << "live particles keep the screen drawing";
    // The last particle was born by 1.5 s and lives one second, so all are gone just after 2.5 s.
    RunTo(2.52);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsAlive());
    // The world is asked only after a further frame has run with no particles left.
    runner.Step();
    EXPECT_FALSE(runner.GetWorld().Moving()) << "a finished effect leaves the screen still";

    system.Play();
    RunTo(3.02);
    // Play came just after 2.5 s, so about half a second at 20 a second has passed.
    EXPECT_NEAR(system.ParticleCount(), 10, 1);
}

TEST_F(ParticleSystemTest, ClearEmptiesAtOnceAndEmittingGoesOn) {
    // The long lifetime keeps age out of the test, so only Clear can lower the count.
    ParticleSystem& system = Add(R"("_rateOverTime": 20, "_startLifetime": 100, "_duration": 100)");
    RunTo(1);
    ASSERT_GT(system.ParticleCount(), 0);
    system.Clear();
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsAlive());
    EXPECT_TRUE(system.IsPlaying());
    RunTo(1.5);
    // Counts only what was emitted after Clear: 0.5 s at 20 a second.
    EXPECT_NEAR(system.ParticleCount(), 10, 1);
}

TEST_F(ParticleSystemTest, PlayRestartsAFinishedCycleButNotARunningOne) {
    ParticleSystem& system =
        Add(R"("_looping": false, "_duration": 0.5, "_rateOverTime": 0, "_startLifetime": 100,
               "_bursts": [{"time": 0, "count": 4}])");
    RunTo(0.25);
    system.Play();  // already emitting: the burst at 0 does not come again
    // The half second cycle has ended by now, while its particles last 100 s. A burst fired twice
    // would show as 8.
    RunTo(1);
    EXPECT_EQ(system.ParticleCount(), 4);
    EXPECT_FALSE(system.IsPlaying());

    // The finished cycle starts again from time 0, so its burst fires on the next frame. The four
    // old particles are kept, which makes 8.
    system.Play();
    runner.Step();
    EXPECT_EQ(system.ParticleCount(), 8);
    EXPECT_TRUE(system.IsPlaying());
}

TEST_F(ParticleSystemTest, EmitAddsAtOnceWhetherPlayingOrNotUpToTheCap) {
    ParticleSystem& system = Add(R"("_playOnAwake": false, "_maxParticles": 12)");
    runner.Step(10);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_EQ(system.ParticleCount(), 0);
    // Emit works at once: the count is read without a step in between, and the system need not be
    // playing.
    system.Emit(5);
    EXPECT_EQ(system.ParticleCount(), 5);
    // Only 7 places are left under the cap of 12; the other 13 are dropped without an error.
    system.Emit(20);
    EXPECT_EQ(system.ParticleCount(), 12);
    EXPECT_THROW(system.Emit(-1), ArgumentError);
}

// The parameter is the value given to _playOnAwake.
class ActivationTest : public ParticleSystemTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ActivationTest, DeactivatingClearsAndReactivatingPlaysOnlyWithPlayOnAwake) {
    const bool playOnAwake = GetParam();
    ParticleSystem& system = Add(std::string(R"("_rateOverTime": 30, "_startLifetime": 100, "_playOnAwake": )") +
                                 (playOnAwake ? "true" : "false"));
    EXPECT_EQ(system.IsPlaying(), playOnAwake);
    // Starts the system in the case where it did not start by itself, so both cases have particles
    // to lose.
    system.Play();
    runner.Step(30);
    ASSERT_GT(system.ParticleCount(), 0);

    // Deactivation stops and clears within the call; the checks below run without a step.
    system.Owner().SetActive(false);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_EQ(system.ParticleCount(), 0);
    system.Owner().SetActive(true);
    // The earlier Play call is not remembered: after reactivation only _playOnAwake decides.
    EXPECT_EQ(system.IsPlaying(), playOnAwake);
    runner.Step(30);
    EXPECT_EQ(system.ParticleCount() > 0, playOnAwake);
}

INSTANTIATE_TEST_SUITE_P(PlayOnAwake, ActivationTest, ::testing::Bool());

// The parameter is the value given to _useUnscaledTime.
class ClockTest : public ParticleSystemTest, public ::testing::WithParamInterface<bool> {};

// At time scale 0 a system on game time stands still; one on real time goes on.
TEST_P(ClockTest, TimeScaleZeroFreezesOnlyGameTimeSystems) {
    const bool unscaled = GetParam();
    ParticleSystem& system = Add(std::string(R"("_rateOverTime": 10, "_startLifetime": 0.5, "_duration": 100,
                                                "_bursts": [{"time": 0, "count": 20}], "_useUnscaledTime": )") +
                                 (unscaled ? "true" : "false"));
    runner.Step();
    // The count is exact because one frame at 10 a second is a sixth of a particle, so only the
    // burst has fired.
    ASSERT_EQ(system.ParticleCount(), 20);
    // Copied by value, so it still holds the position from before the freeze when compared later.
    const Vector2 first = system.Particles().front().position;
    Time::SetTimeScale(0);
    // 60 frames are one second of real time, twice the particle lifetime, but no game time at all.
    runner.Step(60);
    if (unscaled) {
        EXPECT_NEAR(system.ParticleCount(), 5, 1) << "the burst died; the rate made about 10 a second for 0.5 s";
        EXPECT_GT(system.Particles().front().age, 0);
    } else {
        EXPECT_EQ(system.ParticleCount(), 20);
        EXPECT_EQ(system.Particles().front().position, first);
        EXPECT_FLOAT_EQ(system.Particles().front().age, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(UnscaledTime, ClockTest, ::testing::Bool());

// The emitter's up axis in the world after turning by the given degrees (counter-clockwise).
Vector2 UpTurnedBy(float degrees) {
    // The result is (0, 1) turned counter-clockwise: 0 degrees leaves it as it is and 90 degrees
    // gives (-1, 0).
    const float radians = degrees * Mathf::Deg2Rad;
    return {-std::sin(radians), std::cos(radians)};
}

// All angles are in degrees. The cone angle is measured from the axis to one side, so 25 allows
// directions from -25 to 25.
struct ConeCase {
    const char* name;
    float parentRotation;
    float rotation;
    float angle;
};
void PrintTo(const ConeCase& c, std::ostream* out) { *out << c.name; }

class ConeTest : public ParticleSystemTest, public ::testing::WithParamInterface<ConeCase> {};

TEST_P(ConeTest, VelocitiesStayInsideTheConeAroundTheRotatedUpAxis) {
    const ConeCase& c = GetParam();
    SceneObject& parent = runner.CreateObject("Holder");
    // The parent is only turned, not scaled, so speeds and the radius keep their authored size in
    // the world.
    parent.GetTransform().SetLocalRotation(c.parentRotation);
    SceneObject& object = runner.CreateObject("Effect", &parent);
    object.GetTransform().SetLocalPosition({3, -2});
    object.GetTransform().SetLocalRotation(c.rotation);
    // World space makes the stored positions and velocities directly comparable with the world
    // axis and origin computed below.
    ParticleSystem& system =
        AddParticles(object, R"({"_playOnAwake": false, "_simulationSpace": "World", "_startSpeed": 4, "_radius": 0.5,
                                 "_angle": )" + std::to_string(c.angle) + "}");
    system.Emit(400);

    const Vector2 axis = UpTurnedBy(c.parentRotation + c.rotation);
    // Read from the transform instead of reusing (3, -2), because a turned parent swings the
    // child's local position around.
    const Vector2 origin = static_cast<Vector2>(object.GetTransform().Position());
    float widest = 0;
    int left = 0, right = 0;
    for (const Particle& particle : system.Particles()) {
        // The spread changes only the direction; the speed is the same for all particles.
        ASSERT_NEAR(particle.velocity.Magnitude(), 4, 1e-3);
        // Positive means counter-clockwise, which is to the left when looking along the axis.
        const float off = Vector2::SignedAngle(axis, particle.velocity);
        ASSERT_LE(std::abs(off), c.angle + 1e-2f) << particle.velocity;
        widest = std::max(widest, std::abs(off));
        (off > 0 ? left : right) += 1;
        // Emitted on the cone's base: across the axis, within the radius of the emitter.
        const Vector2 offset = particle.position - origin;
        // A zero dot product puts the offset at right angles to the axis, so particles start on a
        // line across it, not along it.
        ASSERT_NEAR(Vector2::Dot(offset, axis), 0, 1e-4) << particle.position;
        ASSERT_LE(offset.Magnitude(), 0.5f + 1e-4f);
    }
    // With a zero angle every velocity lies on the axis, so there is no spread or balance to
    // check.
    if (c.angle > 0) {
        EXPECT_GT(widest, 0.9f * c.angle) << "they spread over the whole cone";
        // About 200 of the 400 are expected on each side. Asking for more than 100 catches a
        // one-sided cone without depending on exact draws.
        EXPECT_GT(left, 100);
        EXPECT_GT(right, 100);
    }
}

// Parent and own rotation add up: 30 - 165 turns the axis by -135 degrees.
INSTANTIATE_TEST_SUITE_P(Rotations, ConeTest,
                         ::testing::Values(ConeCase{"Upright", 0, 0, 25}, ConeCase{"QuarterTurn", 0, 90, 10},
                                           ConeCase{"TurnedWithItsParent", 30, -165, 45},
                                           ConeCase{"StraightLine", 0, 40, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The reach is the authored radius of 2 times the scale, so a scale of 2 gives 4.
struct CircleCase {
    const char* name;
    float scale;
    float reach;  // world units the circle covers around the emitter
};
void PrintTo(const CircleCase& c, std::ostream* out) { *out << c.name; }

class CircleTest : public ParticleSystemTest, public ::testing::WithParamInterface<CircleCase> {};

TEST_P(CircleTest, SpawnsInsideTheRadiusHeadingOutwards) {
    const CircleCase& c = GetParam();
    SceneObject& object = runner.CreateObject("Effect");
    object.GetTransform().SetLocalPosition({5, -3});
    object.GetTransform().SetLocalScale({c.scale, c.scale, 1});
    ParticleSystem& system = AddParticles(
        object, R"({"_playOnAwake": false, "_simulationSpace": "World", "_shape": "Circle", "_radius": 2,
                    "_startSpeed": 1})");
    // Nothing is stepped after this, so offsets are birth positions and no particle has yet moved
    // outwards past the radius.
    system.Emit(400);

    float farthest = 0;
    int inner = 0;
    for (const Particle& particle : system.Particles()) {
        const Vector2 offset = particle.position - Vector2{5, -3};
        ASSERT_LE(offset.Magnitude(), c.reach + 1e-4f) << particle.position;
        farthest = std::max(farthest, offset.Magnitude());
        // Half the radius encloses a quarter of the area, so about 100 of 400 should count.
        // Picking the distance evenly instead of the area would give about 200 and fail the upper
        // bound.
        if (offset.Magnitude() < c.reach / 2) ++inner;
        // The emitter's scale applies to speed as well as radius: an authored speed of 1 becomes 2
        // at scale 2.
        ASSERT_NEAR(particle.velocity.Magnitude(), c.scale, 1e-4);
        // Very close to the centre, rounding in the subtracted position could swamp the direction,
        // so those particles are skipped.
        if (offset.Magnitude() > 1e-2f) {
            ASSERT_GT(Vector2::Dot(offset.Normalized(), particle.velocity.Normalized()), 0.999f) << particle.position;
        }
    }
    // The outer ring beyond 0.95 of the radius holds nearly a tenth of the area, so about 39 of
    // 400 particles should land there.
    EXPECT_GT(farthest, 0.95f * c.reach) << "they reach the rim";
    // Spread evenly over the area, a quarter of them lie within half the radius.
    EXPECT_GT(inner, 60);
    EXPECT_LT(inner, 140);
}

INSTANTIATE_TEST_SUITE_P(Scales, CircleTest,
                         ::testing::Values(CircleCase{"Unscaled", 1, 2}, CircleCase{"ScaledTwice", 2, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// The rotation of the emitter is in degrees, and the space decides in which axes the particle's
// velocity is stored.
struct GravityCase {
    const char* name;
    const char* space;
    float rotation;
};
void PrintTo(const GravityCase& c, std::ostream* out) { *out << c.name; }

class GravityTest : public ParticleSystemTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(GravityTest, PullsTowardsTheBottomOfTheWorldWhateverTheEmitterRotation) {
    SceneObject& object = runner.CreateObject("Effect");
    object.GetTransform().SetLocalRotation(GetParam().rotation);
    ParticleSystem& system =
        AddParticles(object, StillDot(R"("_gravityModifier": 2, "_simulationSpace": ")" +
                                      std::string(GetParam().space) + "\""));
    runner.Step(61);  // emitted on the first frame, then falling for one second
    ASSERT_EQ(system.ParticleCount(), 1);
    Vector2 velocity = system.Particles().front().velocity;
    // A local system stores velocity in the emitter's own axes. It is turned back into world axes
    // here, so all cases can share the same expectation.
    if (system.SimulationSpace() == ParticleSimulationSpace::Local) {
        velocity = static_cast<Vector2>(object.GetTransform().TransformDirection(velocity));
    }
    EXPECT_NEAR(velocity.x, 0, 1e-3);
    // After one second of falling, the speed is modifier times gravity times 1 s, pointing down.
    EXPECT_NEAR(velocity.y, -2 * ParticleSystem::GRAVITY, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Spaces, GravityTest,
                         ::testing::Values(GravityCase{"World", "World", 0}, GravityCase{"WorldTurned", "World", 90},
                                           GravityCase{"Local", "Local", 0}, GravityCase{"LocalTurned", "Local", 135}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParticleRandomTest, ASeedRepeatsARun) {
    auto run = [](std::uint32_t seed) {
        // Each run has its own runner with its own seed, which is why this test does not use the
        // shared fixture.
        HeadlessRunner own(HeadlessRunner::DEFAULT_FRAME_DELTA, seed);
        ParticleSystem& system = AddParticles(own.CreateObject("Effect"), R"({"_rateOverTime": 50, "_angle": 60})");
        own.Step(30);
        std::vector<float> xs;
        // Values are copied out because the runner and its particles are gone when the lambda
        // returns. The sideways part of the velocity depends on the direction picked within the 60
        // degree cone.
        for (const Particle& particle : system.Particles()) xs.push_back(particle.velocity.x);
        return xs;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

TEST_F(ParticleSystemTest, ContentSetsEveryFieldByItsAuthoredNameThroughTheRegisteredType) {
    // The type must be registered before the registry can create it by name below.
    RegisterParticleTypes();
    SceneObject& object = runner.CreateObject("Confetti");
    // On an active object a new component starts playing at once with its defaults. Keeping the
    // object inactive lets the fields be read first, so that _playOnAwake is already off when it
    // wakes.
    object.SetActive(false);
    // The registry returns a component of a general type; the pointer cast gives null on a
    // mismatch, which the next line turns into a test failure before any use.
    auto* system = dynamic_cast<ParticleSystem*>(&TypeRegistry::Instance().AddComponent(object, "ParticleSystem"));
    ASSERT_NE(system, nullptr);
    particletest::ReadFields(*system, R"({
        "_duration": 2, "_looping": false, "_playOnAwake": false, "_startLifetime": 1.5, "_startSpeed": 300,
        "_startSize": 12, "_startColor": "#FF000080",
        "_colorOverLifetime": {"colorKeys": [["#FFFFFF", 0], ["#0000FF", 1]], "alphaKeys": [[1, 0], [0, 1]]},
        "_sizeOverLifetime": {"keys": [[0, 1], [1, 0.25]]}, "_gravityModifier": 40, "_maxParticles": 200,
        "_rateOverTime": 0, "_bursts": [{"time": 0, "count": 80}, {"time": 0.5, "count": 20}], "_shape": "Circle",
        "_angle": 15, "_radius": 30, "_sprite": null, "_useUnscaledTime": true, "_simulationSpace": "World",
        "_sortingOrder": 4})");
    EXPECT_FLOAT_EQ(system->Duration(), 2);
    EXPECT_FALSE(system->Looping());
    EXPECT_FALSE(system->PlayOnAwake());
    EXPECT_FLOAT_EQ(system->StartLifetime(), 1.5f);
    EXPECT_FLOAT_EQ(system->StartSpeed(), 300);
    EXPECT_FLOAT_EQ(system->StartSize(), 12);
    // The last two hex digits are alpha: 80 is 128 of 255.
    EXPECT_EQ(system->StartColor(), Color(1, 0, 0, 128 / 255.0f));
    // Colour and alpha have separate key lists, each with the time second. At time 1 they give
    // blue and alpha 0.
    EXPECT_EQ(system->ColorOverLifetime().Evaluate(1), Color(0, 0, 1, 0));
    EXPECT_FLOAT_EQ(system->SizeOverLifetime().Evaluate(1), 0.25f);
    EXPECT_FLOAT_EQ(system->GravityModifier(), 40);
    EXPECT_EQ(system->MaxParticles(), 200);
    EXPECT_FLOAT_EQ(system->RateOverTime(), 0);
    // An assert rather than an expect, because the lines below index the second burst.
    ASSERT_EQ(system->Bursts().size(), 2u);
    EXPECT_FLOAT_EQ(system->Bursts()[1].time, 0.5f);
    EXPECT_EQ(system->Bursts()[1].count, 20);
    EXPECT_EQ(system->Shape(), ParticleShape::Circle);
    EXPECT_FLOAT_EQ(system->Angle(), 15);
    EXPECT_FLOAT_EQ(system->Radius(), 30);
    EXPECT_TRUE(system->UseUnscaledTime());
    EXPECT_EQ(system->SimulationSpace(), ParticleSimulationSpace::World);
    EXPECT_EQ(system->SortingOrder(), 4);

    object.SetActive(true);
    EXPECT_FALSE(system->IsPlaying()) << "playOnAwake off";
    // No warning means that no authored value was replaced and no burst left out.
    EXPECT_EQ(runner.Log().Count(LogLevel::Warning), 0);
}

TEST_F(ParticleSystemTest, DefaultsAreTheDocumentedOnes) {
    ParticleSystem& system = runner.CreateObject("Effect").AddComponent<ParticleSystem>();
    JsonFieldWriter writer;
    // Reads the values through the same field names that content uses, so a renamed field fails
    // here as well as a changed default.
    system.Fields(writer);
    const nlohmann::json& json = writer.Result();
    // The json library compares numbers by value across integer and floating types, so whole
    // literals match float fields.
    EXPECT_EQ(json["_duration"], 5);
    EXPECT_EQ(json["_looping"], true);
    EXPECT_EQ(json["_playOnAwake"], true);
    EXPECT_EQ(json["_startLifetime"], 5);
    EXPECT_EQ(json["_startSpeed"], 5);
    EXPECT_EQ(json["_startSize"], 1);
    EXPECT_EQ(json["_gravityModifier"], 0);
    EXPECT_EQ(json["_maxParticles"], 1000);
    EXPECT_EQ(json["_rateOverTime"], 10);
    EXPECT_EQ(json["_shape"], "Cone");
    EXPECT_EQ(json["_angle"], 25);
    EXPECT_EQ(json["_radius"], 1);
    EXPECT_EQ(json["_useUnscaledTime"], false);
    EXPECT_EQ(json["_simulationSpace"], "Local");
    // Holds without a step: adding the component to an active object is enough to start it.
    EXPECT_TRUE(system.IsPlaying()) << "plays on awake";
}

// One unusable setting, as bare JSON members, with the text its warning has to contain.
struct BadValueCase {
    const char* fields;
    const char* logged;  // what the warning must say
};

// An authored value the system cannot use is named in a warning and replaced, and the system runs.
TEST_F(ParticleSystemTest, UnusableAuthoredValuesAreNamedAndReplaced) {
    // The log is searched for a fragment, so only the first case spells out the object and
    // component names. Scalars fall back to the field's default. Bursts are judged one by one and
    // named by zero-based index, so _bursts/1 is the second entry, and a bad one is left out
    // rather than replaced.
    const std::vector<BadValueCase> cases = {
        {R"("_duration": 0)", "'Effect': ParticleSystem _duration is 0 but must be a number above 0; using 5"},
        {R"("_startLifetime": -1)", "_startLifetime is -1 but must be a number from 0 up; using 5"},
        {R"("_rateOverTime": -10)", "_rateOverTime is -10 but must be a number from 0 up; using 10"},
        {R"("_angle": 270)", "_angle is 270 but must be a number of degrees from 0 to 180; using 25"},
        {R"("_radius": -2)", "_radius is -2 but must be a number from 0 up; using 1"},
        {R"("_maxParticles": -5)", "_maxParticles is -5 but must be a whole number from 0 up; using 1000"},
        {R"("_bursts": [{"time": 0, "count": 3}, {"time": -1, "count": 3}])",
         "_bursts/1 (time -1, count 3) is left out: its time must be a number of seconds from 0 up"},
        {R"("_bursts": [{"time": 1, "count": -4}])", "_bursts/0 (time 1, count -4) is left out: its count must be"},
    };
    for (const BadValueCase& c : cases) {
        // Clears warnings from earlier cases, so a match can only come from the system added next.
        runner.Log().Clear();
        ParticleSystem& system = Add(c.fields);
        EXPECT_TRUE(runner.Log().Contains(LogLevel::Warning, c.logged)) << c.fields;
        runner.Step(10);
        EXPECT_TRUE(system.IsPlaying()) << c.fields;
        // Removes this case's object before the next one adds another under the same name.
        Destroy(system.Owner());
        runner.Step();
    }
}

// Calls from code fail with an exception, unlike authored content, where a bad value is logged and
// replaced.
TEST_F(ParticleSystemTest, SettersRefuseValuesTheFieldCannotTake) {
    ParticleSystem& system = Add("");
    EXPECT_THROW(system.SetStartSpeed(NAN), ArgumentError);
    EXPECT_THROW(system.SetRateOverTime(-1), ArgumentError);
    EXPECT_THROW(system.SetDuration(0), ArgumentError);
    // One burst, with time -1 and count 2; the bad time alone is enough to refuse the list.
    EXPECT_THROW(system.SetBursts({{-1, 2}}), ArgumentError);
    // A negative speed is allowed, though NaN is not, and a rate of exactly 0 is the lowest one
    // accepted.
    system.SetStartSpeed(-3);
    system.SetRateOverTime(0);
    EXPECT_FLOAT_EQ(system.StartSpeed(), -3);
    EXPECT_FLOAT_EQ(system.RateOverTime(), 0);
}

}  // namespace
}  // namespace engine
