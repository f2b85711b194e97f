/*
 * Checks where a HorizontalLayoutGroup puts its children on the screen and how wide it makes them.
 * A test builds a row with children through UiTestScene, sets the group's options, runs a frame so
 * that the layout is carried out, and measures the result with BoxOf. The expected boxes are in
 * screen pixels with y up. Besides the placement itself, the tests check that repeated frames do
 * not move a child and that a changed pivot slides one only when the group allows it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/HorizontalLayoutGroup.h"
#include "engine/widgets/LayoutElement.h"
#include "tests/engine/input/UiTestScene.h"

namespace engine {
namespace {

using testsupport::UiTestScene;

struct ScreenBox {
    float left, bottom, width, height;
};

// Takes corner 0 as the lower left and corner 2 as the upper right. The cast to a reference throws
// for an object without a RectTransform.
ScreenBox BoxOf(const SceneObject& object) {
    const auto corners = dynamic_cast<RectTransform&>(object.GetTransform()).ScreenCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

// The group's rectangle is 300 x 100 with its lower-left corner at (250, 250); children start 50 x 40.
TEST(HorizontalLayoutGroupTest, PlacesActiveChildrenLeftToRight) {
    struct Case {
        const char* name;
        bool control, expand;
        RectOffset padding;
        float spacing;
        TextAnchor alignment;
        std::vector<float> preferredWidths;  // a LayoutElement per child when set; -1 leaves it unset
        std::vector<float> flexibleWidths;
        std::vector<ScreenBox> expected;
    };
    // Inner width of the first case, 300 less 10 of padding on either side, less two gaps of 10,
    // shared by three children: 260 / 3, about 86.67.
    const float third = (280.0f - 20) / 3;
    // How the other boxes come about: three free children and two gaps take 170 of 300, so they
    // start 65 in, at 315. Expanding slots are 100 wide, and a child of 50 at the right of its
    // slot starts at 300. Preferred widths of 40, 60 and 20 leave 180, which go to the flexible
    // child: 20 + 180 = 200. Three times 200 wanted in 300 gives 100 each. A height of 0 comes
    // from controlling the height with neither expansion nor a preferred height.
    const std::vector<Case> cases = {
        {"controlled and expanded share the inner width", true, true, {10, 10, 5, 5}, 10, TextAnchor::UpperLeft, {}, {},
         {{260, 255, third, 90}, {270 + third, 255, third, 90}, {280 + 2 * third, 255, third, 90}}},
        {"free children keep their size, aligned in the middle", false, false, {}, 10, TextAnchor::MiddleCenter, {}, {},
         {{315, 280, 50, 40}, {375, 280, 50, 40}, {435, 280, 50, 40}}},
        {"free children spread out by expanding slots, aligned low right", false, true, {}, 0, TextAnchor::LowerRight, {},
         {}, {{300, 250, 50, 40}, {400, 250, 50, 40}, {500, 250, 50, 40}}},
        {"preferred sizes, the leftover to the flexible one", true, false, {}, 0, TextAnchor::UpperLeft, {40, 60, 20},
         {-1, -1, 1}, {{250, 250, 40, 0}, {290, 250, 60, 0}, {350, 250, 200, 0}}},
        {"too little room shrinks towards the minimum (0)", true, false, {}, 0, TextAnchor::UpperLeft, {200, 200, 200},
         {}, {{250, 250, 100, 0}, {350, 250, 100, 0}, {450, 250, 100, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTestScene scene;
        SceneObject& row = scene.Box("row", {400, 300}, {300, 100});
        auto& group = row.AddComponent<HorizontalLayoutGroup>();
        group.SetChildControl(c.control, c.control);
        // Height is expanded only when the group also controls it, so free children keep their 40
        // and are merely aligned.
        group.SetChildForceExpand(c.expand, c.expand && c.control);
        group.SetPadding(c.padding);
        group.SetSpacing(c.spacing);
        group.SetChildAlignment(c.alignment);
        std::vector<SceneObject*> children;
        for (size_t i = 0; i < 3; ++i) {
            SceneObject& child = scene.Box("child" + std::to_string(i), {400, 300}, {50, 40}, &row);
            if (i < c.preferredWidths.size()) {
                auto& element = child.AddComponent<LayoutElement>();
                element.SetPreferredSize(c.preferredWidths[i], -1);
                if (i < c.flexibleWidths.size()) element.SetFlexibleSize(c.flexibleWidths[i], -1);
            }
            children.push_back(&child);
            // An inactive child between the second and the third must take neither a slot nor a
            // gap; otherwise the third would stand too far right.
            if (i == 1) scene.Box("inactive", {400, 300}, {50, 40}, &row).SetActive(false);
        }
        scene.runner.Step();
        for (size_t i = 0; i < children.size(); ++i) {
            SCOPED_TRACE("child " + std::to_string(i));
            const ScreenBox box = BoxOf(*children[i]);
            const ScreenBox& expected = c.expected[i];
            EXPECT_NEAR(box.left, expected.left, 1e-3);
            EXPECT_NEAR(box.width, expected.width, 1e-3);
            EXPECT_NEAR(box.height, expected.height, 1e-3);
            // A child without height has no extent to compare, so its bottom edge is left out of
            // the check.
            if (expected.height > 0) {
                EXPECT_NEAR(box.bottom, expected.bottom, 1e-3);
            }
        }
    }
}

TEST(HorizontalLayoutGroupTest, TheLayoutIsStableFrameAfterFrame) {
    UiTestScene scene;
    SceneObject& row = scene.Box("row", {400, 300}, {300, 100});
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.SetChildControl(false, false);
    group.SetChildForceExpand(true, false);
    SceneObject& child = scene.Box("child", {400, 300}, {50, 40}, &row);
    scene.runner.Step();
    const ScreenBox first = BoxOf(child);
    // The slot is 300 wide but the child 50. If a frame took the slot it gave out as the child's
    // size, width and preferred width would grow from frame to frame.
    scene.runner.Step(3);
    EXPECT_NEAR(BoxOf(child).left, first.left, 1e-4);
    EXPECT_NEAR(BoxOf(child).width, 50, 1e-4);
    EXPECT_NEAR(group.PreferredWidth(), 50, 1e-4);
}

// A row of pages that slides: each child keeps its slot at a centred pivot, and a pivot moved by 1
// moves the child by its width; without the setting the slot wins.
TEST(HorizontalLayoutGroupTest, MovedPivotsSlideTheChildrenOnlyWhenSet) {
    for (const bool moves : {true, false}) {
        SCOPED_TRACE(moves ? "pivots move" : "slots win");
        UiTestScene scene;
        SceneObject& row = scene.Box("row", {400, 300}, {300, 100});
        auto& group = row.AddComponent<HorizontalLayoutGroup>();
        group.SetChildControl(false, false);
        group.SetChildForceExpand(false, false);
        group.SetChildPivotsMove(moves);
        SceneObject& first = scene.Box("first", {400, 300}, {50, 40}, &row);
        SceneObject& second = scene.Box("second", {400, 300}, {50, 40}, &row);
        // Lays the children out at their centred pivots first, which fixes the slots at 250 and
        // 300 that the later positions are measured against.
        scene.runner.Step();
        EXPECT_NEAR(BoxOf(first).left, 250, 1e-3);
        EXPECT_NEAR(BoxOf(second).left, 300, 1e-3);
        for (SceneObject* child : {&first, &second}) {
            // The pivot point stays at the slot's centre, 275 for the first child. With the pivot
            // at 1.5 widths the left edge is 275 - 1.5 * 50 = 200, one width further left than
            // before; for the second it is 325 - 75 = 250.
            dynamic_cast<RectTransform&>(child->GetTransform()).SetPivot({1.5f, 0.5f});
        }
        // Frames after the change show that the slide lasts, or, without the setting, that the
        // layout puts the boxes back into their slots.
        scene.runner.Step(2);
        EXPECT_NEAR(BoxOf(first).left, moves ? 200 : 250, 1e-3);
        EXPECT_NEAR(BoxOf(second).left, moves ? 250 : 300, 1e-3);
    }
}

}  // namespace
}  // namespace engine
