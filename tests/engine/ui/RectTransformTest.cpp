/*
 * Checks the arithmetic that turns anchors, pivot, anchored position and size delta into screen
 * rectangles, without drawing anything. Tests build small trees of rects, mostly under a Canvas,
 * and compare corners, sizes and hit tests with expected numbers. Rects are measured in canvas
 * units, and the canvas scale turns these into pixels. That scale depends on a static screen size
 * shared by all canvases, so the fixture sets it before each test and tests may change it midway.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The tables fill this by position, so the order of the members is part of their meaning.
struct RectValues {
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
};

// With no parent the element sits directly in the canvas; otherwise the parent is built first and
// the element is laid out inside it.
struct LayoutCase {
    const char* name;
    std::optional<RectValues> parent;  // between the canvas and the element
    RectValues element;
    // The element's screen rectangle at the reference resolution 1280 x 720: left, bottom, right, top.
    float left, bottom, right, top;
};

// The canvas centre (640, 360) plus the offset (100, 50) puts its centre at (740, 410), with half
// sizes 200 and 100 around it.
const RectValues CENTRED_PARENT{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {400, 200}};  // 540..940 x 310..510

// The size is the anchor span times the parent's size plus sizeDelta; the pivot lands at its own
// fraction of the anchor span plus anchoredPosition. In the last case the parent is 400 x 200, so
// the size is 300 x 100. Pivot (1, 0) starts from the parent's bottom-right (940, 310) and moves
// by (-20, 30) to (920, 340), which gives 620..920 by 340..440.
const LayoutCase LAYOUT_CASES[] = {
    {"PointAnchorsCentred", std::nullopt, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, 540, 310, 740, 410},
    {"StretchedOverTheScreen", std::nullopt, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, 0, 0, 1280, 720},
    {"StretchedWithInsets", std::nullopt, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}}, 20, 10, 1260, 710},
    {"BottomLeftCornerOffset", std::nullopt, {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, 10, 20, 110, 70},
    {"TopRightCornerInset", std::nullopt, {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}}, 1170, 660, 1270, 710},
    {"TopLeftPivotAtTheCentre", std::nullopt, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 100}}, 640, 260, 740, 360},
    {"TopStripStretchedAcross", std::nullopt, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}}, 0, 640, 1280, 720},
    {"StretchedOverTheLeftHalfOfAnOffsetParent", CENTRED_PARENT, {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, 540, 310, 740, 510},
    {"PointAnchorAtAnOffsetParentsCorner", CENTRED_PARENT, {{1, 0}, {1, 0}, {0, 0}, {10, 10}, {50, 50}}, 950, 320, 1000, 370},
    {"PivotOffsetInsideAStretchedChild", CENTRED_PARENT, {{0, 0}, {1, 1}, {1, 0}, {-20, 30}, {-100, -100}}, 620, 340, 920, 440},
};

class RectTransformTest : public ::testing::Test {
protected:
    // The screen size is static and tests below shrink it, so without this a test would depend on
    // the one run before it.
    void SetUp() override { Canvas::SetScreenSize({1280, 720}); }

    // A null parent leaves the object outside any canvas, which one test below relies on.
    RectTransform& AddRect(const char* name, SceneObject* parent, const RectValues& values) {
        RectTransform& rect = runner.CreateObject(name, parent).ReplaceTransform<RectTransform>();
        rect.SetAnchorMin(values.anchorMin);
        rect.SetAnchorMax(values.anchorMax);
        rect.SetPivot(values.pivot);
        rect.SetAnchoredPosition(values.anchoredPosition);
        rect.SetSizeDelta(values.sizeDelta);
        return rect;
    }

    // The reference resolution is left at its default, which the expected numbers take to be 1280
    // x 720.
    SceneObject& AddCanvas() {
        SceneObject& object = runner.CreateObject("Canvas");
        object.ReplaceTransform<RectTransform>();
        object.AddComponent<Canvas>();
        return object;
    }

    HeadlessRunner runner;
};

// The corners run clockwise from the bottom-left: bottom-left, top-left, top-right, bottom-right,
// with y up.
void ExpectCorners(const RectTransform& rect, float left, float bottom, float right, float top) {
    const auto corners = rect.ScreenCorners();
    EXPECT_EQ(corners[0], Vector2(left, bottom)) << corners[0];
    EXPECT_EQ(corners[1], Vector2(left, top)) << corners[1];
    EXPECT_EQ(corners[2], Vector2(right, top)) << corners[2];
    EXPECT_EQ(corners[3], Vector2(right, bottom)) << corners[3];
}

TEST_F(RectTransformTest, ElementsCoverTheSameFractionOfTheScreenAtEveryScreenSize) {
    SceneObject& canvas = AddCanvas();
    for (const LayoutCase& layout : LAYOUT_CASES) {
        SCOPED_TRACE(layout.name);
        SceneObject* parent = &canvas;
        if (layout.parent) parent = &AddRect("parent", &canvas, *layout.parent).Owner();
        RectTransform& element = AddRect(layout.name, parent, layout.element);
        // The second screen is half as large in both directions, so the scale is 0.5 however width
        // and height are weighted; a left edge at 540 must move to 270. The rect itself is not
        // touched, so its corners have to follow the screen size alone.
        for (const Vector2 screen : {Vector2{1280, 720}, Vector2{640, 360}}) {
            SCOPED_TRACE(screen.ToString());
            Canvas::SetScreenSize(screen);
            const float scale = screen.x / 1280;
            ExpectCorners(element, layout.left * scale, layout.bottom * scale, layout.right * scale, layout.top * scale);
            // Size is in canvas units and must not shrink with the screen.
            EXPECT_EQ(element.Size(), Vector2(layout.right - layout.left, layout.top - layout.bottom));
        }
        // Removes the topmost object this case added, the parent if there is one and otherwise the
        // element, so the shared canvas starts the next case empty.
        runner.GetWorld().DestroyImmediate(parent == &canvas ? element.Owner() : *parent);
    }
}

TEST_F(RectTransformTest, TheCanvasCoversTheScreenInCanvasUnits) {
    SceneObject& canvasObject = AddCanvas();
    // The cast holds because AddCanvas replaced the object's transform with a RectTransform.
    auto& rect = static_cast<RectTransform&>(canvasObject.GetTransform());
    rect.SetSizeDelta({10, 10});  // ignored: a canvas always covers the screen
    // Rotation is ignored as well: the corners expected below are still square to the screen.
    rect.SetLocalRotation(30);
    Canvas::SetScreenSize({640, 360});
    // At half the reference resolution the canvas still measures 1280 x 720 units, while its
    // corners are in pixels.
    EXPECT_EQ(rect.Size(), Vector2(1280, 720));
    ExpectCorners(rect, 0, 0, 640, 360);
}

TEST_F(RectTransformTest, RotationTurnsTheRectangleAboutItsPivot) {
    SceneObject& canvas = AddCanvas();
    RectTransform& rect = AddRect("rotated", &canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
    // A quarter turn maps an offset (x, y) from the pivot to (-y, x). Local (-100, -50) becomes
    // (50, -100), and added to the pivot at (640, 360) this is (690, 260).
    rect.SetLocalRotation(90);
    const auto corners = rect.ScreenCorners();
    EXPECT_EQ(corners[0], Vector2(690, 260));  // local bottom-left (-100, -50) turned a quarter counter-clockwise
    EXPECT_EQ(corners[2], Vector2(590, 460));

    // The turned rectangle covers 590..690 by 260..460; before the turn it covered 540..740 by
    // 310..410.
    EXPECT_TRUE(rect.ContainsScreenPoint({640, 450}));   // outside before the turn
    EXPECT_FALSE(rect.ContainsScreenPoint({720, 360}));  // inside before the turn
    Vector2 local;
    ASSERT_TRUE(rect.ScreenPointToLocal({640, 450}, local));
    // Local points are measured from the pivot. The screen offset is (0, 90), and turning it back
    // a quarter clockwise gives (90, 0).
    EXPECT_EQ(local, Vector2(90, 0));
}

TEST_F(RectTransformTest, ScaleGrowsFromThePivotAndParentsPassTheirsOn) {
    SceneObject& canvas = AddCanvas();
    RectTransform& parent = AddRect("parent", &canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200}});
    // The pivot is the bottom-left corner, so 200 units at scale 2 reach from 100 to 500.
    parent.SetLocalScale({2, 2, 1});
    // The child's centre is at (100, 100) inside the parent, which the parent's scale puts at
    // screen (300, 300). Its half sizes 10 and 5 double too, giving 280..320 by 290..310.
    RectTransform& child = AddRect("child", &parent.Owner(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 10}});
    ExpectCorners(parent, 100, 100, 500, 500);
    ExpectCorners(child, 280, 290, 320, 310);
    // This point is inside only because the parent's scale applies; unscaled, the child would end
    // at (310, 305).
    EXPECT_TRUE(child.ContainsScreenPoint({318, 308}));
    EXPECT_FALSE(child.ContainsScreenPoint({322, 300}));
}

TEST_F(RectTransformTest, ScreenPointToLocalInvertsTheMapAndFailsWithoutArea) {
    SceneObject& canvas = AddCanvas();
    // At half scale the round trip below has to undo the canvas scale as well as both rotations
    // and the uneven scale.
    Canvas::SetScreenSize({640, 360});
    RectTransform& parent = AddRect("parent", &canvas, {{0.2f, 0.3f}, {0.6f, 0.9f}, {0.3f, 0.7f}, {15, -25}, {10, 20}});
    parent.SetLocalRotation(-35);
    RectTransform& rect = AddRect("rect", &parent.Owner(), {{0, 0}, {1, 0.5f}, {0.25f, 0.75f}, {5, 5}, {-10, 40}});
    rect.SetLocalRotation(50);
    rect.SetLocalScale({1.5f, 0.5f, 1});
    for (const Vector2 local : {Vector2{0, 0}, Vector2{-30, 12}, Vector2{44, -7}}) {
        Vector2 back;
        ASSERT_TRUE(rect.ScreenPointToLocal(rect.LocalToScreen(local), back));
        EXPECT_EQ(back, local);
    }
    // The parent is 0.4 * 1280 + 10 = 522 units wide, so the width becomes 522 - 1000 = -478. Such
    // a rect has no inside: the conversion reports failure and no point hits it.
    rect.SetSizeDelta({-1000, 40});  // narrower than nothing
    Vector2 ignored;
    EXPECT_FALSE(rect.ScreenPointToLocal({100, 100}, ignored));
    EXPECT_FALSE(rect.ContainsScreenPoint({100, 100}));
}

TEST_F(RectTransformTest, ElementsOutsideARectParentLayOutOnTheScreen) {
    SceneObject& canvas = AddCanvas();
    SceneObject& group = runner.CreateObject("group", &canvas);  // a plain Transform between them
    // The group has no rectangle of its own, so the anchors stretch over the whole canvas:
    // 40..1240 by 10..710 in units, halved to 20..620 by 5..355 in pixels.
    RectTransform& rect = AddRect("rect", &group, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -20}});
    Canvas::SetScreenSize({640, 360});
    ExpectCorners(rect, 20, 5, 620, 355);
    // The search for the canvas goes up through the plain Transform.
    EXPECT_EQ(rect.GetCanvas(), canvas.GetComponent<Canvas>());

    // Without a canvas there is no scale, so 10..40 stays as it is although the screen is at half
    // size.
    RectTransform& loose = AddRect("loose", nullptr, {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {30, 30}});
    EXPECT_EQ(loose.GetCanvas(), nullptr);
    ExpectCorners(loose, 10, 10, 40, 40);  // no canvas: screen pixels
}

TEST_F(RectTransformTest, ReplacingATransformKeepsItsPlacement) {
    SceneObject& object = runner.CreateObject("object");
    object.GetTransform().SetLocalPosition({1, 2, 3});
    object.GetTransform().SetLocalRotation(45);
    object.GetTransform().SetLocalScale({2, 3, 1});
    RectTransform& rect = object.ReplaceTransform<RectTransform>();
    rect.SetAnchorMin({0.1f, 0.2f});
    rect.SetSizeDelta({7, 8});
    EXPECT_EQ(rect.LocalRotation(), 45);
    EXPECT_EQ(rect.LocalScale(), Vector3(2, 3, 1));

    // Replacing a RectTransform with another carries over the anchors and size as well as the
    // placement set on the first transform.
    RectTransform& again = object.ReplaceTransform<RectTransform>();
    EXPECT_EQ(again.AnchorMin(), Vector2(0.1f, 0.2f));
    EXPECT_EQ(again.SizeDelta(), Vector2(7, 8));
    EXPECT_EQ(again.LocalPosition(), Vector3(1, 2, 3));
}

struct ScaleCase {
    Vector2 screen;
    Vector2 reference;
    float match;
    float expected;
};

TEST(CanvasTest, ScaleFactorBlendsWidthAndHeightRatiosGeometrically) {
    // The scale is widthRatio^(1 - match) * heightRatio^match. Ratios 1 and 2 at match 0.5 give
    // sqrt(2), where a plain average would give 1.5; ratios 1 and 0.25 give 0.5. A zero in the
    // reference width, or a zero screen, falls back to 1.
    const ScaleCase cases[] = {
        {{1280, 720}, {1280, 720}, 0.5f, 1},
        {{640, 360}, {1280, 720}, 0.5f, 0.5f},
        {{2560, 1440}, {1280, 720}, 0.0f, 2},
        {{1280, 1440}, {1280, 720}, 0.0f, 1},
        {{1280, 1440}, {1280, 720}, 1.0f, 2},
        {{1280, 1440}, {1280, 720}, 0.5f, std::sqrt(2.0f)},
        {{1280, 180}, {1280, 720}, 0.5f, 0.5f},
        {{1280, 720}, {0, 720}, 0.5f, 1},
        {{0, 0}, {1280, 720}, 0.5f, 1},
    };
    HeadlessRunner runner;
    Canvas& canvas = runner.CreateWith<Canvas>("Canvas");
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.screen.ToString() + " for " + c.reference.ToString() + " match " + std::to_string(c.match));
        Canvas::SetScreenSize(c.screen);
        canvas.SetReferenceResolution(c.reference);
        canvas.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas.ScaleFactor(), c.expected, 1e-5f);
    }
    // This test has no fixture to reset the static screen size, and its last case leaves it at
    // zero.
    Canvas::SetScreenSize({1280, 720});
}

}  // namespace
}  // namespace engine
