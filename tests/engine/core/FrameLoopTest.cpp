/*
 * Checks the order of the phases inside one frame and the clocks that drive them. A HeadlessRunner
 * steps the world with a chosen frame length, while listeners on the world's events, a
 * CallRecorder and the routines of Phases all write to one shared journal, whose order is then
 * compared. The later tests count fixed steps and frames instead, and read the static Time clocks
 * after changing the time scale or frame length.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Errors.h"

#include "engine/core/World.h"
#include "engine/testing/HeadlessRunner.h"
#include "tests/support/CallRecorder.h"

namespace engine {
namespace {

using testsupport::CallRecorder;
using testsupport::Journal;
using ::testing::ElementsAre;

class Phases : public Behaviour {
public:
    explicit Phases(Journal& journal) : journal_(journal) {}
    Routine Waits() {
        co_await NextFixedStep();
        journal_.push_back("routine: fixed step");
    }
    Routine Frame() {
        co_await NextFrame();
        journal_.push_back("routine: next frame");
    }
    Routine End() {
        co_await EndOfFrame();
        journal_.push_back("routine: end of frame");
    }

private:
    Journal& journal_;
};

TEST(FrameLoopTest, OneFrameRunsItsPhasesInOrder) {
    // Declared before the runner so that it is destroyed after it: tearing down the world still
    // makes the recorder write here.
    Journal journal;
    HeadlessRunner runner(0.02);
    World& world = runner.GetWorld();
    auto& recorder = runner.CreateWith<CallRecorder>("r", journal, "r");
    recorder.recordFixedUpdate = true;
    auto& phases = recorder.Owner().AddComponent<Phases>(journal);
    world.OnInput.AddListener([&] { journal.push_back("input"); });
    world.OnPhysicsStep.AddListener([&](float dt) { journal.push_back("physics " + std::to_string(dt).substr(0, 4)); });
    world.OnDraw.AddListener([&] { journal.push_back("draw"); });
    phases.StartRoutine(phases.Waits());
    phases.StartRoutine(phases.Frame());
    phases.StartRoutine(phases.End());
    journal.clear();
    // Destroy only marks the object here. Its two routines that wait for later points of this
    // frame therefore still resume, and OnDisable and OnDestroy follow after them, ahead of the
    // queued end-of-frame action.
    recorder.onUpdate = [&](CallRecorder& self) {
        Destroy(self.Owner());
        world.QueueEndOfFrame([&] { journal.push_back("end-of-frame action"); });
    };
    runner.Step();
    // The behaviour starts after this frame's fixed step, and once its destroy is pending it gets no
    // LateUpdate.
    EXPECT_THAT(journal, ElementsAre("input", "physics 0.02", "routine: fixed step", "r.Start", "r.Update",
                                     "routine: next frame", "draw", "routine: end of frame", "r.OnDisable",
                                     "r.OnDestroy", "end-of-frame action"));
    journal.clear();
    auto& next = runner.CreateWith<CallRecorder>("n", journal, "n");
    next.recordFixedUpdate = true;
    runner.Step();
    EXPECT_THAT(journal, ElementsAre("n.Awake", "n.OnEnable", "input", "physics 0.02", "n.Start", "n.Update",
                                     "n.LateUpdate", "draw"));
    journal.clear();
    runner.Step();
    // Only now does n get FixedUpdate: in the frame before, the fixed step came ahead of its
    // Start.
    EXPECT_THAT(journal, ElementsAre("input", "n.FixedUpdate", "physics 0.02", "n.Update", "n.LateUpdate", "draw"));
}

TEST(FrameLoopTest, FixedStepsFollowGameTime) {
    struct Case {
        double frameDelta;
        float timeScale;
        int frames;
        int expectedSteps;
    };
    // Expected steps are frames * min(delta, 1/3) * scale / 0.02. The first row gives 60 * 1/60 *
    // 1 / 0.02 = 50, and the last 3 * 1/3 * 1 / 0.02 = 50.
    const Case cases[] = {
        {1.0 / 60, 1, 60, 50},   // fewer steps than frames
        {0.05, 1, 20, 50},       // several steps in one frame
        {0.02, 1, 100, 100},     // one each: exact multiples are not lost to rounding
        {1.0 / 60, 0.5f, 120, 50},
        {1.0 / 60, 0, 120, 0},   // none while paused
        {2.0, 1, 3, 50},         // a long frame is capped to 1/3 s: 16 or 17 steps a frame
    };
    for (const Case& c : cases) {
        HeadlessRunner runner(c.frameDelta);
        int steps = 0;
        runner.GetWorld().OnPhysicsStep.AddListener([&](float dt) {
            EXPECT_FLOAT_EQ(dt, 0.02f);
            // Inside a fixed step DeltaTime reads as the fixed step length, not as the length of
            // the frame.
            EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
            ++steps;
        });
        Time::SetTimeScale(c.timeScale);
        runner.Step(c.frames);
        EXPECT_EQ(steps, c.expectedSteps) << "delta " << c.frameDelta << " scale " << c.timeScale;
    }
}

TEST(FrameLoopTest, ClocksScaleCapAndKeepRealTime) {
    HeadlessRunner runner(0.1);
    Time::SetTimeScale(0.5f);
    runner.Step(10);
    EXPECT_NEAR(Time::GameTime(), 0.5, 1e-9);
    EXPECT_NEAR(Time::UnscaledTime(), 1.0, 1e-9);
    EXPECT_NEAR(Time::DeltaTime(), 0.05, 1e-6);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 0.1, 1e-6);

    Time::SetTimeScale(1);
    // A 5 s frame advances game time by only 1/3 s, while the unscaled delta keeps the full 5 s.
    runner.SetFrameDelta(5);
    runner.Step();
    EXPECT_NEAR(Time::DeltaTime(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 5, 1e-6);
    EXPECT_EQ(Time::FrameCount(), 11);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    EXPECT_THROW(Time::SetTimeScale(-1), ArgumentError);
}

TEST(FrameLoopTest, HarnessRunsForRealSecondsAndUntilACondition) {
    HeadlessRunner runner;
    // At the default 60 frames a second, 4.3 s is 258 frames. Reaching 5 s of game time takes 42
    // more, or 0.7 s, which is within the 1 s limit.
    runner.RunFor(4.3);
    EXPECT_EQ(Time::FrameCount(), 258);
    EXPECT_NEAR(runner.RealTime(), 4.3, 1e-9);
    // The small slack absorbs rounding in the sum of many 1/60 s frames, which could otherwise
    // cost one extra frame.
    EXPECT_TRUE(runner.RunUntil([] { return Time::GameTime() >= 5.0 - 1e-9; }, 1.0));
    EXPECT_EQ(Time::FrameCount(), 300);
    // A condition that is not met ends at the time limit with false, after 0.5 * 60 = 30 further
    // frames.
    EXPECT_FALSE(runner.RunUntil([] { return false; }, 0.5));
    EXPECT_EQ(Time::FrameCount(), 330);
}

}  // namespace
}  // namespace engine
