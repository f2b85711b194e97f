/*
 * Draws sprites into a test world view and reads single pixels back to check where a picture
 * lands, what colour it has and what covers it; the camera tests at the end check mapping
 * arithmetic and the choice of main camera without drawing. The sprite fixture writes a picture to
 * a PNG file, loads it as a sprite and puts a renderer for it on a new scene object. A test must
 * finish its setup before it steps the view, and it samples pixels only after that. The
 * parameterised suites inherit the fixture and add a table of cases.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using rendertest::BLACK;
using rendertest::BLUE;
using rendertest::GREEN;
using rendertest::NearRgba;
using rendertest::RED;
using rendertest::Rgba;
using rendertest::Solid;
using rendertest::TempDir;
using rendertest::WHITE;
using rendertest::WorldView;

// With the default camera the world origin falls on this column and row, pixel 100. At 20 pixels
// per unit, world x = -3 is then column 40.
constexpr int CENTRE = WorldView::SIZE / 2;

// A world view with sprites read from PNG files written for the test. Pictures are 20 x 20 pixels
// at 20 pixels per unit: one world unit, 20 output pixels at the default camera.
class SpriteRendererTest : public ::testing::Test {
protected:
    // The file name takes its number from the sprites made so far, so two pictures in one test do
    // not share a file. The returned reference stays good when sprites_ grows, because the vector
    // moves the owning pointers and not the sprites.
    Sprite& Picture(int width, int height, const std::function<Rgba(int, int)>& pixel) {
        const auto file = dir_ / ("picture" + std::to_string(sprites_.size()) + ".png");
        sprites_.push_back(rendertest::PngSprite(file, width, height, pixel));
        return *sprites_.back();
    }
    // The position is local, so with a parent it is relative to that parent. The renderer is
    // handed the sprite's address, while sprites_ keeps the ownership.
    SpriteRenderer& Add(Sprite& sprite, Vector3 position = {0, 0}, SceneObject* parent = nullptr) {
        SceneObject& object = view_.Runner().CreateObject("Sprite", parent);
        object.GetTransform().SetLocalPosition(position);
        auto& renderer = object.AddComponent<SpriteRenderer>();
        renderer.SetSprite(&sprite);
        renderer.SetPixelsPerUnit(20);
        return renderer;
    }
    // The run of sprite-coloured pixels across the row through the centre.
    int DrawnWidth(Rgba background) {
        int count = 0;
        for (int x = 0; x < WorldView::SIZE; ++x) {
            // Any colour other than the given one counts, so the caller passes the colour the
            // camera clears to.
            if (view_.Pixel(x, CENTRE) != background) ++count;
        }
        return count;
    }

    // Members are destroyed in reverse order: first the view with its renderers, then the sprites
    // whose addresses those renderers were given, and last the folder the PNG files were written
    // to. Keep this order when adding members.
    TempDir dir_;
    std::vector<std::unique_ptr<Sprite>> sprites_;
    WorldView view_;
};

TEST_F(SpriteRendererTest, DrawsAtItsWorldPositionWithWorldYUp) {
    Add(Picture(20, 20, Solid(RED)), {2, 1});
    view_.Step();
    // World (2, 1) is 40 pixels right of and 20 pixels above the centre.
    EXPECT_THAT(view_.Pixel(140, 80), NearRgba(RED, 0));
    // The sprite covers columns 130 to 149 and rows 70 to 89, and the next two points lie near
    // opposite corners. Of the black ones, (140, 120) is where the sprite would land if world y
    // ran down; the other two lie just past its lower and left edges.
    EXPECT_THAT(view_.Pixel(131, 71), NearRgba(RED, 0));
    EXPECT_THAT(view_.Pixel(148, 88), NearRgba(RED, 0));
    EXPECT_THAT(view_.Pixel(140, 120), NearRgba(BLACK, 0));
    EXPECT_THAT(view_.Pixel(140, 93), NearRgba(BLACK, 0));
    EXPECT_THAT(view_.Pixel(127, 80), NearRgba(BLACK, 0));
}

// The uncovered points catch a sprite that is drawn too large, not turned, or hung from the wrong
// pivot; the covered points alone would accept one that fills the view.
struct PlacementCase {
    const char* name;
    float rotation;
    Vector3 scale;
    Vector2 pivot;
    std::vector<std::pair<int, int>> covered;   // pixels the sprite must cover
    std::vector<std::pair<int, int>> uncovered;  // and must leave alone
};
// GoogleTest finds this by argument-dependent lookup and uses it to show the case in a failure
// message, so it has to stay in the namespace of PlacementCase.
void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class SpritePlacementTest : public SpriteRendererTest, public ::testing::WithParamInterface<PlacementCase> {};

// The picture is 2 x 1 units (40 x 20 pixels), centred on the origin at pixel (100, 100) unless the
// case says otherwise.
TEST_P(SpritePlacementTest, CoversThePixelsOfItsRotatedScaledRectangle) {
    const PlacementCase& c = GetParam();
    SpriteRenderer& sprite = Add(Picture(40, 20, Solid(GREEN)));
    sprite.GetTransform().SetLocalRotation(c.rotation);
    sprite.GetTransform().SetLocalScale(c.scale);
    sprite.SetPivot(c.pivot);
    view_.Step();
    for (auto [x, y] : c.covered) EXPECT_THAT(view_.Pixel(x, y), NearRgba(GREEN, 0)) << "at " << x << ", " << y;
    for (auto [x, y] : c.uncovered) EXPECT_THAT(view_.Pixel(x, y), NearRgba(BLACK, 0)) << "at " << x << ", " << y;
}

// Upright, the picture covers columns 80 to 119 and rows 90 to 109; a quarter turn swaps the two
// ranges. About a centred pivot, turns of 90 and -90 cover the same pixels, so only the last case
// shows the direction: the rectangle lies right of and above its bottom-left pivot, and turning it
// anticlockwise puts it at columns 80 to 99 and rows 60 to 99. The names become part of the test
// names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Transforms, SpritePlacementTest,
    ::testing::Values(
        PlacementCase{"Upright", 0, {1, 1, 1}, {0.5f, 0.5f}, {{82, 100}, {117, 100}, {100, 92}}, {{100, 85}, {100, 115}, {78, 100}}},
        PlacementCase{"QuarterTurn", 90, {1, 1, 1}, {0.5f, 0.5f}, {{100, 82}, {100, 117}, {92, 100}, {107, 100}}, {{85, 100}, {115, 100}, {100, 78}}},
        PlacementCase{"QuarterTurnClockwise", -90, {1, 1, 1}, {0.5f, 0.5f}, {{100, 82}, {100, 117}}, {{85, 100}, {115, 100}}},
        PlacementCase{"ScaledWide", 0, {2, 1, 1}, {0.5f, 0.5f}, {{62, 100}, {137, 100}}, {{58, 100}, {142, 100}, {100, 85}}},
        PlacementCase{"QuarterTurnScaledTall", 90, {1, 2, 1}, {0.5f, 0.5f}, {{100, 82}, {82, 100}, {117, 100}}, {{100, 78}, {78, 100}}},
        PlacementCase{"PivotBottomLeft", 0, {1, 1, 1}, {0, 0}, {{102, 98}, {138, 82}}, {{98, 98}, {102, 102}, {142, 90}, {120, 78}}},
        PlacementCase{"PivotBottomLeftQuarterTurn", 90, {1, 1, 1}, {0, 0}, {{98, 98}, {82, 62}}, {{102, 98}, {98, 102}, {78, 80}, {90, 58}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The two colours are those expected on screen after flip and rotation. The quadrants all differ
// in colour, so one diagonal pair is enough to tell the four flip combinations apart.
struct FlipCase {
    bool flipX, flipY;
    float rotation;
    Rgba topLeft, bottomRight;
};
void PrintTo(const FlipCase& c, std::ostream* out) {
    *out << "flipX " << c.flipX << ", flipY " << c.flipY << ", rotation " << c.rotation;
}

class SpriteFlipTest : public SpriteRendererTest, public ::testing::WithParamInterface<FlipCase> {};

// Quadrants of the picture: red top-left, green top-right, blue bottom-left, white bottom-right.
TEST_P(SpriteFlipTest, FlipMirrorsThePictureInPlace) {
    const FlipCase& c = GetParam();
    SpriteRenderer& sprite = Add(Picture(20, 20, [](int x, int y) {
        return y < 10 ? (x < 10 ? RED : GREEN) : (x < 10 ? BLUE : WHITE);
    }));
    sprite.SetFlipX(c.flipX);
    sprite.SetFlipY(c.flipY);
    sprite.GetTransform().SetLocalRotation(c.rotation);
    view_.Step();
    // The sprite covers 90 to 109 both ways, so 94 and 106 fall in opposite quadrants, and column
    // 88 is just outside its left edge.
    EXPECT_THAT(view_.Pixel(94, 94), NearRgba(c.topLeft, 0));
    EXPECT_THAT(view_.Pixel(106, 106), NearRgba(c.bottomRight, 0));
    EXPECT_THAT(view_.Pixel(88, 100), NearRgba(BLACK, 0)) << "a flip keeps the picture where it was";
}

// In the last case flipX swaps the columns, which makes the top row green, red and the bottom row
// white, blue. Half a turn then brings blue to the top left and green to the bottom right, the
// same result as flipY alone.
INSTANTIATE_TEST_SUITE_P(Flips, SpriteFlipTest,
                         ::testing::Values(FlipCase{false, false, 0, RED, WHITE}, FlipCase{true, false, 0, GREEN, BLUE},
                                           FlipCase{false, true, 0, BLUE, GREEN}, FlipCase{true, true, 0, WHITE, RED},
                                           FlipCase{false, false, 180, WHITE, RED},
                                           FlipCase{true, false, 180, BLUE, GREEN}));

struct OrderCase {
    const char* name;
    int firstOrder, secondOrder;  // the first is created first (earlier in the hierarchy)
    Rgba onTop;
};
void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

class SpriteOrderTest : public SpriteRendererTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SpriteOrderTest, SortingOrderDecidesWhichIsOnTop) {
    const OrderCase& c = GetParam();
    Add(Picture(20, 20, Solid(RED))).SetSortingOrder(c.firstOrder);
    // Half a unit is 10 pixels, so this sprite covers columns 100 to 119 and the first one 90 to
    // 109. Column 105 is in the overlap, while 93 and 117 belong to one sprite each and show that
    // both were drawn.
    Add(Picture(20, 20, Solid(BLUE)), {0.5f, 0}).SetSortingOrder(c.secondOrder);
    view_.Step();
    EXPECT_THAT(view_.Pixel(105, 100), NearRgba(c.onTop, 0));
    EXPECT_THAT(view_.Pixel(93, 100), NearRgba(RED, 0));
    EXPECT_THAT(view_.Pixel(117, 100), NearRgba(BLUE, 0));
}

// The higher order wins whichever sprite was created first: 5 beats -2. With equal orders the
// later one in the hierarchy is drawn last and ends on top.
INSTANTIATE_TEST_SUITE_P(Orders, SpriteOrderTest,
                         ::testing::Values(OrderCase{"HigherSecond", 0, 1, BLUE}, OrderCase{"HigherFirst", 5, -2, RED},
                                           OrderCase{"EqualKeepsHierarchyOrder", 3, 3, BLUE},
                                           OrderCase{"NegativeBelowDefault", -1, 0, BLUE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteRendererTest, EqualOrdersDrawChildrenOverTheirParentsInHierarchyOrder) {
    SpriteRenderer& parent = Add(Picture(20, 20, Solid(RED)));
    // Green covers columns 80 to 99 and blue 100 to 119, while the red parent spans 90 to 109.
    // Column 95 is thus shared by red and green, column 105 by red and blue.
    Add(Picture(20, 20, Solid(GREEN)), {-0.5f, 0});
    Add(Picture(20, 20, Solid(BLUE)), {0.5f, 0}, &parent.Owner());
    view_.Step();
    // The blue child of the first root draws before the second root, so green covers it.
    EXPECT_THAT(view_.Pixel(95, 100), NearRgba(GREEN, 0));
    EXPECT_THAT(view_.Pixel(105, 100), NearRgba(BLUE, 0));
}

TEST_F(SpriteRendererTest, HalvingTheOrthographicSizeDoublesTheDrawnSize) {
    Add(Picture(20, 20, Solid(RED)));
    view_.Step();
    EXPECT_EQ(DrawnWidth(BLACK), 20);
    // The orthographic size is half the visible height in units. At 2.5 the 200 rows show 5 units
    // of 40 pixels each; at 10 they show 20 units of 10 pixels each.
    view_.MainCamera().SetOrthographicSize(2.5f);
    view_.Step();
    EXPECT_EQ(DrawnWidth(BLACK), 40);
    view_.MainCamera().SetOrthographicSize(10);
    view_.Step();
    EXPECT_EQ(DrawnWidth(BLACK), 10);
}

TEST_F(SpriteRendererTest, CameraPositionAndBackgroundShapeTheView) {
    Add(Picture(20, 20, Solid(RED)), {3, 0});
    // With the camera at x = 3 the sprite sits on the centre column, and the centre pixel itself
    // is left empty to show the background.
    view_.MainCamera().GetTransform().SetPosition({3, 2});
    view_.MainCamera().SetBackgroundColor(Color::blue);
    view_.Step();
    // The sprite is 2 units below the camera's centre.
    EXPECT_THAT(view_.Pixel(100, 140), NearRgba(RED, 0));
    EXPECT_THAT(view_.Pixel(100, 100), NearRgba(BLUE, 0));
}

TEST_F(SpriteRendererTest, TintAndAlphaMultiplyThePicture) {
    Add(Picture(20, 20, Solid(WHITE))).SetColor({1, 1, 0, 0.5f});
    view_.MainCamera().SetBackgroundColor(Color::blue);
    view_.Step();
    // White times the tint is yellow (255, 255, 0). At half alpha over blue (0, 0, 255) every
    // channel comes to 127.5, so the tolerance of 2 allows for rounding.
    EXPECT_THAT(view_.Pixel(100, 100), NearRgba((Rgba{128, 128, 127}), 2));
}

TEST_F(SpriteRendererTest, OnlyActiveEnabledSpritesWithAPictureDraw) {
    // Positions -3, 0 and 3 map to columns 40, 100 and 160, so the disabled, the inactive and the
    // destroyed sprite each have a pixel of their own.
    Add(Picture(20, 20, Solid(RED)), {-3, 0}).SetEnabled(false);
    Add(Picture(20, 20, Solid(RED)), {0, 0}).Owner().SetActive(false);
    SpriteRenderer& destroyed = Add(Picture(20, 20, Solid(RED)), {3, 0});
    view_.Runner().CreateObject("Empty").AddComponent<SpriteRenderer>();
    engine::Destroy(destroyed.Owner());  // pending until the end of the frame it is drawn in
    view_.Step();
    for (int x : {40, 100, 160}) EXPECT_THAT(view_.Pixel(x, 100), NearRgba(BLACK, 0)) << "at x " << x;
}

TEST_F(SpriteRendererTest, WithoutACameraTheWorldIsNotDrawn) {
    Add(Picture(20, 20, Solid(RED)));
    // The blue is set so that a black centre pixel shows that a disabled camera does not clear the
    // output to its background either.
    view_.MainCamera().SetBackgroundColor(Color::blue);
    view_.MainCamera().SetEnabled(false);
    view_.Step();
    EXPECT_THAT(view_.Pixel(100, 100), NearRgba(BLACK, 0));
}

TEST_F(SpriteRendererTest, WorldCornersFollowTheTransformChain) {
    SceneObject& parent = view_.Runner().CreateObject("Parent");
    parent.GetTransform().SetLocalPosition({1, 1});
    parent.GetTransform().SetLocalScale({2, 2, 1});
    // The parent's scale doubles the local offset: (1, 0) becomes (2, 0), and adding the parent's
    // (1, 1) puts the sprite's centre at (3, 1).
    SpriteRenderer& sprite = Add(Picture(20, 20, Solid(RED)), {1, 0}, &parent);
    const auto corners = sprite.WorldCorners(20, 10);  // 1 x 0.5 units, twice that in the world
    // The corners run from the top left clockwise as seen with y up. The parentheses keep the
    // preprocessor from splitting the braced value at its comma.
    EXPECT_EQ(corners[0], (Vector2{2, 1.5f}));
    EXPECT_EQ(corners[1], (Vector2{4, 1.5f}));
    EXPECT_EQ(corners[2], (Vector2{4, 0.5f}));
    EXPECT_EQ(corners[3], (Vector2{2, 0.5f}));
}

struct CameraMapCase {
    Vector3 cameraPosition;
    float size;
    Vector3 world;
    Vector2 pixel;  // renderer pixels, y down, for a 200 x 100 output
};

class CameraMapTest : public ::testing::TestWithParam<CameraMapCase> {};

TEST_P(CameraMapTest, MapsWorldToPixelsAndScreenAndBack) {
    const CameraMapCase& c = GetParam();
    HeadlessRunner runner;
    Camera& camera = runner.CreateWith<Camera>("Camera");
    camera.GetTransform().SetPosition(c.cameraPosition);
    camera.SetOrthographicSize(c.size);
    // The mapping depends on the output size: 100 rows at size 5 give 10 pixels per unit. In the
    // last case size 2.5 gives 20, so a point one unit right of and above the camera lands at (100
    // + 20, 50 - 20).
    camera.SetOutputSize({200, 100});
    EXPECT_EQ(camera.WorldToPixel(c.world), c.pixel);
    EXPECT_EQ(camera.WorldToScreen(c.world), (Vector2{c.pixel.x, 100 - c.pixel.y}));
    // Only x and y are compared on the way back, since a pixel carries no depth.
    EXPECT_EQ(camera.PixelToWorld(c.pixel).XY(), c.world.XY());
    EXPECT_EQ(camera.ScreenToWorld({c.pixel.x, 100 - c.pixel.y}).XY(), c.world.XY());
}

INSTANTIATE_TEST_SUITE_P(Views, CameraMapTest,
                         ::testing::Values(CameraMapCase{{0, 0}, 5, {0, 0}, {100, 50}},
                                           CameraMapCase{{0, 0}, 5, {10, 5}, {200, 0}},
                                           CameraMapCase{{0, 0}, 5, {-10, -5}, {0, 100}},
                                           CameraMapCase{{2, -1}, 5, {2, -1}, {100, 50}},
                                           CameraMapCase{{2, -1}, 2.5f, {3, 0}, {120, 30}}));

TEST(CameraTest, MainIsTheFirstActiveEnabledCamera) {
    HeadlessRunner runner;
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& off = runner.CreateWith<Camera>("Off");
    off.SetEnabled(false);
    Camera& first = runner.CreateWith<Camera>("First");
    runner.CreateWith<Camera>("Second");
    EXPECT_EQ(Camera::Main(), &first);
    // Deactivating the owner drops a camera out just as disabling the component does, and the
    // choice moves on to the next one in creation order.
    first.Owner().SetActive(false);
    EXPECT_EQ(Camera::Main()->Owner().Name(), "Second");
}

}  // namespace
}  // namespace engine
