// Demonstrations: who performs for each flag, the fades at the default speed (two thirds of a second),
// the clip started once in the frame the fade-in completes and held on its last frame until its end
// event, the object gone one frame after the fade-out, a replay, the bundled demonstrations playing
// through, and the dilemma screen never showing a copy placed for an earlier dilemma.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/data/ContentPack.h"
#include "engine/data/Instantiate.h"
#include "engine/data/TemplateRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/anim/AnimationHasEnded.h"
#include "game/anim/CustomCharacter.h"
#include "game/anim/PlayAnimationButton.h"
#include "tests/game/ContentSubset.h"
#include "tests/game/anim/AnimTestSupport.h"
#include "tests/game/screens/DilemmaTestSupport.h"

namespace {

using animtest::AnimRig;
using engine::AnimationProperty;
using engine::Color;

constexpr double FRAME_SECONDS = 1.0 / 60.0;
// Frames of one fade at the default speed, 1.5 per second: two thirds of a second.
constexpr int FADE_FRAMES = 40;

// Plain pointers into the scene. They dangle once the demonstration has destroyed itself, so the
// tests check rootRef before they read through them.
struct Performer {
    engine::SceneObject* object = nullptr;
    engine::Image* picture = nullptr;
    engine::Image* hand = nullptr;
    engine::Animation* player = nullptr;

    // The cast holds because AddRect creates the hand with a RectTransform. As the clip moves the
    // hand from 0 to 100 in 1 s, the value also tells how far the clip has got: 50 is half a
    // second.
    float HandX() const { return static_cast<engine::RectTransform&>(hand->GetTransform()).AnchoredPosition().x; }
};

// A demonstration built in code: the mother figure and the girl, each a picture with a hand (moved
// by the clip) and a label that is not a picture. The clip moves the hand over 1 s; "show" reports
// its end at 1 s, "hold" has no end event.
class DemoRig : public AnimRig {
public:
    DemoRig() : AnimRig(FRAME_SECONDS) {
        show.SetIdentity("anim/test/show", "AnimationClip");
        show.SetLength(1);
        // "Hand" is looked up below the object that carries the player, so it must match the child
        // name that AddPerformer uses.
        show.AddCurve("Hand", AnimationProperty::PositionX, engine::AnimationCurve::Linear(0, 0, 1, 100));
        engine::ClipEvent end;
        end.time = 1;
        // Names the method to call on the performer's object, so it must match animationEnded of
        // AnimationHasEnded. At time 1 the curve has reached its end, so the hand is at 100 when
        // the event fires.
        end.function = "animationEnded";
        show.AddEvent(end);
        hold.SetIdentity("anim/test/hold", "AnimationClip");
        hold.SetLength(1);
        hold.AddCurve("Hand", AnimationProperty::PositionX, engine::AnimationCurve::Linear(0, 0, 1, 100));
    }

    // Creates everything without running a frame, so a test can still replace the clip or add
    // components before its first step.
    PlayAnimationButton& Build(const std::function<void(PlayAnimationButton&)>& author) {
        root = &AddRect("Demonstration").Owner();
        button = &root->AddComponent<PlayAnimationButton>();
        button->currentAnimationClip = &show;
        author(*button);
        // The order decides the roles: the first child is taken as the mother and the second as
        // the girl. The names are not what tells them apart.
        mom = AddPerformer("Mom");
        girl = AddPerformer("Girl");
        // Turns false when the demonstration is destroyed, whereas `root` would keep its old
        // address.
        rootRef.Reset(root);
        return *button;
    }

    // Steps until the demonstration is gone; the frames it took, or -1 after the budget.
    int FramesUntilGone(double budgetSeconds) {
        // Counting starts at 1, so 1 means gone after the first step. A budget of 2 s allows about
        // 120 steps.
        for (int frame = 1; frame <= static_cast<int>(budgetSeconds / FRAME_SECONDS); ++frame) {
            runner.Step();
            if (!rootRef) return frame;
        }
        return -1;
    }

    // Members of the rig because the button is given their address and uses it long after Build
    // has returned.
    engine::AnimationClip show, hold;
    engine::SceneObject* root = nullptr;
    engine::Ref<engine::SceneObject> rootRef;
    PlayAnimationButton* button = nullptr;
    Performer mom, girl;

private:
    Performer AddPerformer(const std::string& name) {
        Performer performer;
        performer.object = &AddRect(name, {0, 0}, root).Owner();
        performer.picture = &performer.object->AddComponent<engine::Image>();
        performer.player = &performer.object->AddComponent<engine::Animation>();
        // Nothing plays unless the button asks for it, so any clip seen on the player was started
        // by the demonstration.
        performer.player->SetPlayAutomatically(false);
        // Sits on the same object as the player, where the clip's event looks for its method.
        performer.object->AddComponent<AnimationHasEnded>();
        performer.hand = &AddRect("Hand", {0, 0}, performer.object).Owner().AddComponent<engine::Image>();
        // Has a Text but no Image, to show that collecting the pictures passes it over.
        AddRect("Label", {0, 0}, performer.object).Owner().AddComponent<engine::Text>();
        return performer;
    }
};

enum class Who { Girl, Mother, Nobody };

struct FlagCase {
    const char* name;
    std::function<void(PlayAnimationButton&)> flags;
    Who performer;
};

TEST(Demonstration, TheFlagsChooseWhoPerformsAndOnlyThePerformerFadesAndPlays) {
    const FlagCase cases[] = {
        {"washing hands", [](PlayAnimationButton& b) { b.playWashingHands = true; }, Who::Girl},
        {"avoiding hugs", [](PlayAnimationButton& b) { b.playAvoidHugging = true; }, Who::Girl},
        {"feeling sick", [](PlayAnimationButton& b) { b.playFeelingSick = true; }, Who::Girl},
        {"not touching the face", [](PlayAnimationButton& b) { b.playAvoidTouchingFace = true; }, Who::Mother},
        {"coughing into the arm", [](PlayAnimationButton& b) { b.playCoughInArm = true; }, Who::Mother},
        {"a girl flag wins over a mother flag",
         [](PlayAnimationButton& b) {
             b.playCoughInArm = true;
             b.playWashingHands = true;
         },
         Who::Girl},
        {"no flag", [](PlayAnimationButton&) {}, Who::Nobody},
    };
    // Each case gets a rig of its own, so no flag, log line or half-finished fade carries over.
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        DemoRig rig;
        PlayAnimationButton& button = rig.Build(c.flags);
        // The roles, the list of pictures and the choice of performer are all settled within this
        // first frame.
        rig.runner.Step();

        EXPECT_EQ(button.mom.Get(), rig.mom.object);
        EXPECT_EQ(button.girl.Get(), rig.girl.object);
        // Both pointers are null in the case where nobody performs, which is handled and left
        // before either is used.
        const Performer* performer = c.performer == Who::Girl     ? &rig.girl
                                     : c.performer == Who::Mother ? &rig.mom
                                                                  : nullptr;
        const Performer* other = c.performer == Who::Girl     ? &rig.mom
                                 : c.performer == Who::Mother ? &rig.girl
                                                              : nullptr;
        if (!performer) {
            EXPECT_TRUE(rig.mom.object->ActiveSelf());
            EXPECT_TRUE(rig.girl.object->ActiveSelf());
            EXPECT_TRUE(button.imageParts.empty());
            EXPECT_FALSE(button.currentAnim);
            EXPECT_TRUE(rig.runner.Log().Contains(engine::LogLevel::Warning, "no demonstration flag set"));
            // A full run takes 0.67 + 1 + 0.67 = 2.33 s, so 3 s would be enough for one to finish
            // and remove the object.
            rig.runner.RunFor(3);
            EXPECT_TRUE(rig.rootRef) << "with nobody to perform, nothing ends it";
            EXPECT_EQ(rig.mom.picture->Color(), Color::white);
            EXPECT_EQ(rig.girl.HandX(), 0);
            continue;
        }
        EXPECT_TRUE(performer->object->ActiveSelf());
        EXPECT_FALSE(other->object->ActiveSelf());
        EXPECT_EQ(button.currentAnim.Get(), performer->player);
        std::vector<engine::SceneObject*> parts;
        for (const auto& part : button.imageParts) parts.push_back(part.Get());
        // Compared as a list, so the order counts as well: the performer first, then its hand.
        EXPECT_EQ(parts, (std::vector<engine::SceneObject*>{performer->object, &performer->hand->Owner()}))
            << "the performer and its pictures; the label is no picture";
        // One frame of the fade gives an alpha of 0.025.
        EXPECT_LT(performer->picture->Color().a, 0.1f) << "invisible, one frame into the fade-in";
        EXPECT_LT(performer->hand->Color().a, 0.1f);
        // The other figure is switched off as a whole; its colour is left alone.
        EXPECT_EQ(other->picture->Color(), Color::white);

        // Fade-in (0.67 s) and the clip (1 s) are over; the fade-out is under way.
        rig.runner.RunFor(1.8);
        ASSERT_TRUE(rig.rootRef) << "still fading out";
        EXPECT_EQ(performer->HandX(), 100) << "the clip played on the performer";
        // Both figures have a child named Hand that would fit the curve, so a hand still at 0
        // shows that the clip ran on the performer alone.
        EXPECT_EQ(other->HandX(), 0);
        EXPECT_GT(rig.FramesUntilGone(3), 0) << "fade in, play, fade out, gone";
    }
}

TEST(Demonstration, EachFadeTakesTwoThirdsOfASecondTheClipStartsAsTheFadeInEndsAndTheObjectGoesAFrameAfterTheFadeOut) {
    DemoRig rig;
    PlayAnimationButton& button = rig.Build([](PlayAnimationButton& b) { b.playWashingHands = true; });
    // FADE_FRAMES is worked out from this speed; with another default the counts below would mean
    // nothing.
    ASSERT_FLOAT_EQ(button.speed, 1.5f);
    engine::Image& picture = *rig.girl.picture;
    engine::Animation& player = *rig.girl.player;

    // Covers frames 1 to 39. After frame 20, for example, the alpha must be 0.5.
    for (int frame = 1; frame < FADE_FRAMES; ++frame) {
        rig.runner.Step();
        SCOPED_TRACE(frame);
        ASSERT_NEAR(picture.Color().a, frame / static_cast<float>(FADE_FRAMES), 1e-4f);
        ASSERT_FALSE(player.ClipTime("show").has_value()) << "no clip while fading in";
    }
    rig.runner.Step();
    // An exact comparison: the fade has to end on full alpha, not on a sum of 40 steps that comes
    // close to it.
    EXPECT_EQ(picture.Color(), Color::white) << "fully shown after two thirds of a second";
    EXPECT_EQ(rig.girl.hand->Color(), Color::white);
    // The two flags change over in the same frame, which hands control from the fade-in to the
    // clip.
    EXPECT_TRUE(button.playAnimation);
    EXPECT_FALSE(button.fadeIn);
    EXPECT_TRUE(player.ClipTime("show").has_value()) << "the clip starts in the frame the fade-in completes";

    // The clip's end event (1 s of clip) starts the fade-out.
    int frames = 0;
    while (!button.animHasEnded && frames++ < 90) rig.runner.Step();
    // The wait above gives up after 90 frames, while the clip needs about 60, so a lost event
    // fails here instead of hanging the test.
    ASSERT_TRUE(button.animHasEnded) << "the end event reached animationEnded";
    EXPECT_EQ(rig.girl.HandX(), 100);

    // The fade-out starts in the frame that sees the end, which may be the event's own frame.
    int fadeOutFrames = picture.Color().a < 1 ? 1 : 0;
    // The limit of twice the expected frames ends the loop if the fade gets stuck, and the count
    // below then fails.
    while (picture.Color().a > 0 && fadeOutFrames < 2 * FADE_FRAMES) {
        rig.runner.Step();
        // Counts only frames that show a lower alpha, so a frame between the event and the start
        // of the fade is left out.
        if (picture.Color().a < 1) ++fadeOutFrames;
        // Must come before anything reads the hand or the picture, as both go with the object.
        ASSERT_TRUE(rig.rootRef) << "gone before the fade-out completed, after " << fadeOutFrames << " frames";
        ASSERT_EQ(rig.girl.HandX(), 100) << "the last frame holds while fading out";
    }
    EXPECT_EQ(fadeOutFrames, FADE_FRAMES);
    EXPECT_EQ(picture.Color().a, 0);
    EXPECT_EQ(rig.girl.hand->Color().a, 0);
    // The frame that completes the fade-out still has the object, which is why the loop could read
    // an alpha of 0; it takes one step more to go.
    rig.runner.Step();
    EXPECT_FALSE(rig.rootRef) << "destroyed in the frame after the fade-out completed";
}

TEST(Demonstration, TheClipIsStartedOnceAndHoldsItsLastFrameUntilTheEndEventArrives) {
    DemoRig rig;
    PlayAnimationButton& button = rig.Build([](PlayAnimationButton& b) { b.playCoughInArm = true; });
    // Replaces the clip set by Build. No frame has run yet, so the button has not used the other
    // one.
    button.currentAnimationClip = &rig.hold;  // authored Once, with no end event
    engine::Animation& player = *rig.mom.player;

    // Below 0 means that the clip has not been seen yet; a real clip time is never negative.
    double lastClipTime = -1;
    // Four seconds: 0.67 for the fade-in, 1 for the clip, and more than two in which it must hold
    // still.
    for (int frame = 0; frame < 4 * 60; ++frame) {
        rig.runner.Step();
        const std::optional<double> clipTime = player.ClipTime("hold");
        // No clip time is fine during the fade-in. After the clip has once been seen it would mean
        // that the player dropped it instead of holding the last frame.
        if (!clipTime) {
            ASSERT_LT(lastClipTime, 0) << "the clip stopped at frame " << frame;
            continue;
        }
        // A clip started again would show as a time that falls, for example from 1.0 back to 0.
        ASSERT_GE(*clipTime, lastClipTime) << "restarted at frame " << frame;
        lastClipTime = *clipTime;
    }
    EXPECT_TRUE(player.IsPlaying("hold"));
    EXPECT_DOUBLE_EQ(lastClipTime, 1.0) << "held at its end";
    EXPECT_EQ(rig.mom.HandX(), 100);
    // Still fully shown: reaching the end of the clip does not start the fade-out, only the end
    // event does.
    EXPECT_EQ(rig.mom.picture->Color(), Color::white);
    EXPECT_TRUE(rig.rootRef);

    // Calls by hand the method that the clip's event would call.
    rig.mom.object->GetComponent<AnimationHasEnded>()->animationEnded();
    EXPECT_EQ(rig.FramesUntilGone(2), FADE_FRAMES + 1) << "the fade from the frame that sees the end, then one more";
}

TEST(Demonstration, OnChoiceSelectStartsItOverAndWithoutAButtonItWarns) {
    DemoRig rig;
    PlayAnimationButton& button = rig.Build([](PlayAnimationButton& b) { b.playWashingHands = true; });
    // Without an end event the demonstration stays after its clip. With "show" it would be gone
    // after about 2.33 s and there would be nothing left to start over.
    button.currentAnimationClip = &rig.hold;
    // Placed on the same object as the button, which is where OnChoiceSelect finds it.
    CustomCharacter& character = rig.root->AddComponent<CustomCharacter>();
    rig.runner.RunFor(2.5);
    ASSERT_EQ(rig.girl.HandX(), 100);

    character.OnChoiceSelect();
    // Checked without a step in between: the call itself makes the pictures invisible and stops
    // the player.
    EXPECT_EQ(rig.girl.picture->Color().a, 0) << "invisible again";
    EXPECT_FALSE(rig.girl.player->IsPlaying());
    for (int frame = 0; frame < FADE_FRAMES; ++frame) rig.runner.Step();
    const std::optional<double> clipTime = rig.girl.player->ClipTime("hold");
    ASSERT_TRUE(clipTime.has_value()) << "plays again once faded in";
    // Picking up the held clip would give a time of 1.0; only a fresh start is this close to 0.
    EXPECT_LT(*clipTime, 2 * FRAME_SECONDS) << "from its start";

    // With no button beside it the call must only log a warning and return.
    CustomCharacter& lone = rig.AddRect("Lone").Owner().AddComponent<CustomCharacter>();
    rig.runner.Step();
    lone.OnChoiceSelect();
    EXPECT_TRUE(rig.runner.Log().Contains(engine::LogLevel::Warning, "has no PlayAnimationButton"));
}

TEST(Demonstration, WithoutBothPerformersItSaysWhatTheTemplateNeeds) {
    DemoRig rig;
    // Put together by hand, because Build always adds both performers.
    engine::SceneObject& root = rig.AddRect("Demonstration").Owner();
    root.AddComponent<PlayAnimationButton>().playWashingHands = true;
    rig.AddRect("OnlyChild", {0, 0}, &root);
    rig.runner.Step();
    EXPECT_TRUE(rig.runner.Log().Contains(engine::LogLevel::Error,
                                          "needs two children, the mother figure first and the girl second; it has 1"))
        << rig.LogText();
}

// The bundled demonstrations from a pack of their own with their pictures and clips.
class BundledDemonstration : public ::testing::Test, protected AnimRig {
protected:
    BundledDemonstration() : AnimRig(FRAME_SECONDS) {}

    void SetUp() override {
        // Comes before loading, since the templates contain animation components whose types must
        // be known by then.
        engine::RegisterAnimationTypes();
        loaded = Pack("pack", "Demonstrations")
                     .Templates("demonstrations")
                     .Media("art/demonstrations")
                     .Assets("anim/demonstrations")
                     .Load(report);
        // An empty report is asked for as well as a pack, so any remark made while loading fails
        // here and not later as an odd result.
        ASSERT_TRUE(loaded && report.Empty()) << report.Format();
    }

    engine::ContentReport report;
    std::unique_ptr<engine::ContentPack> loaded;
};

TEST_F(BundledDemonstration, EachShowsItsPerformerPlaysItsClipToTheEndEventAndRemovesItself) {
    struct Case {
        const char* name;
        const char* performer;
        const char* hidden;
    };
    for (const Case& c : {Case{"demonstrations/hand_washing", "Girl", "Mother"},
                          Case{"demonstrations/cough_in_arm", "Mother", "Girl"}}) {
        SCOPED_TRACE(c.name);
        // The log check at the end of the loop looks at every line, so lines from the previous
        // case must go first.
        runner.Log().Clear();
        const engine::SceneTemplate* demonstration = loaded->FindTemplate(c.name);
        ASSERT_NE(demonstration, nullptr);
        engine::Ref<engine::SceneObject> placed(engine::Instantiate(*demonstration, canvas));
        runner.Step();
        engine::SceneObject* performer = placed->Find(c.performer);
        ASSERT_NE(performer, nullptr);
        EXPECT_TRUE(performer->ActiveSelf());
        EXPECT_FALSE(placed->Find(c.hidden)->ActiveSelf());
        const PlayAnimationButton& button = *placed->GetComponent<PlayAnimationButton>();
        EXPECT_GE(button.imageParts.size(), 4u);
        for (const auto& part : button.imageParts) EXPECT_LT(part->GetComponent<engine::Image>()->Color().a, 0.1f);

        // Copied while the button exists; after the run it has been destroyed together with its
        // object.
        const double clipLength = button.currentAnimationClip->Length();
        EXPECT_GE(clipLength, 2.0);
        EXPECT_LE(clipLength, 5.0) << "short enough to be gone before an answer can close the screen";
        // Two fades of 2/3 s, the clip and half a second to spare: a clip of 2 s gets about 3.83
        // s. The condition ends the wait as soon as the object is gone.
        runner.RunUntil([&] { return !placed; }, 2 * 2.0 / 3.0 + clipLength + 0.5);
        EXPECT_FALSE(placed) << "the clip's end event starts the fade-out";
        // Stricter than looking for errors: a warning, such as the one for a missing flag, fails
        // the case too.
        for (const engine::LogLine& line : runner.Log().Lines()) {
            EXPECT_EQ(line.level, engine::LogLevel::Info) << line.message;
        }
    }
}

}  // namespace

namespace dilemmatest {
namespace {

// The dilemma screen with the bundled demonstrations.
class DemonstrationOnDilemmaTest : public DilemmaScreenTest {
protected:
    // The base sets up the screen first; then the pack is loaded and its templates are attached to
    // two of the dilemmas.
    void SetUp() override {
        DilemmaScreenTest::SetUp();
        engine::RegisterAnimationTypes();
        loaded = Pack("pack", "Demonstrations")
                     .Templates("demonstrations")
                     .Media("art/demonstrations")
                     .Assets("anim/demonstrations")
                     .Load(report);
        ASSERT_TRUE(loaded && report.Empty()) << report.Format();
        // The dilemma takes the template directly from this pack, so `loaded` must stay alive as
        // long as the dilemmas are opened.
        washing.customCharacter =
            engine::TemplateRef("demonstrations/hand_washing", loaded->FindTemplate("demonstrations/hand_washing"));
        coughing.customCharacter =
            engine::TemplateRef("demonstrations/cough_in_arm", loaded->FindTemplate("demonstrations/cough_in_arm"));
    }

    // The demonstrations on the screen's object, live ones only.
    std::vector<engine::SceneObject*> Demonstrations() {
        // Objects marked for destruction go at the end of a frame. Without this step they would
        // still be found and counted.
        runner.Step();
        std::vector<engine::SceneObject*> found;
        for (PlayAnimationButton* button : screen->Owner().GetComponentsInChildren<PlayAnimationButton>(true)) {
            found.push_back(&button->Owner());
        }
        return found;
    }

    engine::ContentReport report;
    std::unique_ptr<engine::ContentPack> loaded;
    // Added while the fixture is being constructed, before SetUp fills in the demonstrations.
    // `plain` never gets one.
    Dilemma& washing = AddDilemma("washing", LocationType::Hospital, AskingCharacter::Nurse);
    Dilemma& coughing = AddDilemma("coughing", LocationType::Home, AskingCharacter::custom);
    Dilemma& plain = AddDilemma("plain", LocationType::Market);
};

TEST_F(DemonstrationOnDilemmaTest, ADemonstrationThatPlayedOutLeavesNoCopyForTheNextDilemma) {
    Begin();
    Open(washing);
    // A reference of the test's own, which goes on watching this object when the screen's field
    // changes.
    engine::Ref<engine::SceneObject> first = screen->customCharacter;
    ASSERT_TRUE(first);
    // Must cover both fades and the clip. The fades take 1.33 s, which leaves room for a clip of
    // up to about 4.1 s.
    runner.RunFor(5.5);
    EXPECT_FALSE(first) << "removed itself";
    // The end of the demonstration must not close the dilemma it belongs to.
    EXPECT_TRUE(screen->IsOpen());

    Open(coughing);
    const std::vector<engine::SceneObject*> shown = Demonstrations();
    ASSERT_EQ(shown.size(), 1u);
    // The only copy found under the screen is also the one the screen refers to, so nothing is
    // left over from the first dilemma.
    EXPECT_EQ(shown.front(), screen->customCharacter.Get());
    EXPECT_EQ(shown.front()->Name(), "CoughInArm");
}

TEST_F(DemonstrationOnDilemmaTest, ADemonstrationCutShortByTheScreenClosingIsNotOnTheNextDilemma) {
    Begin();
    Open(washing);
    // The fade-in takes 0.67 s and the clip at least 2 s, so the demonstration is still playing
    // when the screen closes.
    runner.RunFor(1.5);
    ASSERT_EQ(Demonstrations().size(), 1u);

    // The cast gives the null pointer a type, which selects this overload of OpenMap.
    CanvasController::OpenMap(static_cast<LearningFlow*>(nullptr));
    EXPECT_FALSE(screen->IsOpen());
    EXPECT_TRUE(Demonstrations().empty()) << "it goes with the screen";

    Open(plain);
    // Opening a dilemma without a demonstration must neither bring back the old copy nor leave the
    // field pointing at it.
    EXPECT_TRUE(Demonstrations().empty());
    EXPECT_FALSE(screen->customCharacter);
}

TEST_F(DemonstrationOnDilemmaTest, ReopenedOverItselfTheScreenKeepsTheNewDemonstration) {
    Begin();
    // Any dilemma will do; what matters is that the screen is already open when the next one
    // arrives.
    Open(plain);
    Open(coughing);
    // Long enough for a delayed removal to take effect, and too short for the new demonstration to
    // end by itself.
    runner.RunFor(0.5);
    const std::vector<engine::SceneObject*> shown = Demonstrations();
    ASSERT_EQ(shown.size(), 1u) << "the screen's own close on reopening spares the one just placed";
    // The copy has also started properly: its flag has chosen the mother as the performer.
    EXPECT_TRUE(shown.front()->Find("Mother")->ActiveSelf());
}

}  // namespace
}  // namespace dilemmatest
