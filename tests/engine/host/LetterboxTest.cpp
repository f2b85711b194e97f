// The whole program's systems in a portrait window: the landscape layout is drawn into the centred
// 16:9 viewport, unstretched, and pointers are placed in it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/host/EngineSystems.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using rendertest::PixelAt;
using rendertest::Rgba;

class ClickCounter : public Behaviour, public IPointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// A 288 x 512 window: its viewport is 288 x 162 on rows 175..336, one canvas unit is 0.225 pixels
// and one world unit 16.2 pixels.
class PortraitWindow : public ::testing::Test {
protected:
    static constexpr int WIDTH = 288, HEIGHT = 512, TOP = 175, BOTTOM = 337;

    void SetUp() override {
        Camera& camera = runner.CreateWith<Camera>("Main Camera");
        camera.SetBackgroundColor(Color::FromBytes(128, 128, 128));
        // A 2 x 2 unit red square in the middle, and a strip reaching far above and below the view.
        AddSprite("Square", *square, {0, 0});
        AddSprite("Strip", *strip, {-7, 0});

        canvasObject = &runner.CreateObject("Canvas");
        canvasObject->ReplaceTransform<RectTransform>();
        canvasObject->AddComponent<Canvas>().SetReferenceResolution({1280, 720});
        // A see-through backdrop reaching 400 units past every edge of the screen, into the bars.
        backdrop = &AddButton("Backdrop", {0, 0}, {800, 800}, {1, 1, 1, 0.25f});
        RectTransform& backdropRect = *dynamic_cast<RectTransform*>(&backdrop->Owner().GetTransform());
        backdropRect.SetAnchorMin({0, 0});
        backdropRect.SetAnchorMax({1, 1});
        left = &AddButton("Left", {-300, 0}, {200, 200}, Color::blue);
        right = &AddButton("Right", {300, 0}, {200, 200}, Color::green);
    }

    void AddSprite(const std::string& name, Sprite& sprite, Vector2 at) {
        SceneObject& object = runner.CreateObject(name);
        object.GetTransform().SetPosition({at.x, at.y, 0});
        auto& drawn = object.AddComponent<SpriteRenderer>();
        drawn.SetSprite(&sprite);
        drawn.SetPixelsPerUnit(10);
    }

    ClickCounter& AddButton(const std::string& name, Vector2 fromCentre, Vector2 size, const Color& color) {
        SceneObject& object = runner.CreateObject(name, canvasObject);
        auto& rect = object.ReplaceTransform<RectTransform>();
        rect.SetAnchoredPosition(fromCentre);
        rect.SetSizeDelta(size);
        object.AddComponent<Image>().SetColor(color);
        return object.AddComponent<ClickCounter>();
    }

    // Presses and releases the left mouse button at a window pixel, as SDL reports it.
    void ClickWindow(int x, int y) {
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
            systems->Input().HandleEvent(event);
            systems->Step(1.0 / 60.0);
        }
    }

    // A finger tap at a window pixel (SDL gives fractions of the window).
    void TapWindow(int x, int y) {
        for (const Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            SDL_Event event{};
            event.type = type;
            event.tfinger.fingerId = 5;
            event.tfinger.x = (static_cast<float>(x) + 0.5f) / WIDTH;
            event.tfinger.y = (static_cast<float>(y) + 0.5f) / HEIGHT;
            systems->Input().HandleEvent(event);
            systems->Step(1.0 / 60.0);
        }
    }

    // The bounding box (left, top, right, bottom; the last two exclusive) of the output pixels in
    // columns [fromX, toX) that pass the test.
    std::array<int, 4> Extent(bool (*test)(const Rgba&), int fromX = 0, int toX = WIDTH) const {
        std::array<int, 4> box{WIDTH, HEIGHT, 0, 0};
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = fromX; x < toX; ++x) {
                if (!test(PixelAt(*renderer, x, y))) continue;
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1), std::max(box[3], y + 1)};
            }
        }
        return box;
    }

    rendertest::TempDir folder;
    std::unique_ptr<Sprite> square = rendertest::PngSprite(folder / "square.png", 20, 20, rendertest::Solid(rendertest::RED));
    std::unique_ptr<Sprite> strip = rendertest::PngSprite(folder / "strip.png", 10, 200, rendertest::Solid(rendertest::RED));
    std::unique_ptr<Renderer> renderer = [] {
        auto made = Renderer::CreateOffscreen(WIDTH, HEIGHT);
        made->SetLetterboxed(true);
        return made;
    }();
    HeadlessRunner runner;
    std::unique_ptr<EngineSystems> systems = std::make_unique<EngineSystems>(runner.GetWorld(), renderer.get());
    SceneObject* canvasObject = nullptr;
    ClickCounter* backdrop = nullptr;
    ClickCounter* left = nullptr;
    ClickCounter* right = nullptr;
};

TEST_F(PortraitWindow, TheLayoutIsDrawnUnstretchedIntoTheCentredViewportBetweenDarkBars) {
    systems->Step(1.0 / 60.0);
    const Vector2 viewport{WIDTH, BOTTOM - TOP};
    EXPECT_EQ(Canvas::ScreenSize(), viewport);
    EXPECT_EQ(systems->Input().ScreenSize(), viewport);
    EXPECT_EQ(Camera::Main()->OutputSize(), viewport);

    // Squares stay square and sit where the landscape layout puts them: the canvas's 200 units
    // (45 pixels) left of the middle, the world's 2 units (32.4 pixels) in the middle.
    const auto blue = Extent([](const Rgba& c) { return c == rendertest::BLUE; });
    EXPECT_EQ(blue[2] - blue[0], 45);
    EXPECT_EQ(blue[3] - blue[1], 45);
    EXPECT_NEAR((blue[0] + blue[2]) / 2.0, WIDTH / 2.0 - 67.5, 1);
    EXPECT_NEAR((blue[1] + blue[3]) / 2.0, (TOP + BOTTOM) / 2.0, 1);
    // Under the see-through backdrop the red sprites are pinkish.
    const auto reddish = [](const Rgba& c) { return c.r > 200 && c.g < 100 && c.b < 100; };
    const auto square = Extent(reddish, WIDTH / 2 - 40, WIDTH / 2 + 40);
    EXPECT_NEAR(square[2] - square[0], 32.4, 1);
    EXPECT_NEAR(square[3] - square[1], 32.4, 1);
    EXPECT_NEAR((square[1] + square[3]) / 2.0, (TOP + BOTTOM) / 2.0, 1);

    // The strip and the backdrop reach past the viewport, but the bars stay dark.
    const auto strip = Extent(reddish, 0, WIDTH / 2 - 40);
    EXPECT_EQ(strip[1], TOP);
    EXPECT_EQ(strip[3], BOTTOM);
    for (const int row : {0, TOP - 1, BOTTOM, HEIGHT - 1}) {
        for (int x = 0; x < WIDTH; x += 7) ASSERT_EQ(PixelAt(*renderer, x, row), rendertest::BLACK) << x << ", " << row;
    }
}

TEST_F(PortraitWindow, PointersAreAimedInTheViewportAndNothingInTheBarsIsHit) {
    systems->Step(1.0 / 60.0);
    const int middleRow = (TOP + BOTTOM) / 2;
    ClickWindow(WIDTH / 2 + 68, middleRow);
    EXPECT_EQ(right->clicks, 1);
    EXPECT_EQ(left->clicks, 0);
    TapWindow(WIDTH / 2 - 68, middleRow);
    EXPECT_EQ(left->clicks, 1);
    ClickWindow(WIDTH / 2, middleRow);
    EXPECT_EQ(backdrop->clicks, 1);
    // The backdrop reaches into both bars; a press there still hits nothing.
    ClickWindow(WIDTH / 2, TOP - 20);
    TapWindow(WIDTH / 2 + 68, BOTTOM + 20);
    EXPECT_EQ(backdrop->clicks, 1);
    EXPECT_EQ(right->clicks, 1);
    EXPECT_EQ(left->clicks, 1);
}

}  // namespace
}  // namespace engine
