/*
 * Drags a tall content inside a small viewport and checks how far it scrolls, when a drag replaces
 * a button's click, and how it glides after release. The pointer moves through the scene's
 * helpers, and the content's anchored position is the result read back. Inertia is off in the
 * fixture so that positions are exact; the last test turns it on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/widgets/Button.h"
#include "engine/widgets/ScrollRect.h"
#include "tests/engine/input/UiTestScene.h"

namespace engine {
namespace {

using testsupport::UiTestScene;

// A 200 x 100 viewport centred at (400, 300) over a 200 x 400 content whose top starts at the
// viewport's top; a button sits in the content's top 50 units.
class ScrollRectTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& viewport = scene.Box("viewport", {400, 300}, {200, 100});
        scroll = &viewport.AddComponent<ScrollRect>();
        SceneObject& contentObject = scene.Box("content", {400, 300}, {200, 400}, &viewport);
        content = dynamic_cast<RectTransform*>(&contentObject.GetTransform());
        // Anchors and pivot all sit at the top centre, so the anchored y is the distance scrolled
        // up: 0 at the top, 400 - 100 = 300 at the bottom.
        content->SetAnchorMin({0.5f, 1});
        content->SetAnchorMax({0.5f, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        scroll->SetInertia(false);
        button = &scene.Box("button", {400, 325}, {100, 40}, &contentObject).AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }

    UiTestScene scene;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ScrollRectTest, DraggingMovesTheContentOnItsAxisWithinBounds) {
    struct Step {
        Vector2 pointer;
        Vector2 expected;
    };
    // Each expected y is the pointer's y minus the press at 280, held within 0 to 300: 700 gives
    // 420, cut to 300, and 150 gives -130, cut to 0. Overshoot is not carried over, so a return to
    // 300 gives 20 again.
    const Step steps[] = {
        {{400, 330}, {0, 50}},    // 50 up, the threshold's 10 included
        {{450, 400}, {0, 120}},   // sideways movement is ignored
        {{400, 700}, {0, 300}},   // no further than the content's bottom edge meeting the viewport's
        {{400, 150}, {0, 0}},     // nor past its top
        {{400, 280}, {0, 0}},
        {{400, 300}, {0, 20}},
    };
    scene.Press({400, 280});
    for (const Step& step : steps) {
        scene.MoveTo(step.pointer);
        EXPECT_EQ(content->AnchoredPosition(), step.expected) << "pointer at " << step.pointer;
    }
    scene.Release({400, 300});
    // Without inertia, further frames after the release must not move the content.
    scene.runner.Step(5);
    EXPECT_EQ(content->AnchoredPosition(), Vector2(0, 20));
}

TEST_F(ScrollRectTest, AButtonInTheContentClicksOnAPressButADragScrollsInstead) {
    scene.Click({400, 325});
    EXPECT_EQ(clicks, 1);
    scene.Press({400, 325});
    // Moving 30 units passes the drag threshold of 10, so the press becomes a scroll and the
    // button loses its click.
    scene.MoveTo({400, 355});
    scene.Release({400, 355});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(content->AnchoredPosition(), Vector2(0, 30));
}

TEST_F(ScrollRectTest, WithInertiaTheContentGlidesOnSlowsAndStopsAtTheEdge) {
    scroll->SetInertia(true);
    scene.Press({400, 260});
    for (int i = 1; i <= 4; ++i) scene.MoveTo({400, 260 + 10.0f * i});
    const float released = content->AnchoredPosition().y;
    EXPECT_NEAR(released, 40, 1e-3);
    // The pointer is let go where it already was, so movement in the next frame is glide alone and
    // not a last piece of the drag.
    scene.input.InjectPointer({400, 300}, false);
    scene.runner.Step();
    // Distance covered in one frame; the next frame's must be smaller but still positive, which
    // shows a gradual slowdown.
    const float speed1 = content->AnchoredPosition().y - released;
    scene.runner.Step();
    const float speed2 = content->AnchoredPosition().y - released - speed1;
    EXPECT_GT(speed1, 0);
    EXPECT_GT(speed2, 0);
    EXPECT_LT(speed2, speed1);
    // Long enough for the glide to end, whether it fades out or meets the edge at 300 first.
    scene.runner.RunFor(20);
    EXPECT_LE(content->AnchoredPosition().y, 300);
    EXPECT_EQ(scroll->Velocity(), Vector2::zero);
}

}  // namespace
}  // namespace engine
