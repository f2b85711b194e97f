/*
 * Exercises the dilemma card from press to choice: how far it follows the pointer, when a release
 * picks a side, and how it returns or slides away. The rig sends the pointer input and records
 * selections and game events, while RunFor lets the card's movement and the delayed announcement
 * play out. The static queries answer for one current card, the first to exist, and fall back to
 * zero or false without one. Card positions are local offsets from its place of rest.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Time.h"

#include "tests/game/screens/ChoosingRig.h"

namespace choosingtest {
namespace {

using ::testing::ElementsAre;

int Count(const std::vector<GameEvent>& events, GameEvent wanted) {
    return static_cast<int>(std::count(events.begin(), events.end(), wanted));
}

// The card travels -500..500, so a card offset of 5 units is one point of drag position and the
// threshold of 25 lies at 125 units either side.
TEST(CardDrag, AReleaseChoosesAtOrBeyondTheThresholdWhileTheHighlightNeedsStrictlyBeyond) {
    enum class Chosen { None, Left, Right };
    struct Case {
        float offset;
        Chosen chosen;
        bool leftActive;
        bool rightActive;
    };
    // At 125 units the drag position is 125 / 5 = 25: a release chooses, but the highlight is
    // still off. At 126 it is 25.2 and both hold; at 124 it is 24.8 and neither does.
    const Case cases[] = {
        {-124, Chosen::None, false, false},  {-125, Chosen::Left, false, false}, {-126, Chosen::Left, true, false},
        {-150, Chosen::Left, true, false},   {124, Chosen::None, false, false},  {125, Chosen::Right, false, false},
        {126, Chosen::Right, false, true},   {0, Chosen::None, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "card offset " << c.offset);
        // Each case needs a rig of its own, as a card that has been chosen takes no further drags.
        DilemmaRig rig;
        rig.Open();
        rig.DragBy(CENTRE, {c.offset, 0});
        ASSERT_EQ(LocalOf(*rig.card), engine::Vector3(c.offset, 0, 0));
        EXPECT_FLOAT_EQ(DilemmaSelectionDrag::GetDragPosition(), c.offset / 5);
        EXPECT_EQ(DilemmaSelectionDrag::AnswerIsActive(true), c.leftActive);
        EXPECT_EQ(DilemmaSelectionDrag::AnswerIsActive(false), c.rightActive);

        // The pointer lies 20 units to the right of the card's offset: for -125 it is let go at
        // -105 from the centre.
        rig.Release(CENTRE + engine::Vector2{20 + c.offset, 0});
        // Long enough for either movement to end, the return to rest or the slide to the side, so
        // the positions below are final.
        rig.runner.RunFor(DilemmaSelectionDrag::MOVE_DURATION);
        if (c.chosen == Chosen::None) {
            EXPECT_TRUE(rig.selections.empty());
            EXPECT_EQ(rig.Answered(), nullptr);
            EXPECT_TRUE(rig.card->Interactable);
            EXPECT_EQ(LocalOf(*rig.card), engine::Vector3(0, 0, 0));
            continue;
        }
        const bool left = c.chosen == Chosen::Left;
        // The side is announced before the answer goes to the game manager.
        ASSERT_EQ(rig.selections.size(), 1u);
        EXPECT_EQ(rig.selections[0].left, left);
        EXPECT_FALSE(rig.selections[0].alreadySubmitted);
        // The left option shows the dilemma's second choice.
        EXPECT_EQ(rig.Answered(), left ? &rig.dilemma.SecondChoice : &rig.dilemma.FirstChoice);
        EXPECT_FALSE(rig.card->Interactable);
        // To the chosen side's limit at the middle height, (-61 + 20) / 2 truncated to -20.
        EXPECT_EQ(LocalOf(*rig.card), engine::Vector3(left ? -500.0f : 500.0f, -20, 0));
    }
}

TEST(CardDrag, AChosenCardTakesNoFurtherDragsAndChoosesNothingMoreUntilItIsShownAgain) {
    DilemmaRig rig;
    rig.Open();
    rig.DragBy(CENTRE, {-150, 0});
    rig.Release(CENTRE + engine::Vector2{-130, 0});
    rig.runner.RunFor(1);
    // The chosen card has slid to the left limit, so the second drag has to be aimed at it there.
    const engine::Vector2 cardOnScreen = CENTRE + engine::Vector2{-500, -20};
    // If the card took this drag it would stand at -500 + 300 = -200, a drag position of -40, and
    // the release would choose left a second time.
    rig.DragBy(cardOnScreen, {300, 0});
    rig.Release(cardOnScreen + engine::Vector2{320, 0});
    rig.runner.RunFor(1);
    EXPECT_EQ(rig.selections.size(), 1u);
    EXPECT_EQ(LocalOf(*rig.card), engine::Vector3(-500, -20, 0));

    // Showing the screen again puts the card back at rest, draggable.
    rig.screen->Holder->SetActive(false);
    rig.screen->Holder->SetActive(true);
    EXPECT_EQ(LocalOf(*rig.card), engine::Vector3(0, 0, 0));
    EXPECT_TRUE(rig.card->Interactable);
}

TEST(CardDrag, AShortReleaseSpringsBackInHalfASecondUnlessANewDragStarts) {
    DilemmaRig rig;
    rig.Open();
    rig.DragBy(CENTRE, {-100, 30});
    EXPECT_EQ(LocalOf(*rig.card), engine::Vector3(-100, 20, 0));  // held at MaxY
    EXPECT_FLOAT_EQ(DilemmaSelectionDrag::GetRelativeYPos(), 20);
    rig.Release(CENTRE + engine::Vector2{-80, 30});
    rig.runner.RunFor(0.25);
    // Halfway through the half second both axes are halfway home: -100 to -50 and 20 to 10.
    EXPECT_EQ(LocalOf(*rig.card), engine::Vector3(-50, 10, 0));
    rig.runner.RunFor(0.25);
    EXPECT_EQ(LocalOf(*rig.card), engine::Vector3(0, 0, 0));

    rig.DragBy(CENTRE, {-100, 0});
    rig.Release(CENTRE + engine::Vector2{-80, 0});
    rig.runner.RunFor(0.25);
    const engine::Vector2 cardOnScreen = CENTRE + engine::Vector2{LocalOf(*rig.card).x, 0};
    rig.Press(cardOnScreen);
    rig.MoveTo(cardOnScreen + engine::Vector2{20, 0});
    ASSERT_TRUE(rig.card->Dragging);
    const engine::Vector3 caught = LocalOf(*rig.card);
    // Only a bound is checked, not an exact place: the card was caught on its way back from about
    // -50 and must not have jumped to rest.
    EXPECT_LT(caught.x, -30);
    // Twice the time of the return passes without moving the card, so the new drag has ended the
    // return and not merely delayed it.
    rig.runner.RunFor(1);
    EXPECT_EQ(LocalOf(*rig.card), caught);
    EXPECT_TRUE(rig.selections.empty());

    // Only the card's first drag ever is announced, two seconds of game time after it began.
    rig.runner.RunFor(1);
    // By now 2.75 seconds have passed since the first drag and 2.25 since the second, so an
    // announcement for the second would show as a count of 2.
    EXPECT_EQ(Count(rig.events, GameEvent::FirstMapDrag), 1);
}

TEST(CardDrag, TheFirstDragIsAnnouncedTwoSecondsOfGameTimeLater) {
    DilemmaRig rig;
    rig.Open();
    rig.DragBy(CENTRE, {-10, 0});
    rig.runner.RunFor(1.9);
    EXPECT_EQ(Count(rig.events, GameEvent::FirstMapDrag), 0);
    // At time scale 0 the second that is run adds no game time, so the wait stays at 1.9 seconds.
    // The last 0.15 then brings it to 2.05, past the two seconds.
    engine::Time::SetTimeScale(0);
    rig.runner.RunFor(1);
    EXPECT_EQ(Count(rig.events, GameEvent::FirstMapDrag), 0);
    engine::Time::SetTimeScale(1);
    rig.runner.RunFor(0.15);
    EXPECT_EQ(Count(rig.events, GameEvent::FirstMapDrag), 1);
}

TEST(CardDrag, WithoutACardNoSideIsActiveAndTheDragPositionIsZero) {
    // This world holds no card, so the static queries have no instance to ask.
    PointerWorld world;
    world.runner.Step();
    EXPECT_EQ(DilemmaSelectionDrag::GetDragPosition(), 0);
    EXPECT_EQ(DilemmaSelectionDrag::GetRelativeYPos(), 0);
    EXPECT_FALSE(DilemmaSelectionDrag::AnswerIsActive(true));
    EXPECT_FALSE(DilemmaSelectionDrag::AnswerIsActive(false));
}

TEST(CardDrag, ASecondCardRemovesItselfAndTheFirstStaysTheCard) {
    DilemmaRig rig;
    rig.Open();
    engine::SceneObject& second = rig.Box("SecondCard", *rig.card->Owner().Parent(), {0, 0}, {200, 200});
    second.AddComponent<DilemmaSelectionDrag>().ParentRect = rig.card->ParentRect;
    // The reference turns false once its object is destroyed, so the removal can be checked
    // without touching the object itself.
    const engine::Ref<engine::SceneObject> secondRef(second);
    rig.runner.Step(2);
    EXPECT_EQ(DilemmaSelectionDrag::Instance.Get(), rig.card);
    EXPECT_FALSE(secondRef);
}

}  // namespace
}  // namespace choosingtest
