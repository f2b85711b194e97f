/*
 * Steps a small headless world and checks when RenderSystem draws a frame and what ends up in it.
 * The tests register passes as lambdas that record a call or draw a coloured rectangle, then read
 * pixels, FramesDrawn or the log after Step. Passes run inside Step and mostly capture locals by
 * reference, so those locals must still be alive at the last Step. With redrawing on each frame
 * switched off, a frame is drawn on request, and a screenshot counts as such a request.
 */
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using rendertest::BLACK;
using rendertest::BLUE;
using rendertest::GREEN;
using rendertest::NearRgba;
using rendertest::PixelAt;
using rendertest::RED;
using rendertest::Rgba;
using rendertest::Solid;
using rendertest::TempDir;
using rendertest::WorldView;
using ::testing::ElementsAre;

TEST(RenderSystemTest, PassesRunAfterTheSpritesByOrderThenByArrival) {
    TempDir dir;
    WorldView view;
    // 100 pixels at the default 100 pixels per unit make one world unit, which is 20 pixels in
    // this view: the sprite covers 90 to 109 around the centre.
    auto sprite = rendertest::PngSprite(dir / "red.png", 100, 100, Solid(RED));
    view.Runner().CreateWith<SpriteRenderer>("Sprite").SetSprite(sprite.get());
    std::vector<std::string> calls;
    RenderSystem& system = view.System();
    system.AddPass(10, [&](Renderer&) { calls.push_back("10 first"); });
    system.AddPass(-5, [&](Renderer& renderer) {
        calls.push_back("-5");
        // Drawn over the sprite, which came before every pass.
        EXPECT_THAT(PixelAt(renderer, 100, 100), NearRgba(RED, 0));
        // Covers 95 to 104, less than the sprite, so after the frame pixel 100 is green while 92
        // still shows the sprite's red.
        renderer.FillRect({95, 95, 10, 10}, Color::green);
    });
    const auto removed = system.AddPass(0, [&](Renderer&) { calls.push_back("removed"); });
    system.AddPass(10, [&](Renderer&) { calls.push_back("10 second"); });
    EXPECT_TRUE(system.RemovePass(removed));
    // A handle works once; removing it again reports false and is no error.
    EXPECT_FALSE(system.RemovePass(removed));

    view.Step();
    // -5 was added second but runs first, and the two passes of order 10 keep the order they were
    // added in.
    EXPECT_THAT(calls, ElementsAre("-5", "10 first", "10 second"));
    EXPECT_THAT(view.Pixel(100, 100), NearRgba(GREEN, 0));
    EXPECT_THAT(view.Pixel(92, 100), NearRgba(RED, 0));
}

TEST(RenderSystemTest, APassThatThrowsIsLoggedAndTheFrameGoesOn) {
    WorldView view;
    int later = 0;
    view.System().AddPass(1, [](Renderer&) { throw std::runtime_error("the atlas is gone"); });
    view.System().AddPass(2, [&](Renderer& renderer) {
        ++later;
        renderer.FillRect({0, 0, 10, 10}, Color::blue);
    });
    view.Step();
    // The second pass ran and its drawing was kept, and the frame still counts as drawn although
    // the first pass threw.
    EXPECT_EQ(later, 1);
    EXPECT_EQ(view.System().FramesDrawn(), 1);
    EXPECT_THAT(view.Pixel(5, 5), NearRgba(BLUE, 0));
    EXPECT_TRUE(view.Runner().Log().Contains(LogLevel::Error, "the atlas is gone"));
}

TEST(RenderSystemTest, AClipLeftByAPassDoesNotLeakIntoTheNext) {
    WorldView view;
    // Had this one-pixel clip stayed in force, the green fill of the next pass would not reach
    // (150, 150).
    view.System().AddPass(1, [](Renderer& renderer) { renderer.SetClip(PixelRect{0, 0, 1, 1}); });
    view.System().AddPass(2, [](Renderer& renderer) { renderer.FillRect({0, 0, 200, 200}, Color::green); });
    view.Step();
    EXPECT_THAT(view.Pixel(150, 150), NearRgba(GREEN, 0));
}

TEST(RenderSystemTest, AnIdleScreenRedrawsOnlyWhenAsked) {
    WorldView view;
    RenderSystem& system = view.System();
    view.Step(3);
    EXPECT_EQ(system.FramesDrawn(), 3) << "every frame by default";

    system.SetRedrawEveryFrame(false);
    view.Step(3);
    EXPECT_EQ(system.FramesDrawn(), 3);
    system.RequestRedraw();
    view.Step(3);
    // One request pays for one frame: of the three steps just one drew, taking the count from 3 to
    // 4.
    EXPECT_EQ(system.FramesDrawn(), 4);

    // What was drawn stays until the next drawn frame.
    view.MainCamera().SetBackgroundColor(Color::red);
    view.Step();
    EXPECT_THAT(view.Pixel(0, 0), NearRgba(BLACK, 0));
    system.RequestRedraw();
    view.Step();
    EXPECT_THAT(view.Pixel(0, 0), NearRgba(RED, 0));
}

// Requests a screenshot from its Update, as game code would.
class ScreenshotOnSecondUpdate : public Behaviour {
public:
    ScreenshotOnSecondUpdate(RenderSystem& system, std::filesystem::path file) : system_(system), file_(std::move(file)) {}
    // Public so that the pass in the test below can colour the frame by it. It counts this
    // object's own updates, not those of the world.
    int frame = 0;

protected:
    void Update() override {
        if (++frame == 2) system_.RequestScreenshot(file_);
    }

private:
    RenderSystem& system_;
    std::filesystem::path file_;
};

TEST(RenderSystemTest, ScreenshotHoldsTheFrameItWasRequestedInWithItsPasses) {
    TempDir dir;
    WorldView view;
    view.System().SetRedrawEveryFrame(false);
    view.Step();  // the first frame is always drawn
    // The folder "shots" doesn't exist yet, so saving has to create it.
    const auto file = dir / "shots" / "frame2.png";
    auto& shooter = view.Runner().CreateWith<ScreenshotOnSecondUpdate>("Shooter", view.System(), file);
    view.System().AddPass(0, [&](Renderer& renderer) {
        // Green is drawn in the requesting frame alone. A green corner in the file thus shows that
        // the picture was taken in that same frame and after its passes had run.
        renderer.FillRect({0, 0, 10, 10}, shooter.frame == 2 ? Color::green : Color::blue);
    });
    view.Step(3);
    EXPECT_EQ(view.System().FramesDrawn(), 2) << "the request forces a draw on an idle screen";

    SDL_Surface* shot = IMG_Load(file.string().c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    const Rgba corner{pixels[0], pixels[1], pixels[2], pixels[3]};
    // Rows are pitch bytes apart, which may be more than width times 4; each pixel takes 4 bytes.
    const auto* middle = pixels + 100 * rgba->pitch + 100 * 4;
    const Rgba centre{middle[0], middle[1], middle[2], middle[3]};
    SDL_FreeSurface(rgba);
    EXPECT_THAT(corner, NearRgba(GREEN, 0));
    EXPECT_THAT(centre, NearRgba(BLACK, 0));
    EXPECT_TRUE(view.Runner().Log().Contains(LogLevel::Info, "frame2.png"));
}

TEST(RenderSystemTest, StopsDrawingWhenDestroyed) {
    WorldView view;
    // A second system on the same world and renderer draws beside the view's own; destroying it
    // must leave the first one working, which goes on to count 2.
    auto second = std::make_unique<RenderSystem>(view.Runner().GetWorld(), view.GetRenderer());
    second->AddPass(0, [](Renderer&) {});
    view.Step();
    EXPECT_EQ(second->FramesDrawn(), 1);
    second.reset();
    view.Step();  // would touch the destroyed system if its listener were still there
    EXPECT_EQ(view.System().FramesDrawn(), 2);
}

}  // namespace
}  // namespace engine
