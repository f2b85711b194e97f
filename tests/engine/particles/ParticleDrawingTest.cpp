/*
 * Renders particle systems offscreen and reads single pixels back to check place, size, colour,
 * draw order and canvas handling. A test sets up its objects, steps the view to simulate and draw,
 * then probes points just inside and just outside the expected shape. The expected pixels follow
 * from the fixture's scale of 20 pixels per unit. The canvas test also installs a lookup shared by
 * the whole render system, which has to be removed again afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/particles/ParticleTestSupport.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using particletest::AddParticles;
using particletest::StillDot;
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

// Drawn offscreen through the default camera: 20 pixels per world unit, world (0, 0) at pixel
// (100, 100), world y up.
class ParticleDrawingTest : public ::testing::Test {
protected:
    // The fields are JSON members without outer braces, passed through StillDot. The object
    // belongs to the view's runner, so the returned reference is good only as long as the
    // fixture's view.
    ParticleSystem& AddAt(Vector3 position, const std::string& fields, const std::string& name = "Effect") {
        SceneObject& object = view_.Runner().CreateObject(name);
        object.GetTransform().SetLocalPosition(position);
        return AddParticles(object, StillDot(fields));
    }
    // The running count names the file, p0.png and then p1.png, so pictures in one test do not
    // overwrite each other. Sprites are held by pointer, so a returned reference survives growth
    // of the vector.
    Sprite& Picture(int width, int height, Rgba colour) {
        sprites_.push_back(rendertest::PngSprite(dir_ / ("p" + std::to_string(sprites_.size()) + ".png"), width, height,
                                                 Solid(colour)));
        return *sprites_.back();
    }
    Rgba Pixel(int x, int y) const { return view_.Pixel(x, y); }

    // Members are destroyed in reverse order: the view and its renderers go first, then the
    // sprites they point to, then the directory. Keep this order when adding members.
    TempDir dir_;
    std::vector<std::unique_ptr<Sprite>> sprites_;
    WorldView view_;
};

TEST_F(ParticleDrawingTest, WithoutASpriteAParticleIsASquareOfItsColourAndSize) {
    AddAt({2, 1}, R"("_startColor": "#FF0000", "_startSize": 1)");
    view_.Step();
    // World (2, 1) is pixel (140, 80); one unit is 20 pixels, so the square spans 130..149, 70..89.
    for (auto [x, y] : {std::pair{140, 80}, {131, 71}, {148, 88}}) {
        EXPECT_THAT(Pixel(x, y), NearRgba(RED, 0)) << x << "," << y;
    }
    // Four probes lie three pixels beyond each edge. The fifth is the world origin, where a system
    // that ignored its position would draw.
    for (auto [x, y] : {std::pair{127, 80}, {152, 80}, {140, 67}, {140, 92}, {100, 100}}) {
        EXPECT_THAT(Pixel(x, y), NearRgba(BLACK, 0)) << x << "," << y;
    }
}

TEST_F(ParticleDrawingTest, ASpriteIsTintedAndKeepsItsAspectWithItsLongerSideTheSize) {
    // White lets the tint show unchanged, so the drawn picture must be pure blue.
    Sprite& wide = Picture(20, 10, WHITE);
    ParticleSystem& system = AddAt({0, 0}, R"("_startColor": "#0000FF", "_startSize": 2)");
    system.SetSprite(&wide);
    view_.Step();
    // 2 units wide (40 pixels), 1 unit high (20 pixels) about the centre.
    for (auto [x, y] : {std::pair{100, 100}, {82, 92}, {117, 107}}) {
        EXPECT_THAT(Pixel(x, y), NearRgba(BLUE, 0)) << x << "," << y;
    }
    // Rows 86 and 113 would be covered if the picture were stretched to a 40 pixel square, which
    // spans 80 to 119, so they prove that the aspect is kept.
    for (auto [x, y] : {std::pair{100, 86}, {100, 113}, {77, 100}, {123, 100}}) {
        EXPECT_THAT(Pixel(x, y), NearRgba(BLACK, 0)) << x << "," << y;
    }
}

struct SortingCase {
    const char* name;
    int particleOrder;
    Rgba onTop;
};
// Makes gtest print the case name instead of the raw bytes of the struct; the other PrintTo
// overloads serve the same end.
void PrintTo(const SortingCase& c, std::ostream* out) { *out << c.name; }

class ParticleSortingTest : public ParticleDrawingTest, public ::testing::WithParamInterface<SortingCase> {};

TEST_P(ParticleSortingTest, ParticlesTakeTheirPlaceAmongSpritesBySortingOrder) {
    SpriteRenderer& sprite = view_.Runner().CreateWith<SpriteRenderer>("Sprite");
    sprite.SetSprite(&Picture(20, 20, RED));
    // 20 pixels at 20 per unit make a one unit sprite covering 90 to 109. The half unit particle
    // covers 95 to 104, so pixel 91 belongs to the sprite alone.
    sprite.SetPixelsPerUnit(20);
    sprite.SetSortingOrder(0);
    AddAt({0, 0}, R"("_startColor": "#00FF00", "_startSize": 0.5, "_sortingOrder": )" +
                      std::to_string(GetParam().particleOrder));
    view_.Step();
    EXPECT_THAT(Pixel(100, 100), NearRgba(GetParam().onTop, 0));
    EXPECT_THAT(Pixel(91, 100), NearRgba(RED, 0)) << "the sprite shows around the smaller particle";
}

// On equal order the object created later is drawn on top, and the particle object is created
// after the sprite.
INSTANTIATE_TEST_SUITE_P(Orders, ParticleSortingTest,
                         ::testing::Values(SortingCase{"Below", -1, RED}, SortingCase{"Above", 1, GREEN},
                                           SortingCase{"EqualKeepsHierarchyOrder", 0, GREEN}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleDrawingTest, ColourAndSizeFollowTheirCurvesOverTheLifetime) {
    // Colour keys list the colour first and the time second, while size keys start with the time.
    // Times are fractions of the lifetime, not seconds.
    AddAt({0, 0}, R"("_startLifetime": 2, "_startSize": 1, "_startColor": "#FFFFFF",
                     "_colorOverLifetime": {"colorKeys": [["#FF0000", 0], ["#0000FF", 1]]},
                     "_sizeOverLifetime": {"keys": [[0, 1, -1, -1], [1, 0, -1, -1]]})");
    view_.Step();
    EXPECT_THAT(Pixel(100, 100), NearRgba(RED, 1));
    EXPECT_THAT(Pixel(108, 100), NearRgba(RED, 1)) << "full size at first: 20 pixels";
    view_.Step(60);  // half its life
    // Halfway from red to blue is 127.5 in both channels, hence 128 with a small tolerance.
    EXPECT_THAT(Pixel(100, 100), NearRgba((Rgba{128, 0, 128}), 3));
    EXPECT_THAT(Pixel(103, 100), NearRgba((Rgba{128, 0, 128}), 3));
    // Pixel 107 was covered at full size, 90 to 109, but lies outside the halved square, 95 to
    // 104.
    EXPECT_THAT(Pixel(107, 100), NearRgba(BLACK, 0)) << "half size: 10 pixels";
}

struct SpaceCase {
    const char* name;
    const char* space;
    int drawnAtX;  // after the emitter moved from x = 2 to x = -2 units
};
void PrintTo(const SpaceCase& c, std::ostream* out) { *out << c.name; }

class ParticleSpaceTest : public ParticleDrawingTest, public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(ParticleSpaceTest, LocalParticlesMoveWithTheEmitterWorldOnesStayBehind) {
    ParticleSystem& system =
        AddAt({2, 0}, R"("_startColor": "#00FF00", "_simulationSpace": ")" + std::string(GetParam().space) + "\"");
    view_.Step();
    EXPECT_THAT(Pixel(140, 100), NearRgba(GREEN, 0));
    // x = -2 is pixel 100 - 40 = 60. A local particle is carried there, while a world particle
    // stays at 140.
    system.GetTransform().SetLocalPosition({-2, 0});
    view_.Step();
    EXPECT_THAT(Pixel(GetParam().drawnAtX, 100), NearRgba(GREEN, 0));
    // Checks whichever of the two places should now be empty, so a particle drawn at both would
    // fail.
    EXPECT_THAT(Pixel(GetParam().drawnAtX == 140 ? 60 : 140, 100), NearRgba(BLACK, 0));
}

INSTANTIATE_TEST_SUITE_P(Spaces, ParticleSpaceTest,
                         ::testing::Values(SpaceCase{"Local", "Local", 60}, SpaceCase{"World", "World", 140}),
                         [](const auto& info) { return std::string(info.param.name); });

// Places objects named "InCanvas" as if in a canvas scaled 2x whose own origin is at screen (50, 150).
std::optional<RenderSystem::CanvasPlacement> TestCanvas(const SceneObject& object) {
    // No placement means the object is not in a canvas, so the world pass draws it.
    if (object.Name() != "InCanvas") return std::nullopt;
    // The origin comes first, then the screen vectors for one canvas unit along x and along y,
    // each 2 pixels long.
    return RenderSystem::CanvasPlacement{{50, 150}, {2, 0}, {0, 2}};
}

// The lookup is global to RenderSystem, so it is cleared in the destructor, however the test ends.
// Otherwise later tests in the process would still see this canvas.
class CanvasLookupScope {
public:
    CanvasLookupScope() { RenderSystem::SetCanvasLookup(&TestCanvas); }
    ~CanvasLookupScope() { RenderSystem::SetCanvasLookup(nullptr); }
};

// Inside a canvas the world pass leaves the system out and the UI system draws it (here a pass
// stands in for the UI system), in screen pixels through its placement, in canvas units.
TEST_F(ParticleDrawingTest, InACanvasItDrawsInCanvasUnitsThroughItsPlacementAndNotInTheWorld) {
    CanvasLookupScope canvas;
    ParticleSystem& system =
        AddAt({0, 0}, R"("_startColor": "#FF0000", "_startSize": 6, "_startSpeed": 40, "_angle": 0,
                         "_simulationSpace": "World")",
              "InCanvas");
    AddAt({-3, -3}, R"("_startColor": "#0000FF")", "InWorld");
    // The pass holds the system by reference and runs on each drawn frame, so the system must live
    // as long as the view keeps drawing.
    view_.System().AddPass(100, [&](Renderer& renderer) {
        if (const auto placement = RenderSystem::CanvasPlacementOf(system.Owner())) {
            system.DrawInCanvas(renderer, *placement);
        }
    });
    view_.Step();
    // Screen (50, 150), y up, is pixel (50, 50); 6 canvas units are 12 pixels.
    EXPECT_THAT(Pixel(50, 50), NearRgba(RED, 0));
    // The 12 pixel square covers 44 to 55, so 45 is just inside and 58 just outside.
    EXPECT_THAT(Pixel(45, 45), NearRgba(RED, 0));
    EXPECT_THAT(Pixel(58, 50), NearRgba(BLACK, 0));
    // World (-3, -3) is pixel (100 - 60, 100 + 60).
    EXPECT_THAT(Pixel(40, 160), NearRgba(BLUE, 0)) << "a system outside the canvas is in the world";

    view_.Step(15);  // a quarter second at 40 canvas units a second, upwards: 10 units, 20 pixels
    EXPECT_THAT(Pixel(50, 30), NearRgba(RED, 0));
    EXPECT_THAT(Pixel(50, 50), NearRgba(BLACK, 0));
}

}  // namespace
}  // namespace engine
