/*
 * Checks coroutines that a Behaviour runs with StartRoutine: at which frame and at which point of
 * it each kind of wait resumes, and what ends a routine early. Sequencer offers one small routine
 * per kind of wait, which writes entries stamped with the frame number to a journal shared with
 * the fixture. Tests start routines, step the runner and look for entries such as "game@120". The
 * last part uses Mover to check how the world derives from running routines and noted motion
 * whether a frame moves and when the next is due.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Errors.h"

#include <limits>
#include <memory>

#include "engine/core/World.h"
#include "engine/testing/HeadlessRunner.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;
using ::testing::ElementsAre;

// Stamps an entry with the current frame, so "real@30" means that it was written during the 30th
// Step. Entries made before any Step end in "@0".
std::string At(const std::string& what) { return what + "@" + std::to_string(Time::FrameCount()); }

// Notes in the journal when it is destroyed: shows that a stopped routine's locals are released.
struct Tracer {
    Journal* journal;
    ~Tracer() { journal->push_back("locals released"); }
};

class Sequencer : public Behaviour {
public:
    explicit Sequencer(Journal& journal) : journal_(journal) {}

    Routine GameWait(double seconds) {
        // Written before the first wait, so it shows whether and when the routine began, not only
        // when it resumed.
        journal_.push_back(At("begin"));
        co_await WaitForSeconds(seconds);
        journal_.push_back(At("game"));
    }
    Routine RealWait(double seconds) {
        co_await WaitForSecondsRealtime(seconds);
        journal_.push_back(At("real"));
    }
    Routine Frames(int count) {
        for (int i = 0; i < count; ++i) {
            journal_.push_back(At("frame"));
            co_await NextFrame();
        }
        journal_.push_back(At("frames done"));
    }
    Routine FrameEnd() {
        co_await EndOfFrame();
        journal_.push_back(At("end of frame"));
    }
    Routine FixedStep() {
        co_await NextFixedStep();
        journal_.push_back(At("fixed"));
    }
    // Takes a pointer so that each check reads the caller's current value. The variable has to
    // live as long as the routine waits on it.
    Routine Until(const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        journal_.push_back(At("until"));
    }
    Routine While(const bool* flag) {
        co_await WaitWhile([flag] { return *flag; });
        journal_.push_back(At("while"));
    }
    Routine Outer(double innerSeconds) {
        journal_.push_back(At("outer begin"));
        // The inner routine is started as one of its own, and this one goes on once that has
        // ended.
        co_await StartRoutine(GameWait(innerSeconds));
        journal_.push_back(At("outer after inner"));
    }
    Routine Forever() {
        // Lives in the coroutine's frame. The loop below has no exit, so the destructor runs only
        // when the routine is stopped and its frame destroyed.
        Tracer tracer{&journal_};
        while (true) co_await NextFrame();
    }
    Routine Throws() {
        co_await NextFrame();
        throw ArgumentError("no such road");
    }

protected:
    void Update() override { journal_.push_back(At("Update")); }
    void LateUpdate() override { journal_.push_back(At("LateUpdate")); }

private:
    Journal& journal_;
};

class RoutineTest : public ::testing::Test {
protected:
    Sequencer& Make(const std::string& name = "seq") { return runner.CreateWith<Sequencer>(name, journal); }
    bool Has(const std::string& entry) const { return std::find(journal.begin(), journal.end(), entry) != journal.end(); }
    Journal Without(const std::string& prefix) const {
        Journal kept;
        for (const auto& entry : journal) {
            // rfind with start 0 can match only at the beginning, so this drops entries with the
            // prefix and keeps the others in order.
            if (entry.rfind(prefix, 0) != 0) kept.push_back(entry);
        }
        return kept;
    }

    Journal journal;  // outlives the world, whose tear-down still calls OnDisable / OnDestroy
    HeadlessRunner runner;
};

TEST_F(RoutineTest, FirstStepRunsSynchronously) {
    auto& seq = Make();
    RoutineHandle handle = seq.StartRoutine(seq.GameWait(1));
    // StartRoutine runs the body up to its first wait before it returns, so the entry is there
    // without a Step.
    EXPECT_THAT(journal, ElementsAre("begin@0"));
    EXPECT_TRUE(handle.IsRunning());
}

TEST_F(RoutineTest, TwoSecondGameWaitAtSixtyFramesResumesOnFrame120) {
    auto& seq = Make();
    seq.StartRoutine(seq.GameWait(2));
    // 2 s at 60 frames a second are 120 frames. One step less must not be enough.
    runner.Step(119);
    EXPECT_FALSE(Has("game@119"));
    runner.Step();
    EXPECT_TRUE(Has("game@120"));
}

TEST_F(RoutineTest, TimeScaleZeroHoldsGameWaitsButNotRealWaits) {
    auto& seq = Make();
    seq.StartRoutine(seq.GameWait(0.5));
    seq.StartRoutine(seq.RealWait(0.5));
    Time::SetTimeScale(0);
    // These 3 s are 180 frames. The real wait ends after 30 of them, while the game wait has not
    // advanced and needs a further 30 at normal speed, which makes frame 210.
    runner.RunFor(3);
    EXPECT_TRUE(Has("real@30"));
    EXPECT_FALSE(Has("game@30") || Has("game@180"));
    Time::SetTimeScale(1);
    runner.Step(30);
    EXPECT_TRUE(Has("game@210"));
}

TEST_F(RoutineTest, EachWaitResumesAtItsPointOfTheFrame) {
    auto& seq = Make();
    runner.Step();  // Start has run; the routines below begin between frames 1 and 2
    journal.clear();
    runner.GetWorld().OnPhysicsStep.AddListener([&](float) { journal.push_back(At("physics")); });
    runner.GetWorld().OnDraw.AddListener([&] { journal.push_back(At("draw")); });
    bool flag = false, busy = true;
    seq.StartRoutine(seq.Frames(1));
    seq.StartRoutine(seq.FrameEnd());
    seq.StartRoutine(seq.FixedStep());
    seq.StartRoutine(seq.Until(&flag));
    seq.StartRoutine(seq.While(&busy));
    // Drops the "frame@1" entry that Frames wrote as it started, leaving only what the next frame
    // does.
    journal.clear();
    // The first frame was 1/60 s, so game time reaches about 0.0367 s in the second. That passes
    // the 0.02 mark once, hence a single physics entry.
    runner.SetFrameDelta(0.02);
    runner.Step();
    EXPECT_THAT(journal, ElementsAre("physics@2", "fixed@2", "Update@2", "frames done@2", "LateUpdate@2", "draw@2",
                                     "end of frame@2"));
    journal.clear();
    flag = true;
    busy = false;
    runner.Step();
    // Both conditions are tested after Update and before LateUpdate. In the frame before, the
    // flags still held the two routines back.
    EXPECT_THAT(Without("physics"), ElementsAre("Update@3", "until@3", "while@3", "LateUpdate@3", "draw@3"));
}

TEST_F(RoutineTest, ConditionAndFrameWaitsNeverResumeInTheFrameTheyBegan) {
    auto& seq = Make();
    bool flag = true;
    // The condition is true from the start, yet the routine still gives up the current frame: the
    // first test that can release it comes in frame 1.
    seq.StartRoutine(seq.Until(&flag));
    seq.StartRoutine(seq.Frames(2));
    runner.Step(3);
    EXPECT_FALSE(Has("until@0"));
    EXPECT_TRUE(Has("until@1"));
    EXPECT_TRUE(Has("frame@0"));
    EXPECT_TRUE(Has("frame@1"));
    EXPECT_TRUE(Has("frames done@2"));
}

TEST_F(RoutineTest, WaitingForAnotherRoutineGoesOnWhenItEnds) {
    auto& seq = Make();
    RoutineHandle outer = seq.StartRoutine(seq.Outer(0.5));
    EXPECT_THAT(journal, ElementsAre("outer begin@0", "begin@0"));
    runner.Step(30);
    EXPECT_TRUE(Has("game@30"));
    // The outer routine resumes in the very frame in which the inner one ends, with no frame lost
    // between them.
    EXPECT_TRUE(Has("outer after inner@30"));
    EXPECT_FALSE(outer.IsRunning());
}

TEST_F(RoutineTest, StoppedByHandleFromOutsideAndFromInside) {
    auto& seq = Make();
    RoutineHandle forever = seq.StartRoutine(seq.Forever());
    runner.Step(2);
    // Stopping destroys the coroutine at once. The tracer's entry is in the journal without
    // another Step.
    seq.StopRoutine(forever);
    EXPECT_FALSE(forever.IsRunning());
    EXPECT_TRUE(Has("locals released"));

    journal.clear();
    // The handle is only known once the start returns, so the routine stops itself on its next step.
    struct SelfStop : Behaviour {
        Journal* journal;
        RoutineHandle handle;
        Routine Run() {
            co_await NextFrame();
            journal->push_back("stopping");
            StopRoutine(handle);
            // The routine does not get past this wait, because it was stopped while it was itself
            // running.
            co_await NextFrame();
            journal->push_back("after stop");
        }
    };
    auto& self = runner.CreateWith<SelfStop>("self");
    self.journal = &journal;
    // This can be stored in time because Run suspends at its first wait before it reads the
    // handle.
    self.handle = self.StartRoutine(self.Run());
    runner.Step(3);
    EXPECT_TRUE(Has("stopping"));
    EXPECT_FALSE(Has("after stop"));
    EXPECT_FALSE(self.handle.IsRunning());
}

TEST_F(RoutineTest, RoutinesStopWithTheirOwnerDestroyedOrDeactivatedButNotDisabled) {
    auto& destroyed = Make("destroyed");
    auto& deactivated = Make("deactivated");
    auto& disabled = Make("disabled");
    RoutineHandle a = destroyed.StartRoutine(destroyed.Forever());
    RoutineHandle b = deactivated.StartRoutine(deactivated.Forever());
    RoutineHandle c = disabled.StartRoutine(disabled.GameWait(0.1));
    // The destroy takes effect only at the end of the next frame, whereas the deactivation below
    // ends its routine at once, as the check without a Step shows.
    Destroy(destroyed.Owner());
    deactivated.Owner().SetActive(false);
    EXPECT_FALSE(b.IsRunning());
    disabled.SetEnabled(false);
    runner.Step(10);
    EXPECT_FALSE(a.IsRunning());
    // One entry each from the destroyed and the deactivated object. The disabled one runs on to
    // its end at 0.1 * 60 = frame 6.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "locals released"), 2);
    EXPECT_TRUE(Has("game@6"));
    EXPECT_EQ(runner.GetWorld().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StartOnAnInactiveObjectRunsNothingAndLogsAnError) {
    auto& seq = Make();
    seq.Owner().SetActive(false);
    RoutineHandle handle = seq.StartRoutine(seq.GameWait(1));
    EXPECT_FALSE(handle);
    // Not even the part before the first wait has run, or "begin" would be here.
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(runner.Log().Contains(LogLevel::Error, "'seq' is inactive"));
}

TEST_F(RoutineTest, EscapingExceptionEndsOnlyThatRoutineAndIsLogged) {
    auto& seq = Make();
    RoutineHandle failing = seq.StartRoutine(seq.Throws());
    RoutineHandle other = seq.StartRoutine(seq.Frames(3));
    runner.Step(4);
    EXPECT_FALSE(failing.IsRunning());
    // The other routine throws in frame 1. This one still counts its three frames to the end.
    EXPECT_TRUE(Has("frames done@3"));
    EXPECT_EQ(runner.Log().Count(LogLevel::Error, "ended with an error: Argument: no such road"), 1);
    // The logged error also names the source file of the routine, which helps to find it when
    // several look alike.
    EXPECT_TRUE(runner.Log().Contains(LogLevel::Error, "RoutineTest.cpp"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Reports motion from Update on demand and offers one timed and one frame-by-frame wait, the cases
// that the world tells apart.
class Mover : public Behaviour {
public:
    bool noting = false;
    Routine Wait(double seconds) { co_await WaitForSeconds(seconds); }
    Routine NextFrames(int count) {
        for (int i = 0; i < count; ++i) co_await NextFrame();
    }

protected:
    void Update() override {
        if (noting) World::Current().NoteMotion();
    }
};

TEST(WorldMotionTest, AFrameMovesWhileSomethingNotesMotionOrARoutineRuns) {
    HeadlessRunner runner;
    Mover& mover = runner.CreateWith<Mover>("Mover");
    runner.Step();
    EXPECT_FALSE(runner.GetWorld().Moving());
    mover.noting = true;
    runner.Step();
    EXPECT_TRUE(runner.GetWorld().Moving());
    mover.noting = false;
    runner.Step();
    EXPECT_FALSE(runner.GetWorld().Moving()) << "motion is noted afresh each frame";
    // With no routine waiting there is nothing to be due, which is expressed as infinity.
    EXPECT_EQ(runner.GetWorld().SecondsUntilDue(), std::numeric_limits<double>::infinity());

    // A routine on a clock leaves the screen still but says when it goes on.
    mover.StartRoutine(mover.Wait(0.5));
    runner.Step();
    EXPECT_FALSE(runner.GetWorld().Moving());
    // One frame of the 0.5 s has passed, which leaves about 0.483 s.
    EXPECT_NEAR(runner.GetWorld().SecondsUntilDue(), 0.5 - 1.0 / 60, 1e-6);
    Time::SetTimeScale(0.5);
    // The result is in real seconds, so the same remaining game time takes twice as long at half
    // speed, about 0.967 s. At scale 0 the wait cannot end, which gives infinity.
    EXPECT_NEAR(runner.GetWorld().SecondsUntilDue(), 2 * (0.5 - 1.0 / 60), 1e-6) << "game seconds at half speed";
    Time::SetTimeScale(0);
    EXPECT_EQ(runner.GetWorld().SecondsUntilDue(), std::numeric_limits<double>::infinity()) << "paused";
    Time::SetTimeScale(1);
    mover.StartRoutine(mover.NextFrames(3));
    runner.Step();
    EXPECT_TRUE(runner.GetWorld().Moving()) << "a routine that goes on next frame moves";
    // The timed wait is still pending too, but the soonest one decides, and a wait for the next
    // frame is due at once.
    EXPECT_EQ(runner.GetWorld().SecondsUntilDue(), 0);
    // 36 frames are more than either routine still needs, so both have ended.
    runner.RunFor(0.6);
    EXPECT_FALSE(runner.GetWorld().Moving()) << "both routines ended";
}

}  // namespace
}  // namespace engine
