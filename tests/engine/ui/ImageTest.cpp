/*
 * Draws images with a small renderer and judges them by the pixels read back: how much of the
 * rectangle is lit, which sample points are lit and what colour they have. A test sets properties
 * on an Image, calls scene.Draw() and then counts or reads pixels, so the numbers always describe
 * the last draw. Layout positions have y up while renderer rows count down, so points are flipped
 * on the way to ReadPixel. Sprites come from PNG files that the fixture writes into a temporary
 * folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/data/MediaAsset.h"
#include "engine/ui/Image.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/ui/UiTestScene.h"

namespace engine {
namespace {

using uitest::UiTestScene;

constexpr int OUT_W = 200, OUT_H = 120;
// On the 200 x 120 target this is columns 50 to 149 and renderer rows 10 to 109, which leaves an
// unlit border on each side where stray drawing would show.
constexpr int RECT_X = 50, RECT_Y = 10, RECT_SIZE = 100;  // the image's bottom-left and side, screen pixels

// A PNG whose columns have the given colours (every row alike).
void WriteColumnsPng(const std::filesystem::path& file, const std::vector<Color>& columns, int rows) {
    // RGBA32 names a byte order, red first on any machine, so the loop below can write the
    // channels as bytes 0 to 3.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(columns.size()), rows, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    for (int y = 0; y < rows; ++y) {
        // pitch is the length of a row in bytes and may be more than width * 4, so rows are found
        // through it.
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        for (size_t x = 0; x < columns.size(); ++x) {
            const Color& c = columns[x];
            const float channels[] = {c.r, c.g, c.b, c.a};
            // Rounding keeps the stored value nearest to the asked one: 0.5 * 255 is 127.5 and
            // becomes 128, where a plain cast would give 127.
            for (int i = 0; i < 4; ++i) row[x * 4 + i] = static_cast<std::uint8_t>(std::lround(channels[i] * 255));
        }
    }
    // IMG_SavePNG returns 0 on success. A failed ASSERT leaves only this helper, not the test that
    // called it.
    ASSERT_EQ(IMG_SavePNG(surface, file.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

class ImageTest : public ::testing::Test {
protected:
    Image& AddImage(const Vector2& size = {RECT_SIZE, RECT_SIZE}) {
        return scene.AddGraphic<Image>("image", {RECT_X, RECT_Y}, size);
    }
    Sprite& MakeSprite(const std::vector<Color>& columns, int rows) {
        // The number of sprites made so far goes into the name (sprite0.png, sprite1.png), so two
        // sprites in one test never share a file.
        const auto file = folder / ("sprite" + std::to_string(sprites.size()) + ".png");
        WriteColumnsPng(file, columns, rows);
        // Each sprite has its own allocation, so references handed out earlier stay valid when the
        // vector grows.
        sprites.push_back(std::make_unique<Sprite>());
        sprites.back()->SetFullPath(file);
        return *sprites.back();
    }
    // Whether the point at fractions (u, v) of the image's rectangle (v up) is lit.
    bool LitAt(float u, float v) const {
        // For (0.25, 0.75) this reads x = 50 + 25 = 75 and y = 119 - (10 + 75) = 34. The extra 1
        // is there because v = 0 is the bottom row, 109, not the row below it.
        const int x = RECT_X + static_cast<int>(u * RECT_SIZE);
        const int y = OUT_H - 1 - (RECT_Y + static_cast<int>(v * RECT_SIZE));
        return UiTestScene::IsLit(scene.renderer->ReadPixel(x, y));
    }
    // The upper bounds are exclusive: at full size the rows run from 120 - 10 - 100 = 10 up to but
    // not including 110. Smaller sizes keep the bottom-left corner.
    int LitInRect(int width = RECT_SIZE, int height = RECT_SIZE) const {
        return scene.CountPixels(UiTestScene::IsLit, RECT_X, OUT_H - RECT_Y - height, RECT_X + width, OUT_H - RECT_Y);
    }

    // Members are destroyed in reverse order: the scene first, then the sprites it points to, then
    // the folder that holds their files. Keep this order when adding members.
    testsupport::TempFolder folder;
    std::vector<std::unique_ptr<Sprite>> sprites;  // media outlive the scene that shows them
    UiTestScene scene{OUT_W, OUT_H};
};

// A sample point with a negative x means the case has no such point, as for a full image, which
// has no dark spot.
struct FillCase {
    const char* name;
    Image::Type type;
    Image::FillMethod method;
    int origin;
    float amount;
    bool clockwise;
    float coverage;     // of the rectangle
    float tolerance;    // of the coverage
    Vector2 lit, dark;  // sample points, fractions of the rectangle (v up)
};

TEST_F(ImageTest, FilledImagesCoverTheirShareOfTheRectangleFromTheOrigin) {
    using Type = Image::Type;
    using Method = Image::FillMethod;
    constexpr float COLUMN = 1.0f / RECT_SIZE;  // one column (or row) of slack
    // Origins count 0 left and 1 right for Horizontal, 0 bottom and 1 top for Vertical, and 0
    // bottom, 1 right, 2 top, 3 left for Radial360. Larger radial origins wrap: 7 % 4 = 3 starts
    // at the left, and half a clockwise turn from there covers the upper half. Three quarters
    // clockwise from the right passes bottom and left and leaves the top-right quarter dark.
    const FillCase cases[] = {
        {"HorizontalFromLeft", Type::Filled, Method::Horizontal, 0, 0.3f, true, 0.3f, COLUMN, {0.1f, 0.5f}, {0.5f, 0.5f}},
        {"HorizontalFromRight", Type::Filled, Method::Horizontal, 1, 0.3f, true, 0.3f, COLUMN, {0.9f, 0.5f}, {0.5f, 0.5f}},
        {"VerticalFromBottom", Type::Filled, Method::Vertical, 0, 0.5f, true, 0.5f, COLUMN, {0.5f, 0.25f}, {0.5f, 0.75f}},
        {"VerticalFromTop", Type::Filled, Method::Vertical, 1, 0.25f, true, 0.25f, COLUMN, {0.5f, 0.9f}, {0.5f, 0.5f}},
        {"RadialFromBottomClockwise", Type::Filled, Method::Radial360, 0, 0.5f, true, 0.5f, 0.02f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {"RadialFromBottomCounterClockwise", Type::Filled, Method::Radial360, 0, 0.5f, false, 0.5f, 0.02f, {0.75f, 0.5f}, {0.25f, 0.5f}},
        {"RadialQuarterFromTop", Type::Filled, Method::Radial360, 2, 0.25f, true, 0.25f, 0.02f, {0.75f, 0.75f}, {0.25f, 0.75f}},
        {"RadialThreeQuartersFromRight", Type::Filled, Method::Radial360, 1, 0.75f, true, 0.75f, 0.02f, {0.25f, 0.25f}, {0.75f, 0.75f}},
        {"RadialFromLeftOriginWrapsRound", Type::Filled, Method::Radial360, 7, 0.5f, true, 0.5f, 0.02f, {0.5f, 0.75f}, {0.5f, 0.25f}},
        {"RadialFull", Type::Filled, Method::Radial360, 0, 1.0f, true, 1.0f, 0.01f, {0.9f, 0.9f}, {-1, -1}},
        {"NothingAtZero", Type::Filled, Method::Horizontal, 0, 0.0f, true, 0.0f, 0, {-1, -1}, {0.1f, 0.5f}},
        {"SimpleIgnoresTheAmount", Type::Simple, Method::Horizontal, 0, 0.2f, true, 1.0f, 0, {0.9f, 0.5f}, {-1, -1}},
    };
    // One image serves all cases, so each case sets all five fill properties and inherits nothing
    // from the one before.
    Image& image = AddImage();
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        image.SetType(c.type);
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillAmount(c.amount);
        image.SetFillClockwise(c.clockwise);
        scene.Draw();
        const float covered = static_cast<float>(LitInRect()) / (RECT_SIZE * RECT_SIZE);
        // The added 1e-4 is one pixel in 10000; it gives the cases with zero tolerance room for
        // float rounding.
        EXPECT_NEAR(covered, c.coverage, c.tolerance + 1e-4f);
        // Equal counts for the whole target and the rectangle mean that no lit pixel lies outside.
        EXPECT_EQ(scene.CountPixels(UiTestScene::IsLit), LitInRect()) << "drawn outside the rectangle";
        if (c.lit.x >= 0) {
            EXPECT_TRUE(LitAt(c.lit.x, c.lit.y));
        }
        if (c.dark.x >= 0) {
            EXPECT_FALSE(LitAt(c.dark.x, c.dark.y));
        }
    }
}

TEST_F(ImageTest, ColourTintsAndItsAlphaBlendsOverWhatIsBelow) {
    Image& image = AddImage();
    // Without a sprite the image is a plain rectangle in its colour. Half-transparent red over
    // blue gives 1 * 0.5 red and 1 * 0.5 blue.
    image.SetColor({1, 0, 0, 0.5f});
    scene.Draw(Color::blue);
    const Color mixed = scene.renderer->ReadPixel(RECT_X + 50, OUT_H - RECT_Y - 50);
    // The tolerance is two steps of an 8-bit channel, for rounding in the blend.
    EXPECT_NEAR(mixed.r, 0.5f, 2 / 255.0f);
    EXPECT_NEAR(mixed.g, 0.0f, 2 / 255.0f);
    EXPECT_NEAR(mixed.b, 0.5f, 2 / 255.0f);

    // Two columns stretched over 100 pixels give a white left half and a grey right half. The tint
    // multiplies, so (0, 1, 1) leaves cyan on the left and (0, 0.5, 0.5) on the right; both are
    // sampled mid-half, away from the seam.
    image.SetSprite(&MakeSprite({Color::white, Color{0.5f, 0.5f, 0.5f}}, 2));
    image.SetColor({0, 1, 1, 1});
    scene.Draw();
    const Color left = scene.renderer->ReadPixel(RECT_X + 25, OUT_H - RECT_Y - 50);
    const Color right = scene.renderer->ReadPixel(RECT_X + 75, OUT_H - RECT_Y - 50);
    EXPECT_EQ(left, Color(0, 1, 1, 1)) << left;
    EXPECT_NEAR(right.r, 0.0f, 2 / 255.0f);
    EXPECT_NEAR(right.g, 0.5f, 2 / 255.0f);
    EXPECT_NEAR(right.b, 0.5f, 2 / 255.0f);
}

TEST_F(ImageTest, FillingCropsTheSpriteInsteadOfSqueezingIt) {
    Image& image = AddImage({RECT_SIZE, 50});
    // Each sprite column covers 25 pixels of the 100. Filling half from the right shows only the
    // last 50, which are both blue; squeezing the whole sprite into that half would bring red in.
    image.SetSprite(&MakeSprite({Color::red, Color::red, Color::blue, Color::blue}, 2));
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(Image::FillMethod::Horizontal);
    image.SetFillOrigin(1);
    image.SetFillAmount(0.5f);
    scene.Draw();
    auto isRed = [](const Color& c) { return c.r > 0.9f && c.b < 0.1f; };
    auto isBlue = [](const Color& c) { return c.b > 0.9f && c.r < 0.1f; };
    EXPECT_EQ(scene.CountPixels(isRed), 0);
    // The lit part is 50 x 50 pixels, give or take one column of 50.
    EXPECT_NEAR(scene.CountPixels(isBlue), 50 * 50, 50);
    EXPECT_TRUE(isBlue(scene.renderer->ReadPixel(RECT_X + 60, OUT_H - RECT_Y - 25)));
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteByThePivot) {
    Image& image = AddImage();
    // A 4 x 2 sprite is twice as wide as high, so inside 100 x 100 it becomes 100 x 50, half the
    // area; the tolerance below is one row.
    image.SetSprite(&MakeSprite({Color::white, Color::white, Color::white, Color::white}, 2));
    image.SetPreserveAspect(true);
    scene.Draw();
    EXPECT_NEAR(LitInRect(), RECT_SIZE * RECT_SIZE / 2, RECT_SIZE);
    EXPECT_TRUE(LitAt(0.5f, 0.25f));   // pivot at the bottom: the picture sits at the bottom
    EXPECT_FALSE(LitAt(0.5f, 0.75f));

    // Moving the pivot alone would shift the rectangle, so the anchored position moves to its
    // centre, (100, 60), as well. The rectangle stays put and the picture now spans v from 0.25 to
    // 0.75, dark above and below.
    image.GetRectTransform()->SetPivot({0.5f, 0.5f});
    image.GetRectTransform()->SetAnchoredPosition({RECT_X + RECT_SIZE / 2, RECT_Y + RECT_SIZE / 2});
    scene.Draw();
    EXPECT_TRUE(LitAt(0.5f, 0.5f));
    EXPECT_FALSE(LitAt(0.5f, 0.1f));
    EXPECT_FALSE(LitAt(0.5f, 0.9f));
}

TEST_F(ImageTest, RotationTurnsCounterClockwiseOnTheScreen) {
    // The bar reaches 50 pixels either way from its centre. At 45 degrees the offset (30, 30) is
    // about 42 along it, so that point is on the bar.
    RectTransform& rect = scene.AddElement("bar", {100, 60}, {100, 10});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetLocalRotation(45);
    rect.Owner().AddComponent<Image>();
    scene.Draw();
    // Screen (130, 90) is up and to the right of the centre (100, 60); renderer rows count down.
    EXPECT_TRUE(UiTestScene::IsLit(scene.renderer->ReadPixel(130, OUT_H - 90)));
    // Screen (130, 30) is the mirrored point, which a clockwise turn would light instead.
    EXPECT_FALSE(UiTestScene::IsLit(scene.renderer->ReadPixel(130, OUT_H - 30)));
    // Hit testing has to turn the same way as drawing.
    EXPECT_TRUE(rect.ContainsScreenPoint({130, 90}));
}

TEST_F(ImageTest, AnUnreadableSpriteDrawsNothingAndIsNamed) {
    Image& image = AddImage();
    Sprite missing;
    missing.SetFullPath(folder / "no-such-picture.png");
    image.SetSprite(&missing);
    scene.Draw();
    // An image without a sprite fills its rectangle, but one whose sprite fails to load must stay
    // empty.
    EXPECT_EQ(scene.CountPixels(UiTestScene::IsLit), 0);
    EXPECT_TRUE(scene.runner.Log().Contains(LogLevel::Warning, "no-such-picture.png"));
    // The sprite is local to this test while the scene lives on in the fixture, so the image lets
    // go of it first.
    image.SetSprite(nullptr);
}

}  // namespace
}  // namespace engine
