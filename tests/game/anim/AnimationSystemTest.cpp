// The animation service: the single registered instance, wiggle scheduling (the FirstMapDrag gate,
// no wiggles during minigames and videos, turn-taking, restored rotation, the sweep of destroyed
// entries) and the real-time rectangle changes, bounce and path moves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Errors.h"
#include "engine/core/World.h"
#include "engine/video/VideoPlayer.h"
#include "engine/widgets/Button.h"
#include "game/anim/Wiggle.h"
#include "game/screens/VideoManager.h"
#include "game/speech/AudioController.h"
#include "tests/game/speech/AudioTestSupport.h"
#include "tests/game/anim/AnimTestSupport.h"

namespace {

using animtest::AnimRig;
using engine::Vector2;
using engine::Vector3;

// Runs frame by frame, noting each wiggle as the object whose rotation moves while it runs.
class WiggleWatch {
public:
    // The rig and the candidates are only referred to, so they must outlive the watch. Each
    // candidate must rest at rotation 0, because Run takes a rotation other than 0 as the sign of
    // the one that wiggles.
    WiggleWatch(AnimRig& rig, std::vector<engine::SceneObject*> candidates) : rig_(rig), candidates_(std::move(candidates)) {}

    // Returns the names in the order the wiggles were seen. The time is real time, checked before
    // each step, so the last frame may end slightly past it.
    std::vector<std::string> Run(double seconds) {
        std::vector<std::string> order;
        const double until = rig_.runner.RealTime() + seconds;
        // True once the current wiggle has its entry, so a wiggle of many frames gives one name. A
        // frame without a wiggle resets it. It also starts false in each Run, so a wiggle left
        // over from an earlier Run would be noted again; the tests let it finish first.
        bool counted = false;
        while (rig_.runner.RealTime() < until) {
            rig_.runner.Step();
            if (!AnimationSystem::Instance->wiggling) {
                counted = false;
                continue;
            }
            ++wiggleFrames;
            for (engine::SceneObject* object : candidates_) {
                // In a frame where the rotation is still 0 nothing is noted, and the next frame
                // looks again.
                if (!counted && object->GetTransform().LocalRotation() != 0) {
                    order.push_back(object->Name());
                    counted = true;
                }
            }
        }
        return order;
    }

    // Adds up over all Runs and counts a frame even if no candidate has turned, so 0 proves that
    // no wiggle was seen at all.
    int wiggleFrames = 0;

private:
    AnimRig& rig_;
    std::vector<engine::SceneObject*> candidates_;
};

TEST(AnimationSystemInstance, OneRegisteredInstanceKeptAcrossSceneLoadsACopyRemovesItself) {
    AnimRig rig;
    AnimationSystem& first = rig.AddSystem("First");
    AnimationSystem& second = rig.AddSystem("Second");
    // The reference turns false when the object is destroyed, so it can be tested after the step,
    // when `second` may no longer be used.
    engine::Ref<engine::SceneObject> secondObject(second.Owner());
    rig.runner.Step();
    EXPECT_EQ(AnimationSystem::Instance.Get(), &first);
    // Being moved to the persistent scene is what lets the instance survive a scene load; the test
    // loads no scene itself.
    EXPECT_EQ(&first.Owner().GetScene(), &rig.runner.GetWorld().PersistentScene());
    EXPECT_FALSE(secondObject) << "the copy destroys its own object";

    // A new game destroys the service; the next copy starts over, waiting again for FirstMapDrag.
    first.allowed = true;
    // Destruction takes effect at the end of a frame, so the step must come before the next copy
    // is added. Otherwise that copy would still find an instance registered and count as the
    // duplicate.
    engine::Destroy(first.Owner());
    rig.runner.Step();
    AnimationSystem& next = rig.AddSystem("Next");
    EXPECT_EQ(AnimationSystem::Instance.Get(), &next);
    EXPECT_FALSE(next.allowed);
    EXPECT_TRUE(next.WigglingTransforms.empty());
}

// Without the instance, adding a wiggle and both forms of RectAnimation throw, while removing a
// wiggle and starting a bounce do nothing. The test therefore never adds a system to its rig.
TEST(AnimationSystemInstance, OperationsWithoutTheServiceFailOrDoNothingAsTheirContractSays) {
    AnimRig rig;
    engine::RectTransform& rect = rig.AddRect("Rect");
    const char* message = "Animation System has not been initialised";
    // Written out instead of EXPECT_THROW because the text of the error is compared too;
    // ADD_FAILURE covers the case where nothing is thrown.
    try {
        AnimationSystem::AddWiggle(rect);
        ADD_FAILURE() << "AddWiggle without the service must fail";
    } catch (const engine::InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), message);
    }
    EXPECT_THROW(AnimationSystem::RectAnimation(rect, Vector3::one, 1.0f), engine::InvalidOperationError);
    EXPECT_THROW(AnimationSystem::RectAnimation(rect, 1.0f, Vector3::zero, {}), engine::InvalidOperationError);
    EXPECT_NO_THROW(AnimationSystem::RemoveWiggle(rect));
    // A bounce sets the scale to zero as it begins, so a scale of 2 that is still there shows that
    // none was begun.
    rect.SetLocalScale({2, 2, 1});
    AnimationSystem::StartBounceAnimation(rect);
    EXPECT_EQ(rect.LocalScale(), Vector3(2, 2, 1)) << "a bounce without the service leaves the scale alone";

    // A Wiggle enabled before the service exists reports the same error in the log.
    rig.AddRect("Button").Owner().AddComponent<Wiggle>();
    // Here the error does not reach the caller of AddComponent; the log is the only place to find
    // it.
    EXPECT_TRUE(rig.runner.Log().Contains(engine::LogLevel::Error, message)) << rig.LogText();
}

TEST(AnimationSystemWiggle, NoWiggleBeforeTheFirstMapDragWhateverTheChanceThenWigglesStart) {
    AnimRig rig;
    AnimationSystem& system = rig.AddSystem();
    system.WiggleChance = 2;  // every draw is below it
    engine::SceneObject& button = rig.AddRect("Button").Owner();
    button.AddComponent<Wiggle>();
    WiggleWatch watch(rig, {&button});

    rig.runner.Step();
    // These events must leave the gate shut; only FirstMapDrag, sent further down, may open it.
    for (auto other : {Crossway::GameEvent::MapOpened, Crossway::GameEvent::DilemmaOpen, Crossway::GameEvent::CloseDilemma}) {
        Crossway::GameManager::OnGameEvent.Invoke(other);
    }
    // The returned names are ignored. The frame counter is the stricter check, since it also
    // catches a wiggle that turned none of the candidates.
    watch.Run(3.0);
    EXPECT_EQ(watch.wiggleFrames, 0);
    EXPECT_FALSE(system.allowed);

    Crossway::GameManager::OnGameEvent.Invoke(Crossway::GameEvent::FirstMapDrag);
    // Checked before any step: the flag is set inside Invoke, by the service's own listener.
    EXPECT_TRUE(system.allowed);
    // How many wiggles fit into the second does not matter here, only that the button had one.
    EXPECT_THAT(watch.Run(1.0), testing::Contains("Button"));
}

// Nothing starts while the blocker holds; a wiggle already running finishes.
struct Blocker {
    const char* name;
    // Plain function pointers accept only lambdas without captures, so a blocker works through the
    // rig it is given and through static state.
    void (*block)(AnimRig&);
    void (*release)(AnimRig&);
};

std::filesystem::path DemoVideo() { return std::filesystem::path(CROSSWAY_CONTENT_DIR) / "video/demo.webm"; }

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Blocker.
// Failure messages then show the name instead of raw bytes.
void PrintTo(const Blocker& c, std::ostream* out) { *out << c.name; }

class AnimationSystemBlocked : public testing::TestWithParam<Blocker> {};

TEST_P(AnimationSystemBlocked, NoWiggleStartsWhileBlockedOneRunningFinishes) {
    AnimRig rig;
    AnimationSystem& system = rig.AddSystem();
    system.WiggleChance = 2;
    engine::SceneObject& button = rig.AddRect("Button").Owner();
    // A resting rotation other than 0 tells a restored rotation from one that was merely reset.
    button.GetTransform().SetLocalRotation(5);
    AnimationSystem::AddWiggle(button.GetTransform());
    rig.AllowWiggles();
    rig.runner.Step(2);
    ASSERT_TRUE(system.wiggling);

    GetParam().block(rig);
    // The time left for the running wiggle plus a margin. Since every draw succeeds at a chance of
    // 2, a new wiggle would follow at once if the blocker did not hold, and the check below would
    // find it.
    rig.runner.RunFor(system.WiggleTime + 0.1);
    EXPECT_FALSE(system.wiggling) << "the running wiggle finished";
    EXPECT_EQ(button.GetTransform().LocalRotation(), 5);
    // In the video case the clip must still be playing through all of these frames, or wiggles
    // would rightly start again. ASSERT stops at the first bad frame instead of reporting the
    // rest.
    for (int frame = 0; frame < 120; ++frame) {
        rig.runner.Step();
        ASSERT_FALSE(system.wiggling) << "a wiggle started while blocked, frame " << frame;
    }

    // For the minigame this also puts a static flag back, which would otherwise stay set for the
    // tests that follow. Two steps give the service time to reach a physics step, where wiggles
    // start.
    GetParam().release(rig);
    rig.runner.Step(2);
    EXPECT_TRUE(system.wiggling);
}

// The video manager's real player on the demo video: it plays for a few seconds of real time.
engine::VideoClip& DemoClip() {
    // Static because the player is given its address, so the clip must outlive the test. Later
    // calls set the same identity and path again.
    static engine::VideoClip clip;
    clip.SetIdentity("video/demo.webm", "VideoClip", "video/demo.webm");
    clip.SetFullPath(DemoVideo());
    return clip;
}

// The last argument names each case after its blocker. Those names become part of the test names,
// so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Blockers, AnimationSystemBlocked,
    testing::Values(
        Blocker{"Minigame", [](AnimRig&) { Crossway::GameManager::MiniGameRunning = true; },
                [](AnimRig&) { Crossway::GameManager::MiniGameRunning = false; }},
        Blocker{"Video",
                [](AnimRig& rig) {
                    engine::SceneObject& object = rig.runner.CreateObject("Video");
                    // Instance is pointed at this manager by hand; the release function finds the
                    // player again through it.
                    VideoManager::Instance.Reset(&object.AddComponent<VideoManager>());
                    auto& player = object.AddComponent<engine::VideoPlayer>();
                    player.SetClip(&DemoClip());
                    player.Play();
                    // Makes sure that the video really plays before the test relies on it. A
                    // failure here leaves only this lambda; the test body carries on, already
                    // marked as failed.
                    ASSERT_TRUE(VideoManager::IsVideoPlaying()) << rig.LogText();
                },
                [](AnimRig&) { VideoManager::Instance->GetComponent<engine::VideoPlayer>()->Stop(); }}),
    [](const testing::TestParamInfo<Blocker>& info) { return info.param.name; });

TEST(AnimationSystemWiggle, ActiveCandidatesTakeTurnsAnInactiveOneIsSkippedAndKeepsItsPlace) {
    AnimRig rig;
    AnimationSystem& system = rig.AddSystem();
    system.WiggleChance = 2;
    engine::SceneObject& a = rig.AddRect("A").Owner();
    engine::SceneObject& b = rig.AddRect("B").Owner();
    engine::SceneObject& c = rig.AddRect("C").Owner();
    // The order of these calls is the order of the turns: the list starts as A, B, C, and a
    // candidate that has wiggled goes to the back.
    for (engine::SceneObject* object : {&a, &b, &c}) AnimationSystem::AddWiggle(object->GetTransform());
    rig.AllowWiggles();
    WiggleWatch watch(rig, {&a, &b, &c});
    // Each wiggle lasts 0.5 s and the next starts at the following physics step.
    EXPECT_THAT(watch.Run(2.0), testing::ElementsAre("A", "B", "C", "A"));

    while (system.wiggling) rig.runner.Step();
    // The list now runs B, C, A. B's parent goes inactive: C and A take turns without it.
    engine::SceneObject& holder = rig.runner.CreateObject("Holder", rig.canvas);
    // Only the parent is switched off and B's own flag stays on, so the choice must depend on
    // whether B is active in the hierarchy.
    b.SetParent(&holder);
    holder.SetActive(false);
    // From B, C, A the service passes over B and takes C, which gives B, A, C; then A, which gives
    // B, C, A; then C again. B never leaves the front.
    EXPECT_THAT(watch.Run(1.5), testing::ElementsAre("C", "A", "C"));
    while (system.wiggling) rig.runner.Step();
    holder.SetActive(true);
    // Half a second has room for a single start, so the result is whoever stands first in the
    // list.
    EXPECT_THAT(watch.Run(0.5), testing::ElementsAre("B")) << "B kept its place at the front";
}

// A control wiggles only while it can be pressed: the locked quiz button and the unlit place wait
// until they open, then take their turns.
TEST(AnimationSystemWiggle, ALockedControlIsSkippedUntilItCanBePressed) {
    AnimRig rig;
    AnimationSystem& system = rig.AddSystem();
    system.WiggleChance = 2;
    engine::SceneObject& locked = rig.AddRect("Locked").Owner();
    // The Button beside the transform is what makes this candidate lockable. Plain has none and
    // can always be chosen.
    engine::Button& button = locked.AddComponent<engine::Button>();
    button.SetInteractable(false);
    engine::SceneObject& plain = rig.AddRect("Plain").Owner();
    AnimationSystem::AddWiggle(locked.GetTransform());
    AnimationSystem::AddWiggle(plain.GetTransform());
    rig.AllowWiggles();
    WiggleWatch watch(rig, {&locked, &plain});
    // Three starts fit into 1.5 s, and Plain gets all of them although Locked stands before it in
    // the list.
    EXPECT_THAT(watch.Run(1.5), testing::ElementsAre("Plain", "Plain", "Plain"));
    while (system.wiggling) rig.runner.Step();

    button.SetInteractable(true);
    // Locked has stayed at the front, so it takes the first turn once it opens and Plain the
    // second.
    EXPECT_THAT(watch.Run(1.0), testing::ElementsAre("Locked", "Plain"));
    while (system.wiggling) rig.runner.Step();
    // The button is still interactable here, so this tests the component's enabled state on its
    // own.
    button.SetEnabled(false);
    EXPECT_THAT(watch.Run(1.0), testing::ElementsAre("Plain", "Plain")) << "a disabled button is locked too";
}

TEST(AnimationSystemWiggle, EachWiggleStartPlaysTheWiggleSoundQuietlyOnTheInterfaceChannel) {
    // Declared before the rig and so destroyed after it: the rig's audio sources go while the
    // audio system still exists.
    engine::AudioSystem audio;
    AnimRig rig;
    audiotest::ClipMaker clips{rig.runner.Platform().AppDataPath()};
    engine::AudioClip& wiggleSound = clips.Make("wiggle", 3);
    engine::AudioClip& click = clips.Make("click", 3);
    engine::SceneObject& sound = rig.runner.CreateObject("Audio");
    auto& controller = sound.AddComponent<AudioController>();
    controller.UIAudio = &rig.runner.CreateObject("Interface", &sound).AddComponent<engine::AudioSource>();
    // The click is registered as well, so that playing the wrong entry would show up as a voice of
    // the click.
    controller.UISoundRefs = {{UISound::ButtonClick, &click}, {UISound::ButtonWiggle, &wiggleSound}};

    AnimationSystem& system = rig.AddSystem();
    system.WiggleChance = 2;
    AnimationSystem::AddWiggle(rig.AddRect("Button").GetTransform());
    rig.AllowWiggles();
    rig.runner.Step();
    ASSERT_TRUE(system.wiggling);
    // A tenth of SDL_mixer's maximum of 128 is 12.8, cut to 12 here. Accepting 12 or 13 allows the
    // volume to be either cut or rounded on its way to the mixer.
    const int quiet = static_cast<int>(MIX_MAX_VOLUME * 0.1f);
    EXPECT_THAT(audiotest::Voices(audio, wiggleSound), testing::ElementsAre(testing::AllOf(testing::Ge(quiet), testing::Le(quiet + 1))));
    EXPECT_THAT(audiotest::Voices(audio, click), testing::IsEmpty());
    while (system.wiggling) rig.runner.Step();
    // The loop above ends in the frame that finishes the wiggle; this step lets the next one
    // start.
    rig.runner.Step();
    // Both voices are counted together, so the clip must last longer than a wiggle for the first
    // to be still playing.
    EXPECT_THAT(audiotest::Voices(audio, wiggleSound), testing::SizeIs(2)) << "the next wiggle plays it again";
}

TEST(AnimationSystemWiggle, AWiggleTurnsInSmallStepsForItsTimeThenRestoresTheRotation) {
    AnimRig rig;
    AnimationSystem& system = rig.AddSystem();
    system.WiggleChance = 2;
    system.WiggleTime = 0.5f;
    engine::SceneObject& button = rig.AddRect("Button").Owner();
    button.AddComponent<Wiggle>();
    // Set after the Wiggle was added, so the value to restore is the rotation at the start of a
    // wiggle and not the one at the time of joining the list.
    button.GetTransform().SetLocalRotation(30);
    rig.AllowWiggles();

    while (!system.wiggling) rig.runner.Step();
    const double began = engine::Time::GameTime();
    float previous = 30, furthest = 0;
    while (system.wiggling) {
        rig.runner.Step();
        const float rotation = button.GetTransform().LocalRotation();
        // In its last frame the wiggle jumps back to 30, which may be more than one frame's turn,
        // so that frame is left out of the measurement.
        if (!system.wiggling) break;
        // The small addition absorbs float rounding in the difference of two rotations near 30.
        EXPECT_LE(std::abs(rotation - previous), 2.0f + 1e-4f) << "one frame's turn";
        furthest = std::max(furthest, std::abs(rotation - 30));
        previous = rotation;
    }
    // The start and the end both fall on frames, so each may be off by up to one frame.
    EXPECT_NEAR(engine::Time::GameTime() - began, 0.5, 2 * AnimRig::FRAME);
    EXPECT_GT(furthest, 0.0f) << "the button turned";
    // Compared exactly on purpose: undoing the turns one by one could leave a rounding error,
    // while writing back the saved value cannot.
    EXPECT_EQ(button.GetTransform().LocalRotation(), 30) << "exactly the rotation it had";

    // Disabling the Wiggle takes the button off the list: nothing wiggles any more.
    button.GetComponent<Wiggle>()->SetEnabled(false);
    // The gate is still open and every draw still succeeds, so an entry left in the list would
    // wiggle within a few frames.
    for (int frame = 0; frame < 60; ++frame) {
        rig.runner.Step();
        ASSERT_FALSE(system.wiggling);
    }
}

TEST(AnimationSystemWiggle, ADestroyedButtonLeavesTheListAtTheNextPhysicsStep) {
    AnimRig rig;
    AnimationSystem& system = rig.AddSystem();  // wiggles not allowed: the sweep runs before that test
    engine::SceneObject& gone = rig.AddRect("Gone").Owner();
    engine::SceneObject& kept = rig.AddRect("Kept").Owner();
    AnimationSystem::AddWiggle(gone.GetTransform());
    AnimationSystem::AddWiggle(kept.GetTransform());
    // Gone is in the list twice, on both sides of Kept, so the sweep has to remove every dead
    // entry and not stop at the first.
    AnimationSystem::AddWiggle(gone.GetTransform());
    rig.runner.Step();
    // The same transform may be listed more than once: adding does not look for duplicates.
    ASSERT_EQ(system.WigglingTransforms.size(), 3u);

    engine::Destroy(gone);
    rig.runner.Step();  // destroyed at this frame's end
    rig.runner.Step();
    ASSERT_EQ(system.WigglingTransforms.size(), 1u);
    EXPECT_EQ(system.WigglingTransforms[0].Get(), &kept.GetTransform());

    // Removing takes the first occurrence only; an unknown transform changes nothing.
    AnimationSystem::AddWiggle(kept.GetTransform());
    AnimationSystem::RemoveWiggle(rig.canvas->GetTransform());
    // With Kept listed twice, removing the canvas leaves 2 entries and removing Kept leaves 1.
    AnimationSystem::RemoveWiggle(kept.GetTransform());
    EXPECT_EQ(system.WigglingTransforms.size(), 1u);
}

TEST(AnimationSystemRect, HalfwayAtHalfTheDurationOfRealTimeThenExactlyTheEndScale) {
    AnimRig rig;
    rig.AddSystem();
    engine::RectTransform& rect = rig.AddRect("Panel", {100, 200});
    engine::RectTransform& still = rig.AddRect("Still", {50, 50});
    rig.runner.Step();
    // With game time stopped, a change that used the scaled clock would never move.
    engine::Time::SetTimeScale(0);  // real time goes on

    // From scale 1 to 3 and 5, halfway is 2 and 3; from (100, 200) to (300, 600), halfway is (200,
    // 400).
    AnimationSystem::RectAnimation(rect, {3, 5, 1}, 1.0f, Vector3(300, 600, 0));
    AnimationSystem::RectAnimation(still, {0.2f, 0.2f, 1}, 1.0f);
    rig.runner.RunFor(0.5);
    EXPECT_NEAR(rect.LocalScale().x, 2.0f, 1e-3f);
    EXPECT_NEAR(rect.LocalScale().y, 3.0f, 1e-3f);
    EXPECT_EQ(AnimRig::At(rect), Vector2(200, 400));
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(200, 400)) << "a rectangle is placed by its anchored position";
    EXPECT_EQ(AnimRig::At(still), Vector2(50, 50)) << "without an end position nothing moves";

    rig.runner.RunFor(0.6);
    EXPECT_FLOAT_EQ(rect.LocalScale().x, 3.0f);
    EXPECT_FLOAT_EQ(rect.LocalScale().y, 5.0f);
    EXPECT_FLOAT_EQ(still.LocalScale().x, 0.2f);
    // The x position covers 200 pixels in 1 s, so 200 * FRAME is one frame's step. The scale is
    // set to its end value, but the position may stop up to one step short.
    EXPECT_NEAR(AnimRig::At(rect).x, 300, 200 * AnimRig::FRAME + 1e-3) << "within the last frame's step";
}

TEST(AnimationSystemRect, ARectangleDestroyedOnTheWayEndsItsChangeQuietly) {
    AnimRig rig;
    rig.AddSystem();
    engine::RectTransform& rect = rig.AddRect("Panel");
    rig.runner.Step();
    AnimationSystem::RectAnimation(rect, {2, 2, 1}, 1.0f, Vector3(500, 0, 0));
    // An empty list of waypoints gives a path straight to the end position, so both kinds of
    // change run on the same rectangle when it is destroyed.
    AnimationSystem::RectAnimation(rect, 1.0f, Vector3(0, 500, 0), {});
    rig.runner.RunFor(0.3);
    engine::Destroy(rect.Owner());
    rig.runner.RunFor(1.0);
    // Only the log can be checked, since `rect` must not be used once its object is gone.
    EXPECT_EQ(rig.runner.Log().Count(engine::LogLevel::Error), 0) << rig.LogText();
}

TEST(AnimationSystemRect, ABounceGrowsFromZeroToTheScaleItHad) {
    AnimRig rig;
    rig.AddSystem();
    engine::RectTransform& rect = rig.AddRect("Option");
    // A scale other than 1 shows that the bounce returns to the rectangle's own scale and not to a
    // fixed one.
    rect.SetLocalScale({1.5f, 1.5f, 1});
    rig.runner.Step();
    engine::Time::SetTimeScale(0);
    AnimationSystem::StartBounceAnimation(rect);
    // No step lies between the call and this check: the zero is written at once, so the rectangle
    // is not drawn at full size before it grows.
    EXPECT_EQ(rect.LocalScale(), Vector3::zero);
    rig.runner.RunFor(0.25);
    EXPECT_GT(rect.LocalScale().x, 0.0f);
    EXPECT_LT(rect.LocalScale().x, 1.5f) << "still growing: a bounce lasts at least 0.3 s";
    // The length of a bounce is not fixed, so the wait is generous; the final scale must then
    // match exactly.
    rig.runner.RunFor(2.0);
    EXPECT_EQ(rect.LocalScale(), Vector3(1.5f, 1.5f, 1));
}

TEST(AnimationSystemPath, SegmentsTakeTimeByTheirLengthAndTheScaleIsKept) {
    AnimRig rig;
    rig.AddSystem();
    engine::RectTransform& mover = rig.AddRect("Mover", {0, 100});
    engine::RectTransform& waypoint = rig.AddRect("Waypoint", {300, 100});
    mover.SetLocalScale({2, 2, 1});
    rig.runner.Step();
    engine::Time::SetTimeScale(0);

    // 300 then 100 pixels in 2 s: 1.5 s for the first segment, 0.5 s for the second.
    AnimationSystem::RectAnimation(mover, 2.0f, Vector3(400, 100, 0), {engine::Ref<engine::RectTransform>(waypoint)});
    rig.runner.RunFor(0.75);
    // Half of the first segment's 1.5 s has passed, so the mover is half of 300 pixels along.
    EXPECT_NEAR(AnimRig::At(mover).x, 150, 1e-2);
    rig.runner.RunFor(0.75);
    // 300 pixels in 1.5 s is 200 a second, so the tolerance is one frame's travel.
    EXPECT_NEAR(AnimRig::At(mover).x, 300, 200 * AnimRig::FRAME + 1e-2) << "at the waypoint after 1.5 s";
    rig.runner.RunFor(0.25);
    EXPECT_NEAR(AnimRig::At(mover).x, 350, 200 * AnimRig::FRAME + 1e-2) << "the second segment, twice as slow";
    // Each segment stops writing the frame before its time is up and the next starts from there,
    // so the move ends within two frames' travel of the end.
    rig.runner.RunFor(0.5);
    EXPECT_NEAR(AnimRig::At(mover).x, 400, 2 * 200 * AnimRig::FRAME + 1e-2);
    // All points of the path share the same y, so the move must not disturb it.
    EXPECT_NEAR(AnimRig::At(mover).y, 100, 1e-3);
    EXPECT_EQ(mover.LocalScale(), Vector3(2, 2, 1));
}

TEST(AnimationSystemPath, APathOfNoLengthCompletesWithoutMoving) {
    AnimRig rig;
    rig.AddSystem();
    engine::RectTransform& mover = rig.AddRect("Mover", {120, 80});
    engine::RectTransform& same = rig.AddRect("Same", {120, 80});
    rig.runner.Step();
    // Start, waypoint and end are the same point, so the total length is 0. Sharing out the time
    // by length would divide 0 by 0 and put NaN into the position, which the isfinite check below
    // would catch.
    AnimationSystem::RectAnimation(mover, 1.0f, UiPosition::World(mover), {engine::Ref<engine::RectTransform>(same)});
    rig.runner.RunFor(1.0);
    EXPECT_TRUE(std::isfinite(mover.AnchoredPosition().x));
    EXPECT_EQ(mover.AnchoredPosition(), Vector2(120, 80));
    EXPECT_EQ(rig.runner.GetWorld().Routines().RunningCount(), 0u) << "nothing is left running";
}

// World positions of rectangles are their pivots on the screen, whatever lies between them and the canvas.
TEST(UiPositionOfRectangles, SettingAWorldPositionPutsThePivotThereUnderAScaledRotatedParent) {
    AnimRig rig;
    engine::RectTransform& parent = rig.AddRect("Parent", {640, 360});
    // An uneven scale, a rotation and a pivot off the centre make every part of the conversion
    // count; leaving one out would put the child in the wrong place.
    parent.SetLocalScale({2, 0.5f, 1});
    parent.SetLocalRotation(30);
    parent.SetPivot({0.2f, 0.7f});
    engine::RectTransform& child = rig.AddRect("Child", {10, 10}, &parent.Owner());
    // Anchors that differ make the child stretch with its parent, so its anchored position is not
    // measured from a single fixed point.
    child.SetAnchorMin({0.5f, 0.5f});
    child.SetAnchorMax({1, 1});
    // The parent goes first, because moving it later would carry the child away from its place.
    // The third coordinate must come back unchanged too.
    for (engine::RectTransform* rect : {&parent, &child}) {
        UiPosition::SetWorld(*rect, {321, 123, 4});
        EXPECT_EQ(UiPosition::World(*rect), Vector3(321, 123, 4)) << rect->Owner().Name();
    }
    // A rectangle's local origin is its pivot. This also shows that placing the child left the
    // parent where it was.
    EXPECT_EQ(parent.LocalToScreen({0, 0}), Vector2(321, 123));
}

}  // namespace
