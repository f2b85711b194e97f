/*
 * Checks elements that the pointer drags within limits, and options whose pose depends on how far
 * a card has been dragged. The limit tests put a Dragable into a PointerWorld, step once so that
 * it starts with its settings, then send pointer moves and compare local positions. The follower
 * tests first set the drag position directly, then run the whole chain on the dilemma rig, where
 * dragging the card moves both options and letting go picks a side.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/math/AnimationCurve.h"
#include "game/screens/Dragable.h"
#include "tests/game/screens/ChoosingRig.h"

namespace choosingtest {
namespace {

void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(DragLimits, DerivedFromTheParentLetEitherEdgeReachTheFrameAndLeaveRoomUnderTheTopBar) {
    struct Case {
        engine::Vector2 element;
        engine::Vector2 parent;
        int minX, maxX, minY, maxY;
    };
    // Each limit is half the excess over the parent, with MinY a further 200 down: 1500 - 600 =
    // 900 gives 450, and -450 - 200 = -650. For 1001.7 the excess of 1.7 is cut to 1 and halves to
    // 0. The 400 wide element has an excess of -600, hence 300 and -300.
    const Case cases[] = {
        {{2000, 1500}, {1000, 600}, -500, 500, -650, 450},
        // Differences are truncated to whole units, then halved towards zero.
        {{1001.7f, 1500.9f}, {1000, 600}, 0, 0, -650, 450},
        {{1301, 900}, {1000, 600}, -150, 150, -350, 150},
        // A smaller element gets crossed limits (it ends at MaxX and MaxY whatever the drag).
        {{400, 200}, {1000, 600}, 300, -300, 0, -200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "element " << c.element << " in " << c.parent);
        PointerWorld world;
        engine::SceneObject& frame = world.Box("Frame", *world.canvasObject, {0, 0}, c.parent);
        auto& map = world.ImageBox("Map", frame, {0, 0}, c.element).Owner().AddComponent<Dragable>();
        // Set before the step in which the element starts and works out its limits.
        map.RetrieveMinMaxFromParentTransform = true;
        world.runner.Step();
        EXPECT_EQ(map.MinX, c.minX);
        EXPECT_EQ(map.MaxX, c.maxX);
        EXPECT_EQ(map.MinY, c.minY);
        EXPECT_EQ(map.MaxY, c.maxY);
        // The plane is the canvas, although the map's direct parent is the frame.
        EXPECT_EQ(map.m_DraggingPlane.Get(), &world.canvasObject->GetTransform());
    }
}

TEST(DragLimits, AMapFollowsThePointerScaledByTheFrameTimeAndStopsAtItsLimits) {
    PointerWorld world;
    engine::SceneObject& frame = world.Box("Frame", *world.canvasObject, {0, 0}, {1000, 600});
    auto& map = world.ImageBox("Map", frame, {0, 0}, {2000, 1500}).Owner().AddComponent<Dragable>();
    map.RetrieveMinMaxFromParentTransform = true;
    map.DragCurve = WholeUnitIdentity(700);
    std::vector<GameEvent> events;
    GameManager::OnGameEvent.AddListener(frame, [&](GameEvent e) { events.push_back(e); });
    world.runner.Step();

    // MoveFactor 3 at 1/64 s per frame: 64 pixels of pointer movement move the map 3 units.
    world.DragBy(CENTRE, {64, -128});
    EXPECT_EQ(LocalOf(map), engine::Vector3(3, -6, 0));
    // 64 * 1/64 s makes one unit per pixel, so the next move would take the map to (603, -706) and
    // the limits hold it at (500, -650).
    map.MoveFactor = 64;
    world.MoveTo(CENTRE + engine::Vector2{20 + 64 + 600, -128 - 700});
    EXPECT_EQ(LocalOf(map), engine::Vector3(500, -650, 0));
    // Counted from the clamped position: 500 - 100 and -650 + 60. Pointer travel beyond the limit
    // is not saved up.
    world.MoveTo(CENTRE + engine::Vector2{20 + 64 + 600 - 100, -128 - 700 + 60});
    EXPECT_EQ(LocalOf(map), engine::Vector3(400, -590, 0));
    world.Release(CENTRE + engine::Vector2{20 + 64 + 600 - 100, -128 - 700 + 60});
    EXPECT_FALSE(map.Dragging);
    EXPECT_TRUE(map.HasDragged);

    // The event comes about 2 s after the release: nothing by 1.9 s, one by 2.1 s. The second drag
    // is then watched for 3 s to show that the event is not raised again.
    world.runner.RunFor(1.9);
    EXPECT_TRUE(events.empty());
    world.runner.RunFor(0.2);
    EXPECT_THAT(events, testing::ElementsAre(GameEvent::FirstMapDrag));
    world.DragBy(CENTRE, {-50, 0});
    world.Release(CENTRE + engine::Vector2{-30, 0});
    world.runner.RunFor(3);
    EXPECT_EQ(events.size(), 1u);
}

TEST(DragLimits, AnElementThatTakesNoDragsStaysAndDoesNotCountAsDragged) {
    PointerWorld other;
    auto& locked = other.ImageBox("Map", *other.canvasObject, {0, 0}, {2000, 1500}).Owner().AddComponent<Dragable>();
    locked.Interactable = false;
    // Limits wide enough for the 300 by 300 drag, so Interactable is what holds the element.
    locked.MinX = locked.MinY = -1000;
    locked.MaxX = locked.MaxY = 1000;
    locked.DragCurve = WholeUnitIdentity(700);
    other.runner.Step();
    other.DragBy(CENTRE, {300, 300});
    EXPECT_EQ(LocalOf(locked), engine::Vector3(0, 0, 0));
    EXPECT_FALSE(locked.HasDragged);
    EXPECT_FALSE(locked.Dragging);
}

TEST(DragFollowers, ThePoseIsInterpolatedPerSideByTheCurveAndHeldAtTheFullPose) {
    struct Case {
        float x;
        engine::Vector3 position;
        engine::Vector3 scale;
    };
    // Rest (10, 20) at scale 1; full right +(100, 0) and +0.5 scale; full left +(-200, 40) and -0.5.
    const Case cases[] = {
        {0, {10, 20, 0}, {1, 1, 1}},         {50, {60, 20, 0}, {1.25f, 1.25f, 1}},
        {100, {110, 20, 0}, {1.5f, 1.5f, 1}}, {150, {110, 20, 0}, {1.5f, 1.5f, 1}},
        {-50, {-90, 40, 0}, {0.75f, 0.75f, 1}}, {-150, {-190, 60, 0}, {0.5f, 0.5f, 1}},
        {-100, {-190, 60, 0}, {0.5f, 0.5f, 1}}, {25, {35, 20, 0}, {1.125f, 1.125f, 1}},
    };
    PointerWorld world;
    auto& option = world.Box("Option", *world.canvasObject, {10, 20}, {300, 100}).AddComponent<ScalesOnDilemmaDrag>();
    option.Curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    option.MaxRightPos = {100, 0, 0};
    option.MaxLeftPos = {-200, 40, 0};
    option.MaxRightScale = {0.5f, 0.5f, 0};
    option.MaxLeftScale = {-0.5f, -0.5f, 0};
    world.runner.Step();
    // Drag position 50 gives half the right pose, 10 + 50 = 60 and 1 + 0.25, and -50 gives 10 -
    // 100 = -90. The values jump back and forth, so a pose added to the last one instead of to the
    // rest pose would fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag position " << c.x);
        option.SetPosition(c.x);
        ExpectNear(LocalOf(option), c.position);
        ExpectNear(option.Owner().GetTransform().LocalScale(), c.scale);
    }

    // The default curve eases in and out: a quarter of the way gives less than a quarter of the pose.
    ScalesOnDilemmaDrag eased;
    // 0.15625 is 3t² - 2t³ at t = 0.25.
    EXPECT_NEAR(eased.Curve.Evaluate(0.25f), 0.15625f, 1e-5);
    EXPECT_NEAR(eased.Curve.Evaluate(1), 1, 1e-6);
}

// The options of the real dilemma screen follow the card while it is dragged; the chosen side's
// option shrinks away and no longer follows, the other goes on following.
TEST(DragFollowers, OptionsFollowTheCardAndTheChosenSideShrinksAway) {
    DilemmaRig rig;
    for (OptionRig* option : {&rig.left, &rig.right}) {
        option->scaler->Curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        option->scaler->MaxLeftPos = {-100, 0, 0};
        option->scaler->YPositionRelativeToSelectionDrag = true;
    }
    // Each option is set to leave when its own side is chosen.
    rig.left.scaler->RemoveOnLeftSelect = true;
    rig.right.scaler->RemoveOnRightSelect = true;
    rig.Open();
    rig.runner.RunFor(5.5);  // both options have popped in
    ASSERT_TRUE(rig.left.scaler->Enabled());
    ASSERT_TRUE(rig.right.scaler->Enabled());
    ExpectNear(LocalOf(*rig.left.scaler), {-450, 150, 0});

    rig.DragBy(CENTRE, {-150, -40});  // drag position -30, 40 units down
    // Drag position -30 is 30 % of the way to the full left pose, so x changes by -30 on both
    // sides: -450 - 30 and 450 - 30. y follows the card: 150 - 40 = 110.
    ExpectNear(LocalOf(*rig.left.scaler), {-480, 110, 0});
    ExpectNear(LocalOf(*rig.right.scaler), {420, 110, 0});
    rig.Release(CENTRE + engine::Vector2{-130, -40});
    EXPECT_TRUE(rig.left.scaler->FadingAway);
    EXPECT_FALSE(rig.right.scaler->FadingAway);
    rig.runner.RunFor(DilemmaSelectionDrag::MOVE_DURATION + 0.05);
    EXPECT_LT(rig.left.scaler->Owner().GetTransform().LocalScale().x, 0.05f);
    ExpectNear(LocalOf(*rig.left.scaler), {-480, 110, 0});  // stopped following
    ExpectNear(LocalOf(*rig.right.scaler), {350, 130, 0});  // the card ended at -500, 20 below rest
    ExpectNear(rig.right.scaler->Owner().GetTransform().LocalScale(), {1, 1, 1});

    // Shown again, the option follows once more.
    rig.left.scaler->SetEnabled(false);
    rig.left.scaler->SetEnabled(true);
    EXPECT_FALSE(rig.left.scaler->FadingAway);
    rig.runner.Step();
    ExpectNear(LocalOf(*rig.left.scaler), {-550, 130, 0});
}

}  // namespace
}  // namespace choosingtest
