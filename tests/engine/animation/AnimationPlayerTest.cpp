/*
 * Drives the Animation component through a HeadlessRunner and checks what it leaves on the object:
 * position, scale, rotation and sprite, plus play state and log. The base fixture gives one object
 * a one-second clip on x, so an expected position is ten times the clip time. Tests start, stop,
 * queue or fade clips by name, advance time with Step or RunFor, and then read the transform. The
 * parameterized fixture runs one check over the wrap modes, and the cross-fade fixture adds two
 * looping clips whose curves overlap only in part. Time passes only through the runner, so
 * expected values follow from the seconds asked for.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/data/MediaAsset.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/HeadlessRunner.h"
#include "tests/engine/animation/AnimationTestSupport.h"

namespace engine {
namespace {

using testsupport::MakeClip;

// A player on a plain object "Hero"; "Slide" moves x from 0 to 10 over 1 s.
class AnimationPlayerTest : public ::testing::Test {
protected:
    // MakeClip names the asset "anim/Slide", while the tests ask for the short name "Slide".
    // AddClip gets a raw pointer and the fixture keeps the owning one, so the clip lives as long
    // as a test body runs.
    void SetUp() override {
        slide = MakeClip("Slide", ClipWrapMode::Once);
        slide->AddCurve("", AnimationProperty::PositionX, AnimationCurve::Linear(0, 0, 1, 10));
        hero = &runner.CreateObject("Hero");
        animation = &hero->AddComponent<Animation>();
        animation->AddClip(slide.get());
    }
    float X() const { return hero->GetTransform().LocalPosition().x; }
    float Y() const { return hero->GetTransform().LocalPosition().y; }
    // Keeps y, and sets z to 0.
    void SetX(float x) { hero->GetTransform().SetLocalPosition({x, Y(), 0}); }

    HeadlessRunner runner;
    std::unique_ptr<AnimationClip> slide;
    SceneObject* hero = nullptr;
    Animation* animation = nullptr;
};

// The window keeps drawing what moves: a clip on its way is motion, a loop alone is ambient (drawn
// at a lower rate), a finished or stopped clip is neither.
TEST_F(AnimationPlayerTest, ThePlayerTellsTheWorldHowItMovesTheScreen) {
    World& world = runner.GetWorld();
    animation->Play("Slide");
    runner.Step();
    EXPECT_TRUE(world.Moving());
    EXPECT_FALSE(world.Ambient());
    // 1.2 s and one more frame carry the one-second clip past its end, so the flags are read after
    // a frame in which nothing plays.
    runner.RunFor(1.2);
    runner.Step();
    EXPECT_FALSE(world.Moving()) << "the clip has ended";

    // Overrides the clip's own Once mode for this player, so the same motion now counts as
    // ambient.
    animation->SetWrapMode("Slide", ClipWrapMode::Loop);
    animation->Play("Slide");
    runner.Step();
    EXPECT_FALSE(world.Moving());
    EXPECT_TRUE(world.Ambient());
    animation->Stop();
    runner.Step();
    EXPECT_FALSE(world.Moving());
    EXPECT_FALSE(world.Ambient());
}

struct WrapCase {
    const char* label;
    ClipWrapMode mode;
    // Run time after Play at speed 1, so it equals the clip time before any wrapping or clamping.
    double seconds;
    // Ten times the wrapped or clamped clip time: 1.25 s in a loop is 0.25 s into the second
    // cycle, so 2.5; 3.5 s is halfway through the fourth, so 5.
    float x;
    // Tells a held pose from a finished one: ClampForever and Once both show x 10 at 1.5 s, but
    // only ClampForever still plays.
    bool playing;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label in place of the
// raw bytes of the struct.
void PrintTo(const WrapCase& row, std::ostream* out) { *out << row.label; }

class WrapModeTest : public AnimationPlayerTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapModeTest, AtAndPastTheEnd) {
    const WrapCase& row = GetParam();
    animation->SetWrapMode("Slide", row.mode);
    animation->Play("Slide");
    runner.RunFor(row.seconds);
    EXPECT_NEAR(X(), row.x, 1e-3);
    EXPECT_EQ(animation->IsPlaying(), row.playing);
    EXPECT_EQ(animation->IsPlaying("Slide"), row.playing);

    // A stopped clip leaves the pose to others; a playing one writes it again.
    SetX(-1);
    runner.Step();
    // The curve gives only 0 to 10, so -1 surviving the frame means that the player wrote nothing.
    if (row.playing) {
        EXPECT_NE(X(), -1);
    } else {
        EXPECT_EQ(X(), -1);
    }
}

// The labels become part of the test names, so each must be unique and hold only characters that
// GoogleTest accepts there. At exactly 1.0 s a Once clip has already stopped, yet its last frame,
// x 10, has been written.
INSTANTIATE_TEST_SUITE_P(Modes, WrapModeTest,
                         ::testing::Values(WrapCase{"OnceMidway", ClipWrapMode::Once, 0.5, 5, true},
                                           WrapCase{"OnceExactlyAtTheEnd", ClipWrapMode::Once, 1.0, 10, false},
                                           WrapCase{"OncePastTheEnd", ClipWrapMode::Once, 1.5, 10, false},
                                           WrapCase{"LoopWraps", ClipWrapMode::Loop, 1.25, 2.5, true},
                                           WrapCase{"LoopSeveralCycles", ClipWrapMode::Loop, 3.5, 5, true},
                                           WrapCase{"ClampHoldsTheLastFrame", ClipWrapMode::ClampForever, 1.5, 10, true}),
                         [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.label); });

TEST_F(AnimationPlayerTest, SpeedAndWrapModeBelongToThePlayerNotTheClip) {
    SceneObject& other = runner.CreateObject("Other");
    Animation& second = other.AddComponent<Animation>();
    // Both players hold the same clip object, so a setting stored in the clip would show up in the
    // second player.
    second.AddClip(slide.get());

    animation->SetSpeed("Slide", 2);
    animation->SetWrapMode("anim/Slide", ClipWrapMode::Loop);  // the full asset name finds it too
    animation->Play("Slide");
    second.Play("Slide");
    // The first player covers 0.75 * 2 = 1.5 s, which wraps to 0.5 s and x 5. The second covers
    // 0.75 s at speed 1 and stands at 7.5.
    runner.RunFor(0.75);
    EXPECT_NEAR(X(), 5, 1e-3) << "1.5 s of clip time, looped";
    EXPECT_NEAR(other.GetTransform().LocalPosition().x, 7.5, 1e-3);
    EXPECT_FLOAT_EQ(animation->Speed("Slide"), 2);
    EXPECT_FLOAT_EQ(second.Speed("Slide"), 1);
    EXPECT_EQ(slide->WrapMode(), ClipWrapMode::Once);
    EXPECT_EQ(second.GetWrapMode("Slide"), ClipWrapMode::Once);

    // Changing the speed while it plays takes effect from there.
    animation->SetSpeed("Slide", 0);
    // Speed 0 is allowed and freezes the clip where it is; a negative speed throws ArgumentError.
    runner.RunFor(0.5);
    EXPECT_NEAR(X(), 5, 1e-3);
    EXPECT_THROW(animation->SetSpeed("Slide", -1), ArgumentError);
}

TEST_F(AnimationPlayerTest, PlaysTheDefaultClipOnEnableAndSamplesWithoutPlaying) {
    SceneObject& door = runner.CreateObject("Door");
    // The object stays inactive until the player has its clip, because enabling is what starts the
    // default clip.
    door.SetActive(false);
    Animation& player = door.AddComponent<Animation>();
    player.SetClip(slide.get());
    door.SetActive(true);
    EXPECT_TRUE(player.IsPlaying("Slide"));
    runner.RunFor(0.5);
    EXPECT_NEAR(door.GetTransform().LocalPosition().x, 5, 1e-3);

    // Writes the pose at 0.3 s, x 3, without starting the clip. The frame that follows leaves it
    // alone, since nothing plays.
    EXPECT_TRUE(animation->Sample("Slide", 0.3f));
    EXPECT_NEAR(X(), 3, 1e-4);
    EXPECT_FALSE(animation->IsPlaying());
    runner.Step();
    EXPECT_NEAR(X(), 3, 1e-4);
}

TEST_F(AnimationPlayerTest, AMissingClipNameWarnsAndChangesNothing) {
    animation->Play("Slide");
    runner.RunFor(0.5);
    EXPECT_FALSE(animation->Play("Slid"));
    EXPECT_FALSE(animation->CrossFade("Jump", 0.2f));
    EXPECT_FALSE(animation->PlayQueued("Jump"));
    EXPECT_EQ(runner.Log().Count(LogLevel::Warning, "Animation on 'Hero': Play found no clip named \"Slid\" (its clips: Slide)"),
              1);
    // One warning from CrossFade and one from PlayQueued; Count matches on a part of the message.
    EXPECT_EQ(runner.Log().Count(LogLevel::Warning, "no clip named \"Jump\""), 2);
    EXPECT_TRUE(animation->IsPlaying("Slide"));
    // The time still stands at 0.5 s, so the three failed calls neither stopped nor restarted the
    // clip.
    EXPECT_NEAR(*animation->ClipTime("Slide"), 0.5, 1e-4);
}

TEST_F(AnimationPlayerTest, TimeScaleZeroStopsGameTimeButNotRealTime) {
    SceneObject& menu = runner.CreateObject("Menu");
    Animation& unscaled = menu.AddComponent<Animation>();
    unscaled.SetUseUnscaledTime(true);
    unscaled.AddClip(slide.get());
    animation->Play("Slide");
    unscaled.Play("Slide");
    // The scale is set through a static call, not on one player, so the two differ only by their
    // unscaled-time setting.
    Time::SetTimeScale(0);
    runner.RunFor(0.5);
    EXPECT_NEAR(X(), 0, 1e-5);
    EXPECT_NEAR(menu.GetTransform().LocalPosition().x, 5, 1e-3);
    Time::SetTimeScale(0.5f);
    // Half a second at scale 0.5 adds 0.25 s of clip time to the zero gathered so far, hence x
    // 2.5.
    runner.RunFor(0.5);
    EXPECT_NEAR(X(), 2.5, 1e-3);
}

class CrossFadeTest : public AnimationPlayerTest {
protected:
    void SetUp() override {
        // Runs first, because the lines below need the hero and its player.
        AnimationPlayerTest::SetUp();
        renderer = &hero->AddComponent<SpriteRenderer>();
        // Walk: x stays 0 while the scale grows; Run: x at 10, turned 90 degrees, another sprite.
        walk = MakeClip("Walk", ClipWrapMode::Loop);
        walk->AddCurve("", AnimationProperty::PositionX, AnimationCurve::Constant(0, 1, 0));
        walk->AddCurve("", AnimationProperty::ScaleX, AnimationCurve::Linear(0, 1, 1, 2));
        walk->AddSpriteTrack({"", {{0, &walkSprite}}});
        run = MakeClip("Run", ClipWrapMode::Loop);
        run->AddCurve("", AnimationProperty::PositionX, AnimationCurve::Constant(0, 1, 10));
        run->AddCurve("", AnimationProperty::Rotation, AnimationCurve::Constant(0, 1, 90));
        run->AddSpriteTrack({"", {{0, &runSprite}}});
        animation->AddClip(walk.get());
        animation->AddClip(run.get());
    }
    float ScaleX() const { return hero->GetTransform().LocalScale().x; }
    float Rotation() const { return hero->GetTransform().LocalRotation(); }

    SpriteRenderer* renderer = nullptr;
    // Compared by address only, to tell whose sprite track was written last.
    Sprite walkSprite, runSprite;
    std::unique_ptr<AnimationClip> walk, run;
};

TEST_F(CrossFadeTest, BlendsSharedPropertiesThenOnlyTheNewClipPlays) {
    animation->Play("Walk");
    runner.RunFor(0.5);
    ASSERT_NEAR(ScaleX(), 1.5, 1e-3);
    animation->CrossFade("Run", 1.0f);
    EXPECT_TRUE(animation->IsPlaying("Walk"));
    EXPECT_TRUE(animation->IsPlaying("Run"));
    EXPECT_NEAR(*animation->ClipTime("Run"), 0, 1e-6);

    struct Moment {
        // Counted from the start of the fade. As the fade lasts 1 s, it is also Run's weight.
        double at;  // seconds into the fade
        float x, rotation;
        Sprite* sprite;
    };
    double elapsed = 0;
    // At weight 0.25, x is 0 * 0.75 + 10 * 0.25 = 2.5 and rotation is 90 * 0.25 = 22.5. A sprite
    // cannot be mixed: Walk's still shows at 0.45 and Run's at 0.6.
    for (const Moment& moment : {Moment{0.25, 2.5f, 22.5f, &walkSprite}, Moment{0.45, 4.5f, 40.5f, &walkSprite},
                                 Moment{0.6, 6, 54, &runSprite}}) {
        // RunFor takes a duration, so the time already run is subtracted.
        runner.RunFor(moment.at - elapsed);
        elapsed = moment.at;
        EXPECT_NEAR(X(), moment.x, 1e-2) << "both clips move x: it mixes";
        EXPECT_NEAR(Rotation(), moment.rotation, 1e-1) << "only Run turns: it mixes from where it was";
        EXPECT_EQ(renderer->GetSprite(), moment.sprite) << "at " << moment.at;
        // Had Walk's scale curve run on, it would give 1.75 after 0.25 s of fade; the value from
        // the moment CrossFade was called is held instead.
        EXPECT_NEAR(ScaleX(), 1.5, 1e-3) << "only Walk scales: it keeps its last value";
    }
    runner.RunFor(1.0 - elapsed);
    EXPECT_NEAR(X(), 10, 1e-4);
    EXPECT_NEAR(Rotation(), 90, 1e-3);
    EXPECT_FALSE(animation->IsPlaying("Walk"));
    EXPECT_TRUE(animation->IsPlaying("Run"));
    // 4 lies outside the 1 to 2 that Walk's curve gives, so a late write from Walk would show.
    hero->GetTransform().SetLocalScale({4, 1, 1});
    runner.RunFor(0.5);
    EXPECT_EQ(ScaleX(), 4) << "after the fade nothing of Walk is written";
    // ClipTime does not wrap: the looping one-second Run reports 1.5 s, the 1 s of fade plus 0.5
    // s.
    EXPECT_NEAR(*animation->ClipTime("Run"), 1.5, 1e-3);
}

TEST_F(AnimationPlayerTest, PlayQueuedFollowsAOnceClipAndStartsAtOnceWhenIdle) {
    auto rise = MakeClip("Rise", ClipWrapMode::Once);
    rise->AddCurve("", AnimationProperty::PositionY, AnimationCurve::Linear(0, 0, 1, 10));
    animation->AddClip(rise.get());

    EXPECT_TRUE(animation->PlayQueued("Slide"));
    EXPECT_TRUE(animation->IsPlaying("Slide")) << "nothing played: it starts at once";
    // Slide is playing now, so Rise waits for its end instead of starting.
    animation->PlayQueued("Rise");
    runner.RunFor(0.9);
    EXPECT_FALSE(animation->IsPlaying("Rise"));
    EXPECT_EQ(Y(), 0);
    // 1.5 s in all: Slide ended at 1 s, which leaves Rise 0.5 s and y 5.
    runner.RunFor(0.6);
    EXPECT_FALSE(animation->IsPlaying("Slide"));
    EXPECT_TRUE(animation->IsPlaying("Rise"));
    EXPECT_NEAR(X(), 10, 1e-4) << "Slide's last pose stays";
    EXPECT_NEAR(Y(), 5, 1e-2) << "Rise began when Slide ended";
}

TEST_F(AnimationPlayerTest, PlayQueuedAfterALoopWaitsForTheEndOfItsCycle) {
    auto rise = MakeClip("Rise", ClipWrapMode::Once);
    rise->AddCurve("", AnimationProperty::PositionY, AnimationCurve::Linear(0, 0, 1, 10));
    animation->AddClip(rise.get());
    animation->SetWrapMode("Slide", ClipWrapMode::Loop);
    animation->Play("Slide");
    runner.RunFor(1.3);  // into the second cycle
    animation->PlayQueued("Rise");
    // Now at 1.9 s, still inside the cycle in which Rise was queued, so the loop goes on.
    runner.RunFor(0.6);
    EXPECT_TRUE(animation->IsPlaying("Slide"));
    EXPECT_EQ(Y(), 0);
    runner.RunFor(0.35);  // 2.25 s: the cycle ended at 2 s
    EXPECT_FALSE(animation->IsPlaying("Slide"));
    EXPECT_NEAR(X(), 10, 1e-4) << "the loop ends on its last frame, not wrapped to its first";
    // Rise began at 2 s, not at the frame after it, so 0.25 s of it has played.
    EXPECT_NEAR(Y(), 2.5, 1e-2);

    // Stop(name) takes a clip out of the queue too; Stop() empties it.
    animation->Play("Slide");
    animation->PlayQueued("Rise");
    animation->Stop("Rise");
    // Applies to the clip already playing; as a loop, Slide would not end within the run below.
    animation->SetWrapMode("Slide", ClipWrapMode::Once);
    // Slide ends after 1 s. Had Rise still been queued, it would be half a second in at 1.5 s and
    // IsPlaying would be true.
    runner.RunFor(1.5);
    EXPECT_FALSE(animation->IsPlaying());
    animation->Play("Slide");
    animation->PlayQueued("Rise");
    animation->Stop();
    runner.RunFor(1.5);
    EXPECT_FALSE(animation->IsPlaying());
    animation->Play("Slide");
    animation->Stop("Slide");
    EXPECT_FALSE(animation->IsPlaying("Slide"));
}

}  // namespace
}  // namespace engine
