/*
 * Runs a small state graph on the Animator component and checks which state is current, how far it
 * has played and what pose its clip writes. SetUp builds the clips, states and transitions on an
 * inactive object; each test may change them and then activates it, which enters the default
 * state. After that, triggers or clip ends move the graph on as the runner advances frames. An
 * event receiver on the same object shows that clip events are delivered here as well.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/testing/HeadlessRunner.h"
#include "tests/engine/animation/AnimationTestSupport.h"

namespace engine {
namespace {

using testsupport::Event;
using testsupport::EventReceiver;
using testsupport::MakeClip;

// States Idle (loop, x 0 -> 1), Jump (once, y 0 -> 10) and Land (once, rotation 0 -> 90, 0.5 s):
// Idle --Jump--> Jump --(end)--> Land --(end)--> Idle, and Any --Wave--> Wave.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The event names a method as text, so EventReceiver's methods must be in the type
        // registry before a clip calls one. Repeated calls register once.
        testsupport::RegisterEventReceiver();
        idle = MakeClip("Idle", ClipWrapMode::Loop);
        idle->AddCurve("", AnimationProperty::PositionX, AnimationCurve::Linear(0, 0, 1, 1));
        jump = MakeClip("Jump", ClipWrapMode::Once);
        jump->AddCurve("", AnimationProperty::PositionY, AnimationCurve::Linear(0, 0, 1, 10));
        jump->AddEvent(Event(0.5f, "Step"));
        land = MakeClip("Land", ClipWrapMode::Once, 0.5f);
        land->AddCurve("", AnimationProperty::Rotation, AnimationCurve::Linear(0, 0, 0.5f, 90));
        wave = MakeClip("Wave", ClipWrapMode::Loop);

        hero = &runner.CreateObject("Hero");
        // Activating the object starts the default state, so it stays inactive until the states
        // and transitions are in place.
        hero->SetActive(false);
        receiver = &hero->AddComponent<EventReceiver>();
        animator = &hero->AddComponent<Animator>();
        animator->SetStates({{"Idle", idle.get(), 1}, {"Jump", jump.get(), 1}, {"Land", land.get(), 1},
                             {"Wave", wave.get(), 1}});
        // Each entry gives the state left, the state entered, the trigger and the fade in seconds.
        // The two without a trigger are taken when the clip of the state left ends.
        animator->SetTransitions({{"Idle", "Jump", "Jump", 0}, {"Jump", "Land", "", 0}, {"Land", "Idle", "", 0.25f},
                                  {"Any", "Wave", "Wave", 0}});
    }
    float X() const { return hero->GetTransform().LocalPosition().x; }
    float Y() const { return hero->GetTransform().LocalPosition().y; }

    HeadlessRunner runner;
    std::unique_ptr<AnimationClip> idle, jump, land, wave;
    SceneObject* hero = nullptr;
    EventReceiver* receiver = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TheDefaultStatePlaysOnEnable) {
    // Each activation enters the default state afresh, so one object serves both cases. With no
    // default named it is Idle, the first state listed.
    for (const char* authored : {"", "Land"}) {
        animator->SetDefaultState(authored);
        hero->SetActive(true);
        EXPECT_EQ(animator->CurrentState(), *authored ? authored : "Idle");
        hero->SetActive(false);
    }
    animator->SetDefaultState("");
    hero->SetActive(true);
    // 1.25 s is 0.25 s into Idle's second cycle. StateTime gives the time within the cycle, not
    // the total.
    runner.RunFor(1.25);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_NEAR(X(), 0.25, 1e-3) << "a looping state keeps cycling";
    EXPECT_NEAR(animator->StateTime(), 0.25, 1e-3);
}

TEST_F(AnimatorTest, ATriggerMovesOnAndExitTransitionsLeaveAtTheClipEnd) {
    hero->SetActive(true);
    runner.RunFor(0.5);
    animator->SetTrigger("Jump");
    EXPECT_TRUE(animator->IsTriggerSet("Jump"));
    // SetTrigger only stores the trigger; the transition is taken in the next frame, which also
    // clears it.
    runner.Step();
    EXPECT_TRUE(animator->IsInState("Jump"));
    EXPECT_FALSE(animator->IsTriggerSet("Jump")) << "the transition took it";

    runner.RunFor(0.5);
    EXPECT_NEAR(animator->StateTime(), 0.5, 1e-2);
    EXPECT_EQ(receiver->CountOf("Step"), 1) << "clip events fire under the animator too";
    runner.RunFor(0.5);  // Jump's clip ends here
    EXPECT_TRUE(animator->IsInState("Land"));
    EXPECT_NEAR(Y(), 10, 1e-3) << "Jump left its last pose";
    // Half of Land's 0.5 s, so the rotation is half of 90.
    runner.RunFor(0.25);
    EXPECT_NEAR(hero->GetTransform().LocalRotation(), 45, 1);
    runner.RunFor(0.25);
    EXPECT_TRUE(animator->IsInState("Idle")) << "Land's half second is over";
    // Idle starts from zero in the frame that ends Land, at the beginning of its fade.
    EXPECT_NEAR(animator->StateTime(), 0, 1e-6);
}

TEST_F(AnimatorTest, ATriggerWithNoTransitionFromTheStateStaysSetUntilOneTakesIt) {
    animator->SetDefaultState("Land");
    // Replaces the whole list, so Land has no transition that answers to Jump and can leave only
    // at its clip end.
    animator->SetTransitions({{"Idle", "Jump", "Jump", 0}, {"Land", "Idle", "", 0}});
    hero->SetActive(true);
    animator->SetTrigger("Jump");
    runner.RunFor(0.25);
    EXPECT_TRUE(animator->IsInState("Land"));
    EXPECT_TRUE(animator->IsTriggerSet("Jump"));
    runner.RunFor(0.25);  // Land ends and goes to Idle; Jump waits for the next frame
    EXPECT_TRUE(animator->IsInState("Idle"));
    // The trigger set during Land is still stored, so Idle gives way to Jump after a single frame.
    runner.Step();
    EXPECT_TRUE(animator->IsInState("Jump")) << "one transition per frame, the stored trigger next";
    EXPECT_FALSE(animator->IsTriggerSet("Jump"));

    // Reset clears a trigger before it is used.
    animator->Play("Idle");
    animator->SetTrigger("Jump");
    animator->ResetTrigger("Jump");
    runner.Step();
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, AnyStateTransitionsAndUnknownNamesWarn) {
    hero->SetActive(true);
    animator->SetTrigger("Jump");
    // Jump's clip is only about 0.2 s into its one second, so the Wave transition below interrupts
    // it instead of following its end.
    runner.RunFor(0.2);
    ASSERT_TRUE(animator->IsInState("Jump"));
    animator->SetTrigger("Wave");
    runner.Step();
    EXPECT_TRUE(animator->IsInState("Wave"));

    animator->SetTrigger("Wve");
    // A trigger that no transition names is not stored; it only warns, with the closest known name
    // as a hint.
    EXPECT_FALSE(animator->IsTriggerSet("Wve"));
    // Returns false and leaves the current state playing.
    EXPECT_FALSE(animator->Play("Fly"));
    EXPECT_TRUE(animator->IsInState("Wave"));
    const LogCapture& log = runner.Log();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator on 'Hero': SetTrigger(\"Wve\") names no trigger of its "
                                                "transitions (did you mean Wave?) (known triggers: Jump, Wave)"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator on 'Hero': Play(\"Fly\") names no state"));
}

TEST_F(AnimatorTest, AuthoringMistakesAreNamedOnce) {
    animator->SetDefaultState("Idel");
    animator->SetTransitions({{"Idle", "Jmup", "Jump", 0}});
    hero->SetActive(true);
    // Enabled a second time, so that a warning given on each enable would be counted twice below.
    hero->SetActive(false);
    hero->SetActive(true);
    // An unknown default falls back to Idle, the first state.
    EXPECT_TRUE(animator->IsInState("Idle"));
    const LogCapture& log = runner.Log();
    EXPECT_EQ(log.Count(LogLevel::Warning, "the default state \"Idel\" is not one of its states (did you mean Idle?)"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "transition 0 (\"Idle\" to \"Jmup\") names no state \"Jmup\" (did you mean Jump?)"),
              1);
    animator->SetTrigger("Jump");
    runner.Step();
    EXPECT_TRUE(animator->IsInState("Idle")) << "a transition to no state is never taken";
}

TEST_F(AnimatorTest, ACrossFadingTransitionMixesTheStates) {
    // Land -> Idle fades over 0.25 s; Land ends with rotation 90, Idle does not turn, both leave x.
    animator->SetDefaultState("Land");
    hero->SetActive(true);
    // Land's clip lasts 0.5 s, so the frame that ends it also starts the fade to Idle.
    runner.RunFor(0.5);
    ASSERT_TRUE(animator->IsInState("Idle"));
    // 0.15 s of a 0.25 s fade gives weight 0.6. Idle's own x is 0.15 by then, and mixed from 0 it
    // shows 0.09.
    runner.RunFor(0.15);
    EXPECT_NEAR(hero->GetTransform().LocalRotation(), 90, 1e-3) << "only the old state turns: it stays";
    EXPECT_NEAR(X(), 0.15f * 0.6f, 1e-3) << "Idle mixes from x 0 at weight 0.6";
    // The 0.25 s are complete, so x is Idle's unmixed value at 0.25 s.
    runner.RunFor(0.1);
    EXPECT_NEAR(X(), 0.25, 1e-3) << "the fade is over";
}

}  // namespace
}  // namespace engine
