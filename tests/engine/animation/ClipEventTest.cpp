/*
 * Checks how clip events become method calls on a behaviour of the same object: how often, in what
 * order, with which argument and what happens when a call fails. The Animation component plays a
 * clip, each event it passes calls the receiver's method by name, and the receiver writes the call
 * into a list that the tests read. The parameterized cases compare many short frames with few long
 * ones, in which a single step can cross the whole clip.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/testing/HeadlessRunner.h"
#include "tests/engine/animation/AnimationTestSupport.h"

namespace engine {
namespace {

using testsupport::Event;
using testsupport::EventReceiver;
using testsupport::MakeClip;
using ::testing::ElementsAre;

// A one-second clip with events at its start, middle and end, each passing its time as text.
class ClipEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::RegisterEventReceiver();
        clip = MakeClip("Beat", ClipWrapMode::Once);
        for (const char* at : {"0", "0.5", "1"}) {
            ClipEvent event = Event(std::stof(at), "Say");
            // The time as text is what Say gets, so the three events can be told apart in the
            // list, as in "Say:0.5".
            event.stringParameter = at;
            clip->AddEvent(event);
        }
        drummer = &runner.CreateObject("Drummer");
        receiver = &drummer->AddComponent<EventReceiver>();
        animation = &drummer->AddComponent<Animation>();
        animation->AddClip(clip.get());
    }

    HeadlessRunner runner;
    std::unique_ptr<AnimationClip> clip;
    SceneObject* drummer = nullptr;
    EventReceiver* receiver = nullptr;
    Animation* animation = nullptr;
};

struct PassCase {
    const char* label;
    ClipWrapMode mode;
    double frameDelta;
    int frames;
    int atStart, atMiddle, atEnd;  // calls expected in all
    int mostInOneFrame;            // calls of one event in one frame
};

void PrintTo(const PassCase& row, std::ostream* out) { *out << row.label; }

class EventPassTest : public ClipEventTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(EventPassTest, EachEventFiresOncePerPassAndAtMostOncePerFrame) {
    const PassCase& row = GetParam();
    runner.GetWorld().GetTime().maximumDeltaTime = 10;  // let a long frame through uncapped
    // The step length decides how many events one frame crosses, so it is set before the clip
    // starts.
    runner.SetFrameDelta(row.frameDelta);
    animation->SetWrapMode("Beat", row.mode);
    animation->Play("Beat");
    int most = 0;
    int totals[3] = {};
    for (int frame = 0; frame < row.frames; ++frame) {
        // Emptied before each frame, so CountOf gives the calls of that frame alone; the totals
        // gather them over the run.
        receiver->calls.clear();
        runner.Step();
        for (const char* at : {"Say:0", "Say:0.5", "Say:1"}) most = std::max(most, receiver->CountOf(at));
        totals[0] += receiver->CountOf("Say:0");
        totals[1] += receiver->CountOf("Say:0.5");
        totals[2] += receiver->CountOf("Say:1");
    }
    EXPECT_EQ(totals[0], row.atStart);
    EXPECT_EQ(totals[1], row.atMiddle);
    EXPECT_EQ(totals[2], row.atEnd);
    EXPECT_EQ(most, row.mostInOneFrame);
    EXPECT_EQ(runner.Log().Count(LogLevel::Warning), 0);
}

// The 150 frames of ClampForever last 2.5 s: the clip goes on playing at its end, yet the end
// event does not repeat. A Once clip crossed by one 2.5 s frame fires all three events in it and
// none in the two frames after.
INSTANTIATE_TEST_SUITE_P(
    Passes, EventPassTest,
    ::testing::Values(
        // 61 frames run past the end: the end event (exactly at 1 s) fires once and no event again.
        PassCase{"OnceFrameByFrame", ClipWrapMode::Once, 1.0 / 60, 90, 1, 1, 1, 1},
        PassCase{"OnceInOneLongFrame", ClipWrapMode::Once, 2.5, 3, 1, 1, 1, 1},
        PassCase{"ClampForeverFiresTheEndOnce", ClipWrapMode::ClampForever, 1.0 / 60, 150, 1, 1, 1, 1},
        // 2.75 s: cycles start at 0, 1 and 2; middles at 0.5, 1.5, 2.5; ends at 1 and 2.
        PassCase{"LoopOverSeveralCycles", ClipWrapMode::Loop, 1.0 / 60, 165, 3, 3, 2, 1},
        // Each 2.5 s frame spans whole cycles, yet fires each event once.
        PassCase{"LoopInLongFrames", ClipWrapMode::Loop, 2.5, 2, 2, 2, 2, 1}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.label); });

TEST_F(ClipEventTest, EventsPassTheParameterTheMethodTakesInTimeOrder) {
    // The length is given as 0, yet all five events, the last two at 0.4 s, are expected to fire.
    auto calls = MakeClip("Calls", ClipWrapMode::Once, 0);
    ClipEvent count = Event(0.3f, "Count");
    count.intParameter = 7;
    ClipEvent weigh = Event(0.2f, "Weigh");
    weigh.floatParameter = 2.5f;
    ClipEvent flag = Event(0.1f, "Flag");
    // Flag takes a bool, which is read from the int parameter: 1 arrives as on.
    flag.intParameter = 1;
    ClipEvent say = Event(0.4f, "Say");
    say.stringParameter = "hello";
    // Added out of time order. The calls come sorted by time, and the two at 0.4 s keep the order
    // in which they were added.
    for (const ClipEvent& event : {count, weigh, flag, say, Event(0.4f, "Step")}) calls->AddEvent(event);
    animation->AddClip(calls.get());
    animation->Play("Calls");
    runner.RunFor(0.5);
    EXPECT_THAT(receiver->calls, ElementsAre("Flag:on", "Weigh:2.500000", "Count:7", "Say:hello", "Step"));
}

TEST_F(ClipEventTest, UnansweredAndFailingEventsAreLoggedAndTheRestGoOn) {
    auto loop = MakeClip("Loop", ClipWrapMode::Loop);
    // No method "Stpe" is registered, so this event finds no receiver.
    loop->AddEvent(Event(0.25f, "Stpe"));
    loop->AddEvent(Event(0.5f, "Fail"));
    loop->AddEvent(Event(0.75f, "Step"));
    animation->AddClip(loop.get());
    animation->Play("Loop");
    // Three whole cycles, with Step due at 0.75, 1.75 and 2.75 s. It comes after Fail in each
    // cycle, so an exception from one event does not hold back the next.
    runner.RunFor(3);
    EXPECT_EQ(receiver->CountOf("Step"), 3);
    const LogCapture& log = runner.Log();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "once per clip and object, not per cycle";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the event \"Stpe\" at 0.25 s of animation clip 'anim/Loop' "
                                                "(assets/anim/Loop.json) on 'Drummer' reached no behaviour with a "
                                                "method of that name (did you mean Step?)"));
    // A throwing method is logged as an error in each cycle, unlike the unanswered name, which is
    // reported once.
    EXPECT_EQ(log.Count(LogLevel::Error, "the event \"Fail\" at 0.5 s of animation clip 'anim/Loop'"), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the receiver refuses"));

    // A disabled receiver hears nothing.
    receiver->SetEnabled(false);
    // One more cycle passes 0.75 s, but the count stays at 3.
    runner.RunFor(1);
    EXPECT_EQ(receiver->CountOf("Step"), 3);
}

TEST_F(ClipEventTest, AMethodThatPlaysAnotherClipHasTheLastWord) {
    auto next = MakeClip("Next", ClipWrapMode::Once);
    next->AddCurve("", AnimationProperty::PositionX, AnimationCurve::Linear(0, 0, 1, 10));
    animation->AddClip(next.get());
    // Fires at 1 s, in the same frame in which the Once clip Beat ends.
    clip->AddEvent(Event(1, "Step"));
    // Called from inside the event, so Play runs while the player is still handling Beat's last
    // frame.
    receiver->onStep = [this] { animation->Play("Next"); };
    animation->Play("Beat");
    runner.RunFor(1.0);
    EXPECT_TRUE(animation->IsPlaying("Next")) << "the end of Beat does not stop what its event started";
    // Next started at the end of Beat, so 0.5 s brings x to 5.
    runner.RunFor(0.5);
    EXPECT_NEAR(drummer->GetTransform().LocalPosition().x, 5, 1e-2);
    EXPECT_EQ(receiver->CountOf("Step"), 1);
}

}  // namespace
}  // namespace engine
