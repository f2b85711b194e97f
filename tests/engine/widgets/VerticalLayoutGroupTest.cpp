/*
 * Lays out a column of children with a VerticalLayoutGroup and compares their screen rectangles
 * with hand-computed ones. Each case sets width control, padding, spacing and alignment, builds a
 * new scene, and steps it once so that the layout runs before anything is measured. Children that
 * are inactive or ignore layout sit among the others to show that they take up no room.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/LayoutElement.h"
#include "engine/widgets/VerticalLayoutGroup.h"
#include "tests/engine/input/UiTestScene.h"

namespace engine {
namespace {

using testsupport::UiTestScene;

struct ScreenBox {
    float left, bottom, width, height;
};

// Corner 0 is the lower left and corner 2 the upper right. The object must have a RectTransform,
// or the reference cast throws std::bad_cast.
ScreenBox BoxOf(const SceneObject& object) {
    const auto corners = dynamic_cast<RectTransform&>(object.GetTransform()).ScreenCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

// The group's rectangle is 300 x 400 with its lower-left corner at (250, 100) (top at 500); the
// children are 50 x 40, 50 x 60 and 50 x 40, with an inactive one and one that ignores layout
// between the first two, and the second with its pivot at a corner.
TEST(VerticalLayoutGroupTest, StacksActiveChildrenTopToBottomKeepingTheirHeights) {
    struct Case {
        const char* name;
        bool controlWidth;
        RectOffset padding;
        float spacing;
        TextAnchor alignment;
        std::vector<ScreenBox> expected;
    };
    // Padding reads left, right, top, bottom. In the first case the width is 300 - 10 - 20 = 270
    // and the bottoms are 500 - 5 - 40 = 455, 455 - 10 - 60 = 385 and 385 - 10 - 40 = 335. In the
    // last, the left edge is 550 - 10 - 50 = 490.
    const std::vector<Case> cases = {
        {"controlled width spans the inner width", true, {10, 20, 5, 0}, 10, TextAnchor::UpperLeft,
         {{260, 455, 270, 40}, {260, 385, 270, 60}, {260, 335, 270, 40}}},
        {"free width keeps the size, centred", false, {}, 0, TextAnchor::UpperCenter,
         {{375, 460, 50, 40}, {375, 400, 50, 60}, {375, 360, 50, 40}}},
        {"free width keeps the size, at the right", false, {0, 10, 0, 0}, 20, TextAnchor::MiddleRight,
         {{490, 460, 50, 40}, {490, 380, 50, 60}, {490, 320, 50, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTestScene scene;
        SceneObject& column = scene.Box("column", {400, 300}, {300, 400});
        auto& group = column.AddComponent<VerticalLayoutGroup>();
        group.SetChildControlWidth(c.controlWidth);
        group.SetPadding(c.padding);
        group.SetSpacing(c.spacing);
        // Only the horizontal part shows in the results: MiddleRight still stacks from the top,
        // with the first bottom at 500 - 40 = 460.
        group.SetChildAlignment(c.alignment);
        SceneObject& first = scene.Box("first", {0, 0}, {50, 40}, &column);
        scene.Box("inactive", {0, 0}, {50, 40}, &column).SetActive(false);
        SceneObject& ignored = scene.Box("ignored", {100, 100}, {30, 30}, &column);
        ignored.AddComponent<LayoutElement>().SetIgnoreLayout(true);
        SceneObject& second = scene.Box("second", {0, 0}, {50, 60}, &column);
        // An off-centre pivot catches a layout that places the pivot where it should place the
        // box.
        dynamic_cast<RectTransform&>(second.GetTransform()).SetPivot({1, 0});
        SceneObject& third = scene.Box("third", {0, 0}, {50, 40}, &column);
        scene.runner.Step();
        // Holds just the laid-out children, in the order of the case's expected boxes, because the
        // two are matched by index.
        const std::vector<SceneObject*> children = {&first, &second, &third};
        for (size_t i = 0; i < children.size(); ++i) {
            SCOPED_TRACE("child " + std::to_string(i));
            const ScreenBox box = BoxOf(*children[i]);
            EXPECT_NEAR(box.left, c.expected[i].left, 1e-3);
            EXPECT_NEAR(box.bottom, c.expected[i].bottom, 1e-3);
            EXPECT_NEAR(box.width, c.expected[i].width, 1e-3);
            EXPECT_NEAR(box.height, c.expected[i].height, 1e-3);
        }
        // Its box was centred at x = 100 with width 30, so the left edge stays at 100 - 15 = 85,
        // even when the group controls widths.
        const ScreenBox untouched = BoxOf(ignored);
        EXPECT_NEAR(untouched.left, 85, 1e-3) << "a child that ignores layout stays where it was";
        EXPECT_NEAR(untouched.width, 30, 1e-3);
    }
}

}  // namespace
}  // namespace engine
