/*
 * Checks which graphics UiSystem finds under a point and what it paints, using a small offscreen
 * screen. A test builds its scene through the fixture, then asks for the hits at a point or draws
 * and reads pixels back. Both follow one order, canvases by sorting order and then the hierarchy,
 * but hit lists run from the top down while painting runs from the bottom up. The last test paints
 * through a RenderSystem instead of the scene's own draw call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestScene.h"

namespace engine {
namespace {

using uitest::UiTestScene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int OUT_W = 200, OUT_H = 100;

class ThrowingGraphic : public Graphic {
public:
    void Draw(Renderer&) override { throw std::runtime_error("broken on purpose"); }
};

class UiSystemTest : public ::testing::Test {
protected:
    // With a null parent the image goes straight on the main canvas. Otherwise bottomLeft counts
    // from the parent's corner, so nested offsets add up.
    Image& AddImage(const char* name, const Vector2& bottomLeft, const Vector2& size, const Color& color,
                    SceneObject* parent = nullptr) {
        Image& image = scene.AddGraphic<Image>(name, bottomLeft, size, parent);
        image.SetColor(color);
        return image;
    }
    // The colour at a screen point (y up).
    Color At(int x, int y) const { return scene.renderer->ReadPixel(x, OUT_H - 1 - y); }

    UiTestScene scene{OUT_W, OUT_H};
};

TEST_F(UiSystemTest, RaycastAllListsTheTopmostTargetFirstAndSkipsTheRest) {
    Canvas& popupCanvas = scene.AddCanvas("PopupCanvas", 5);  // made first, drawn last
    Image& panel = AddImage("panel", {0, 0}, {150, 100}, Color::gray);
    Image& button = AddImage("button", {20, 20}, {60, 30}, Color::red, &panel.Owner());
    Image& caption = AddImage("caption", {0, 0}, {60, 30}, Color::white, &button.Owner());
    caption.SetRaycastTarget(false);
    // The popup covers x 30 to 80 and y 25 to 75, the button x 20 to 80 and y 20 to 50, so (40,
    // 30) lies in both and in the panel. The caption fills the button and is there too, but it is
    // no raycast target and must not be listed.
    Image& popup = AddImage("popup", {30, 25}, {50, 50}, Color::blue, &popupCanvas.Owner());
    // Canvases are found in scene order: the popup canvas's object is a root made before the main one.
    ASSERT_EQ(scene.ui.CanvasesInDrawOrder().front(), &scene.canvas);

    EXPECT_THAT(scene.ui.RaycastAll({40, 30}), ElementsAre(&popup, &button, &panel));
    EXPECT_EQ(scene.ui.Raycast({40, 30}), &popup);
    EXPECT_THAT(scene.ui.RaycastAll({100, 30}), ElementsAre(&panel));
    EXPECT_THAT(scene.ui.RaycastAll({180, 50}), IsEmpty());
    EXPECT_EQ(scene.ui.Raycast({180, 50}), nullptr);

    popup.Owner().SetActive(false);
    EXPECT_THAT(scene.ui.RaycastAll({40, 30}), ElementsAre(&button, &panel));
    button.SetEnabled(false);
    EXPECT_THAT(scene.ui.RaycastAll({40, 30}), ElementsAre(&panel));
    popup.Owner().SetActive(true);
    // The popup's object is active again here, so only its disabled canvas can keep it out of the
    // hits.
    popupCanvas.SetEnabled(false);
    EXPECT_THAT(scene.ui.RaycastAll({40, 30}), ElementsAre(&panel));
    scene.canvas.Owner().SetActive(false);
    EXPECT_THAT(scene.ui.RaycastAll({40, 30}), IsEmpty());
}

TEST_F(UiSystemTest, DrawsParentsBeforeChildrenLaterSiblingsOnTopAndCanvasesBySortingOrder) {
    Image& first = AddImage("first", {0, 0}, {100, 100}, Color::red);
    AddImage("child", {10, 10}, {60, 60}, Color::green, &first.Owner());
    AddImage("second", {50, 0}, {100, 50}, Color::blue);
    Canvas& below = scene.AddCanvas("Below", -1);
    AddImage("under", {0, 0}, {200, 100}, Color::white, &below.Owner());
    Canvas& nested = scene.AddCanvas("Nested", 3);
    nested.Owner().SetParent(&first.Owner());
    AddImage("badge", {160, 80}, {20, 20}, Color::magenta, &nested.Owner());
    Canvas& nestedBelow = scene.AddCanvas("NestedBelow", -5);
    nestedBelow.Owner().SetParent(&first.Owner());
    // This canvas sorts below the white one, which fills the screen, so no cyan may survive
    // although its parent is drawn later.
    AddImage("hidden", {0, 0}, {200, 100}, Color::cyan, &nestedBelow.Owner());

    scene.Draw();
    EXPECT_EQ(At(5, 90), Color::red);     // first only
    EXPECT_EQ(At(30, 30), Color::green);  // its child over it
    // x 60 is inside the child (10 to 70) and the second image (50 to 150), and y 30 is inside
    // both.
    EXPECT_EQ(At(60, 30), Color::blue);   // the later sibling over both
    EXPECT_EQ(At(180, 90), Color::white); // only the lower canvas
    EXPECT_EQ(At(170, 90), Color::magenta);  // a nested canvas keeps its own (higher) order
    EXPECT_EQ(scene.CountPixels([](const Color& c) { return c == Color::cyan; }), 0);

    Canvas* order[] = {&nestedBelow, &below, &scene.canvas, &nested};
    EXPECT_THAT(scene.ui.CanvasesInDrawOrder(), ElementsAre(order[0], order[1], order[2], order[3]));
}

TEST_F(UiSystemTest, AGraphicWithoutARectangleOrThatThrowsIsReportedAndTheRestStillDraw) {
    SceneObject& plain = scene.runner.CreateObject("plain", &scene.canvas.Owner());
    plain.AddComponent<Image>();
    scene.AddGraphic<ThrowingGraphic>("broken", {0, 0}, {10, 10});
    AddImage("fine", {100, 0}, {100, 100}, Color::green);
    scene.Draw();
    // The second draw shows that the missing rectangle is warned about once, not once per frame.
    scene.Draw();
    EXPECT_EQ(At(150, 50), Color::green);
    EXPECT_EQ(scene.runner.Log().Count(LogLevel::Warning, "Canvas/plain"), 1);
    EXPECT_TRUE(scene.runner.Log().Contains(LogLevel::Warning, "ReplaceTransform<RectTransform>"));
    EXPECT_TRUE(scene.runner.Log().Contains(LogLevel::Error, "broken on purpose"));
    EXPECT_EQ(At(5, 5), Color::black);
}

TEST_F(UiSystemTest, DrawsAsARenderPassUntilDestroyed) {
    AddImage("panel", {0, 0}, {50, 50}, Color::red);
    RenderSystem renderSystem(scene.runner.GetWorld(), *scene.renderer);
    {
        // The fixture's own UiSystem was given no render system, so the red pixel has to come from
        // this one. The inner scope destroys it while the render system still lives, and the next
        // step must come out black.
        UiSystem ui(scene.runner.GetWorld(), renderSystem);
        scene.runner.Step();
        EXPECT_EQ(At(10, 10), Color::red);
    }
    scene.runner.Step();
    EXPECT_EQ(At(10, 10), Color::black);
}

}  // namespace
}  // namespace engine
