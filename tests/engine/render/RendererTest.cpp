/*
 * Draws into small offscreen renderers and reads single pixels back to pin down blending, texture
 * mapping, clipping, letterboxing, sprite loading and screenshots. Test coordinates have y growing
 * downwards, and the probe pixels are mostly picked just inside and just outside an edge. The
 * parameterised tests send the same picture through different draw calls and expect the same
 * result from each. Reads through PixelAt use output pixels, while draws and clips use viewport
 * pixels; the two differ once letterboxing is on.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/Errors.h"
#include "engine/base/LogCapture.h"
#include "engine/render/Renderer.h"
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
using rendertest::ToColor;
using rendertest::WHITE;

// For blended colours, where half of 255 is 127.5 and may come out as 127 or 128 depending on the
// draw path.
constexpr int TOLERANCE = 2;

// Corners run clockwise from the top left. DrawTextured pairs its texture coordinates with them in
// this order.
std::array<Vector2, 4> Square(float left, float top, float size) {
    return {Vector2{left, top}, Vector2{left + size, top}, Vector2{left + size, top + size},
            Vector2{left, top + size}};
}

std::unique_ptr<Texture> TextureOf(Renderer& renderer, int width, int height,
                                   const std::function<Rgba(int, int)>& pixel) {
    SDL_Surface* surface = rendertest::MakeSurface(width, height, pixel);
    auto texture = renderer.CreateTexture(surface);
    // Can be freed at once, as the texture is drawn from after the surface has gone.
    SDL_FreeSurface(surface);
    return texture;
}

enum class Shape { UntexturedQuad, TexturedQuad, Triangles, Rect };

// A single colour drawn over a plain background. Background and expected result are in bytes, the
// tint in fractions from 0 to 1.
struct BlendCase {
    const char* name;
    Shape shape;
    Rgba background;
    Color tint;
    Rgba expected;
};
// Shows the case by name in failure messages.
void PrintTo(const BlendCase& c, std::ostream* out) { *out << c.name; }

class BlendTest : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BlendTest, SemiTransparentDrawBlendsOverTheBackground) {
    const BlendCase& c = GetParam();
    auto renderer = Renderer::CreateOffscreen(40, 40);
    auto white = TextureOf(*renderer, 4, 4, Solid(WHITE));
    renderer->Clear(ToColor(c.background));
    // Each branch covers the same square, pixels 10 to 29 both ways, so one set of probes below
    // serves them all.
    switch (c.shape) {
        case Shape::UntexturedQuad:
            renderer->DrawQuad(nullptr, Square(10, 10, 20), {0, 0, 1, 1}, c.tint);
            break;
        case Shape::TexturedQuad:
            renderer->DrawQuad(white.get(), Square(10, 10, 20), {0, 0, 1, 1}, c.tint);
            break;
        case Shape::Triangles: {
            const std::vector<Vertex> vertices{{{10, 10}, c.tint, {}}, {{30, 10}, c.tint, {}},
                                               {{30, 30}, c.tint, {}}, {{10, 30}, c.tint, {}}};
            // Two triangles sharing corners 0 and 2, split along the diagonal from top left to
            // bottom right.
            renderer->DrawTriangles(nullptr, vertices, {0, 1, 2, 0, 2, 3});
            break;
        }
        case Shape::Rect:
            renderer->FillRect({10, 10, 20, 20}, c.tint);
            break;
    }
    // (20, 20) lies on the diagonal the two triangles share, where a pixel blended twice would
    // show: quarter green over black would reach about 112 instead of 64. (15, 25) lies inside the
    // lower left triangle.
    EXPECT_THAT(PixelAt(*renderer, 20, 20), NearRgba(c.expected, TOLERANCE));
    EXPECT_THAT(PixelAt(*renderer, 15, 25), NearRgba(c.expected, TOLERANCE));
    // Outside the square the background must be untouched, hence no tolerance.
    EXPECT_THAT(PixelAt(*renderer, 5, 20), NearRgba(c.background, 0));
    EXPECT_THAT(PixelAt(*renderer, 35, 35), NearRgba(c.background, 0));
}

// Each channel is tint times alpha plus background times the rest. Half red over white gives red
// 127.5 + 127.5 = 255 and green 0 + 127.5, so about 127; three quarters blue over white leaves
// 63.75, about 64, in red and green. A white texture takes on the tint's colour, so the textured
// cases follow the same sum. The lambda uses the case names as test names, which must be unique.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BlendTest,
    ::testing::Values(BlendCase{"RedHalfOverWhite", Shape::UntexturedQuad, WHITE, {1, 0, 0, 0.5f}, {255, 127, 127}},
                      BlendCase{"TintedTextureOverRed", Shape::TexturedQuad, RED, {0, 0, 1, 0.5f}, {127, 0, 127}},
                      BlendCase{"QuarterGreenOverBlack", Shape::Triangles, BLACK, {0, 1, 0, 0.25f}, {0, 64, 0}},
                      BlendCase{"OpaqueTextureTint", Shape::TexturedQuad, BLACK, {1, 0.5f, 0, 1}, {255, 128, 0}},
                      BlendCase{"RectThreeQuartersBlue", Shape::Rect, WHITE, {0, 0, 1, 0.75f}, {64, 64, 255}},
                      BlendCase{"FullyTransparent", Shape::TexturedQuad, BLUE, {1, 1, 1, 0}, BLUE}),
    [](const auto& info) { return std::string(info.param.name); });

// Upright quads of whole texels take SDL's texture copy, everything else triangles; both must agree.
enum class TexturePath { Quad, Triangles };

// Draws the same square along either path. The uv rectangle is in fractions of the texture, as
// left, top, width and height, and the white tint leaves the texels' colours alone.
void DrawTextured(Renderer& renderer, TexturePath path, const Texture& texture, float left, float top, float size,
                  const PixelRect& uv) {
    if (path == TexturePath::Quad) {
        renderer.DrawQuad(&texture, Square(left, top, size), uv, Color::white);
        return;
    }
    const auto corners = Square(left, top, size);
    // Vertices need the right and bottom edges, not a size: {0.5, 0.5, 0.5, 0.5} ends at u1 = 1
    // and v1 = 1.
    const float u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    const std::vector<Vertex> vertices{{corners[0], Color::white, {uv.x, uv.y}},
                                       {corners[1], Color::white, {u1, uv.y}},
                                       {corners[2], Color::white, {u1, v1}},
                                       {corners[3], Color::white, {uv.x, v1}}};
    renderer.DrawTriangles(&texture, vertices, {0, 1, 2, 0, 2, 3});
}

class TexturePathTest : public ::testing::TestWithParam<TexturePath> {};

TEST_P(TexturePathTest, TextureShowsItsPixelsTheRightWayUpAndUvPicksAPart) {
    auto renderer = Renderer::CreateOffscreen(40, 40);
    // 2 x 2: red, green on top; blue, white below.
    auto texture = TextureOf(*renderer, 2, 2, [](int x, int y) {
        return y == 0 ? (x == 0 ? RED : GREEN) : (x == 0 ? BLUE : WHITE);
    });
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 2);

    renderer->Clear(Color::black);
    // Two texels over 20 pixels give each a 10 x 10 block, and the probes sit in the middle of the
    // four blocks.
    DrawTextured(*renderer, GetParam(), *texture, 0, 0, 20, {0, 0, 1, 1});
    EXPECT_THAT(PixelAt(*renderer, 5, 5), NearRgba(RED, 0));
    EXPECT_THAT(PixelAt(*renderer, 15, 5), NearRgba(GREEN, 0));
    EXPECT_THAT(PixelAt(*renderer, 5, 15), NearRgba(BLUE, 0));
    EXPECT_THAT(PixelAt(*renderer, 15, 15), NearRgba(WHITE, 0));

    // The bottom-right texel alone, stretched over the quad.
    DrawTextured(*renderer, GetParam(), *texture, 20, 20, 20, {0.5f, 0.5f, 0.5f, 0.5f});
    // Probes near opposite corners of the square: a neighbouring texel bleeding in at the top
    // left, or a wrong uv offset, would show as another colour.
    EXPECT_THAT(PixelAt(*renderer, 22, 22), NearRgba(WHITE, 0));
    EXPECT_THAT(PixelAt(*renderer, 37, 37), NearRgba(WHITE, 0));
    // The top row, stretched: green on the right half.
    DrawTextured(*renderer, GetParam(), *texture, 20, 0, 20, {0, 0, 1, 0.5f});
    // Row 18 is close to the lower edge, where blue or white from the texture's second row would
    // appear if the stretch went past v = 0.5.
    EXPECT_THAT(PixelAt(*renderer, 22, 18), NearRgba(RED, 0));
    EXPECT_THAT(PixelAt(*renderer, 37, 18), NearRgba(GREEN, 0));
}

// Both paths run through the same expectations, which is how they are shown to agree.
INSTANTIATE_TEST_SUITE_P(Paths, TexturePathTest, ::testing::Values(TexturePath::Quad, TexturePath::Triangles),
                         [](const auto& info) { return info.param == TexturePath::Quad ? "Quad" : "Triangles"; });

// A 40 x 80 output (a portrait window) is letterboxed to a 40 x 22 viewport on rows 29..50.
enum class EdgeDraw { Fill, TranslucentFill, StretchedCopy, StretchedTriangles };

class LetterboxDrawTest : public ::testing::TestWithParam<EdgeDraw> {};

TEST_P(LetterboxDrawTest, DrawsLandInTheViewportAndStopAtItsEdges) {
    auto renderer = Renderer::CreateOffscreen(40, 80);
    // Until letterboxing is switched on, the viewport is the whole output.
    EXPECT_EQ(renderer->GetViewport(), Viewport::Whole(40, 80));
    renderer->SetLetterboxed(true);
    // (80 - 22) / 2 = 29 rows of bar above and as many below. From here on Width and Height give
    // the viewport's size and not the output's.
    ASSERT_EQ(renderer->GetViewport(), (Viewport{40, 80, 0, 29, 40, 22}));
    EXPECT_EQ(renderer->Width(), 40);
    EXPECT_EQ(renderer->Height(), 22);
    const Rgba bar{10, 10, 30};
    renderer->SetBarColor(ToColor(bar));
    // Red on top; blue, green below: a shifted stretch would show red inside the viewport.
    auto texture = TextureOf(*renderer, 2, 2, [](int x, int y) { return y == 0 ? RED : (x == 0 ? BLUE : GREEN); });
    // Whitens the viewport and leaves the bars in their own colour, so a draw that strays out of
    // the viewport shows up on either.
    renderer->Clear(Color::white);
    Rgba left = RED, right = RED;
    // A 20 x 20 square whose upper half lies above the viewport.
    switch (GetParam()) {
        case EdgeDraw::Fill:
            // Viewport rows -10 to 9 are output rows 19 to 38. The ten above row 29 must be cut
            // off.
            renderer->FillRect({10, -10, 20, 20}, Color::red);
            break;
        case EdgeDraw::TranslucentFill:
            renderer->FillRect({10, -10, 20, 20}, {1, 0, 0, 0.5f});
            left = right = {255, 127, 127};
            break;
        case EdgeDraw::StretchedCopy:
        case EdgeDraw::StretchedTriangles:
            // The texture's red upper half falls on the ten hidden rows, so the visible part is
            // its lower half: blue in columns 10 to 19, green in 20 to 29. If the picture were
            // squeezed into the visible part instead of cut, red would show.
            DrawTextured(*renderer, GetParam() == EdgeDraw::StretchedCopy ? TexturePath::Quad : TexturePath::Triangles,
                         *texture, 10, -10, 20, {0, 0, 1, 1});
            left = BLUE;
            right = GREEN;
            break;
    }
    // Output row 29 is the viewport's first row and 37 its ninth, still inside the square.
    EXPECT_THAT(PixelAt(*renderer, 15, 29), NearRgba(left, TOLERANCE));
    EXPECT_THAT(PixelAt(*renderer, 15, 37), NearRgba(left, TOLERANCE));
    EXPECT_THAT(PixelAt(*renderer, 25, 37), NearRgba(right, TOLERANCE));
    EXPECT_THAT(PixelAt(*renderer, 5, 37), NearRgba(WHITE, 0));
    // Rows 28 and 51 touch the viewport on either side, and row 20 lies where the cut-off part of
    // the square would have been.
    for (const int row : {0, 20, 28, 51, 79}) EXPECT_THAT(PixelAt(*renderer, 15, row), NearRgba(bar, 0)) << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(Draws, LetterboxDrawTest,
                         ::testing::Values(EdgeDraw::Fill, EdgeDraw::TranslucentFill, EdgeDraw::StretchedCopy,
                                           EdgeDraw::StretchedTriangles));

TEST(RendererTest, ALetterboxedClipIsInViewportPixelsAndTheScreenshotIsTheWholeOutput) {
    TempDir folder;
    auto renderer = Renderer::CreateOffscreen(40, 80);
    renderer->SetLetterboxed(true);
    // The left half of the viewport at its full height: columns 0 to 19, output rows 29 to 50.
    renderer->SetClip(PixelRect{0, 0, 20, 22});
    // Clear ignores the clip and leaves it in place.
    renderer->Clear(Color::blue);
    renderer->FillRect({0, 0, 40, 22}, Color::red);
    renderer->SetClip(std::nullopt);
    // Output row 40 is viewport row 11. The fill asked for the full width, so blue at column 35 is
    // the clip's doing, and row 10 lies in the upper bar, black as no bar colour was set.
    EXPECT_THAT(PixelAt(*renderer, 5, 40), NearRgba(RED, 0));
    EXPECT_THAT(PixelAt(*renderer, 35, 40), NearRgba(BLUE, 0));
    EXPECT_THAT(PixelAt(*renderer, 5, 10), NearRgba(BLACK, 0));
    ASSERT_TRUE(renderer->SaveScreenshot(folder / "shot.png"));
    SDL_Surface* shot = IMG_Load((folder / "shot.png").string().c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 40);
    EXPECT_EQ(rgba->h, 80);
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    // Channel 0 is red and 2 is blue. Rows are found by pitch, as they may be padded.
    const auto byte = [&](int x, int y, int channel) { return pixels[y * rgba->pitch + x * 4 + channel]; };
    EXPECT_EQ(byte(5, 10, 0), 0);      // a bar
    EXPECT_EQ(byte(5, 40, 0), 255);    // red inside the clip
    EXPECT_EQ(byte(35, 40, 2), 255);   // blue outside it
    SDL_FreeSurface(rgba);
}

// Opaque fills on the offscreen surface are written directly (SDL's own fill is far slower for
// small rectangles); they must land exactly where a blended fill would and respect the clip and
// the order of earlier draws.
TEST(RendererTest, OpaqueFillCoversPixelCentresInsideRespectsClipAndDrawOrder) {
    auto renderer = Renderer::CreateOffscreen(40, 40);
    renderer->Clear(Color::black);
    // Covers the whole canvas, so if the fill reached the surface ahead of it, the red would be
    // painted over.
    renderer->DrawQuad(nullptr, Square(0, 0, 40), {0, 0, 1, 1}, Color::blue);  // queued before the fill
    // Spans 10.4 to 15.4 across and 20.6 to 25.6 down. A pixel is filled if its centre lies
    // inside: columns 10 (10.5) to 14 (14.5) and rows 21 (21.5) to 25 (25.5), while the centres
    // 15.5 and 20.5 fall outside.
    renderer->FillRect({10.4f, 20.6f, 5, 5}, Color::red);
    EXPECT_THAT(PixelAt(*renderer, 10, 21), NearRgba(RED, 0));
    EXPECT_THAT(PixelAt(*renderer, 14, 25), NearRgba(RED, 0));
    // One pixel beyond each of the four edges: left, right, top and bottom.
    for (auto [x, y] : {std::pair{9, 22}, {15, 22}, {12, 20}, {12, 26}}) {
        EXPECT_THAT(PixelAt(*renderer, x, y), NearRgba(BLUE, 0)) << x << "," << y;
    }
    renderer->FillRect({-5, -5, 100, 100}, Color(1, 1, 1, 0.5f));  // translucent: blended as before
    // Half white over blue: red and green rise to 127.5 and blue stays at 255.
    EXPECT_THAT(PixelAt(*renderer, 0, 0), NearRgba(Rgba{127, 127, 255}, 2));
    renderer->SetClip(PixelRect{30, 30, 5, 5});
    // Opaque, so this takes the direct path, and the clip must hold there too: columns and rows 30
    // to 34 turn green.
    renderer->FillRect({0, 0, 40, 40}, Color::green);
    EXPECT_THAT(PixelAt(*renderer, 32, 32), NearRgba(GREEN, 0));
    EXPECT_THAT(PixelAt(*renderer, 29, 32), NearRgba(Rgba{127, 127, 255}, 2));
    EXPECT_THAT(PixelAt(*renderer, 36, 36), NearRgba(Rgba{127, 127, 255}, 2));
}

TEST(RendererTest, ClipLimitsDrawingUntilCleared) {
    auto renderer = Renderer::CreateOffscreen(40, 40);
    renderer->Clear(Color::black);
    renderer->SetClip(PixelRect{10, 10, 10, 10});
    renderer->DrawQuad(nullptr, Square(0, 0, 40), {0, 0, 1, 1}, Color::red);
    EXPECT_THAT(PixelAt(*renderer, 15, 15), NearRgba(RED, 0));
    EXPECT_THAT(PixelAt(*renderer, 25, 15), NearRgba(BLACK, 0));
    EXPECT_THAT(PixelAt(*renderer, 5, 5), NearRgba(BLACK, 0));

    auto white = TextureOf(*renderer, 1, 1, Solid(WHITE));
    // The clip from above is still in force, now for a textured draw: 19 is its last pixel and 21
    // lies beyond it.
    renderer->DrawQuad(white.get(), Square(0, 0, 40), {0, 0, 1, 1}, Color::blue);
    EXPECT_THAT(PixelAt(*renderer, 19, 19), NearRgba(BLUE, 0));
    EXPECT_THAT(PixelAt(*renderer, 21, 21), NearRgba(BLACK, 0));

    // A stretched picture keeps its texels in place under a clip.
    auto quadrants = TextureOf(*renderer, 2, 2, [](int x, int y) {
        return y == 0 ? (x == 0 ? RED : GREEN) : (x == 0 ? BLUE : WHITE);
    });
    // Lets through pixels 12 to 27. The 40-pixel picture keeps its texel border at 20, so 19 is
    // still red and 20 already green.
    renderer->SetClip(PixelRect{12, 12, 16, 16});
    renderer->DrawQuad(quadrants.get(), Square(0, 0, 40), {0, 0, 1, 1}, Color::white);
    EXPECT_THAT(PixelAt(*renderer, 12, 12), NearRgba(RED, 0));
    EXPECT_THAT(PixelAt(*renderer, 19, 19), NearRgba(RED, 0));
    EXPECT_THAT(PixelAt(*renderer, 20, 19), NearRgba(GREEN, 0));
    EXPECT_THAT(PixelAt(*renderer, 20, 20), NearRgba(WHITE, 0));
    EXPECT_THAT(PixelAt(*renderer, 27, 27), NearRgba(WHITE, 0));
    EXPECT_THAT(PixelAt(*renderer, 28, 28), NearRgba(BLACK, 0));

    // An empty clip is not the same as none: it hides everything, while std::nullopt below lifts
    // the limit.
    renderer->SetClip(PixelRect{30, 30, 0, 0});
    renderer->FillRect({0, 0, 40, 40}, Color::green);
    EXPECT_THAT(PixelAt(*renderer, 30, 30), NearRgba(BLACK, 0)) << "a clip with no area shows nothing";

    renderer->SetClip(std::nullopt);
    renderer->FillRect({0, 0, 40, 40}, Color::blue);
    EXPECT_THAT(PixelAt(*renderer, 35, 35), NearRgba(BLUE, 0));
}

TEST(RendererTest, BadDrawCallsAndReadsSayWhatIsWrong) {
    auto renderer = Renderer::CreateOffscreen(8, 6);
    const std::vector<Vertex> three(3);
    // Two indices don't make a whole triangle.
    EXPECT_THROW(renderer->DrawTriangles(nullptr, three, {0, 1}), ArgumentError);
    try {
        // Three vertices have indices 0 to 2, so 3 is the first one out of range.
        renderer->DrawTriangles(nullptr, three, {0, 1, 3});
        FAIL() << "an index past the vertices was accepted";
    } catch (const ArgumentError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("index 3 is outside the 3 vertices"));
    }
    // An 8 x 6 output has columns 0 to 7 and rows 0 to 5; the two reads miss by one at the right
    // and at the top.
    EXPECT_THROW(renderer->ReadPixel(8, 0), IndexOutOfRangeError);
    EXPECT_THROW(renderer->ReadPixel(0, -1), IndexOutOfRangeError);
    EXPECT_THROW(Renderer::CreateOffscreen(0, 10), ArgumentError);
    EXPECT_THROW(renderer->CreateTexture(nullptr), ArgumentError);
    // The refused calls have left the renderer's size as it was.
    EXPECT_EQ(renderer->Width(), 8);
    EXPECT_EQ(renderer->Height(), 6);
    EXPECT_TRUE(renderer->IsSoftware());
}

TEST(RendererTest, SpriteFromAPngFileDrawsItsPixels) {
    TempDir dir;
    auto sprite = rendertest::PngSprite(dir / "halves.png", 4, 2, [](int x, int) { return x < 2 ? RED : BLUE; });
    auto renderer = Renderer::CreateOffscreen(40, 40);
    // A plain pointer that stays with the renderer: the caller doesn't free it, and asking again
    // gives the same one.
    const Texture* texture = renderer->TextureFor(*sprite);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 4);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(renderer->TextureFor(*sprite), texture) << "the texture is loaded once and kept";

    renderer->Clear(Color::black);
    // 4 x 2 texels over 40 x 20 pixels make blocks of 10, so columns 0 to 19 are red and 20 to 39
    // blue; row 30 is below the quad.
    renderer->DrawQuad(texture, {Vector2{0, 0}, Vector2{40, 0}, Vector2{40, 20}, Vector2{0, 20}}, {0, 0, 1, 1},
                       Color::white);
    EXPECT_THAT(PixelAt(*renderer, 5, 10), NearRgba(RED, 0));
    EXPECT_THAT(PixelAt(*renderer, 35, 10), NearRgba(BLUE, 0));
    EXPECT_THAT(PixelAt(*renderer, 20, 30), NearRgba(BLACK, 0));
}

TEST(RendererTest, UnreadableSpriteWarnsOnceNamingTheFile) {
    TempDir dir;
    LogCapture log;
    // The setting is shared by the whole process, so it is remembered and put back for the tests
    // that follow. LogCapture still receives messages while it is off.
    const bool echo = Log::StderrEnabled();
    Log::SetStderrEnabled(false);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // renderer reads it.
    std::ofstream(dir / "broken.png") << "not a picture";
    Sprite missing, broken;
    missing.SetIdentity("art/missing", "Sprite");
    missing.SetFullPath(dir / "missing.png");
    broken.SetIdentity("art/broken", "Sprite");
    broken.SetFullPath(dir / "broken.png");

    auto renderer = Renderer::CreateOffscreen(10, 10);
    // Three rounds of two sprites make six requests but just two warnings, since a failed load
    // isn't tried or reported afresh each frame.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(renderer->TextureFor(missing), nullptr);
        EXPECT_EQ(renderer->TextureFor(broken), nullptr);
    }
    Log::SetStderrEnabled(echo);
    // The total is checked first: with one warning for each path below, it leaves no room for a
    // third that names neither.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning, (dir / "missing.png").string()), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, (dir / "broken.png").string()), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "art/missing"));
}

TEST(RendererTest, ScreenshotWritesAPngWithTheDrawnPixels) {
    TempDir dir;
    auto renderer = Renderer::CreateOffscreen(24, 16);
    renderer->Clear(Color::FromBytes(10, 20, 30));
    renderer->FillRect({0, 0, 12, 8}, Color::red);
    // Half green over (10, 20, 30) gives in-between values, so the file is compared on more than
    // pure colours.
    renderer->DrawQuad(nullptr, Square(14, 4, 8), {0, 0, 1, 1}, Color(0, 1, 0, 0.5f));
    // Neither "shots" nor "day 1" exists, so two levels of folders have to be made, one with a
    // space in its name.
    const auto file = dir / "shots" / "day 1" / "frame.png";
    ASSERT_TRUE(renderer->SaveScreenshot(file));

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->w, 24);
    ASSERT_EQ(image->h, 16);
    int mismatches = 0;
    for (int y = 0; y < image->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(image->pixels) + static_cast<size_t>(y) * image->pitch;
        for (int x = 0; x < image->w; ++x) {
            const Rgba saved{row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
            // Compared exactly, as PNG loses nothing. Counting gives one failure at the end
            // instead of up to 24 x 16 = 384.
            if (saved != PixelAt(*renderer, x, y)) ++mismatches;
        }
    }
    SDL_FreeSurface(image);
    EXPECT_EQ(mismatches, 0);
}

TEST(RendererTest, ScreenshotIntoAFileThatCannotBeMadeFailsWithAnError) {
    TempDir dir;
    LogCapture log;
    const bool echo = Log::StderrEnabled();
    Log::SetStderrEnabled(false);
    // A plain file stands where the folder would have to be. This fails even for a user who may
    // write anywhere, which a folder without write permission would not.
    std::ofstream(dir / "plain-file") << "x";
    auto renderer = Renderer::CreateOffscreen(4, 4);
    renderer->Clear(Color::white);
    // Failure comes back as false with an error in the log, not as an exception, so a missed
    // screenshot doesn't stop the caller.
    EXPECT_FALSE(renderer->SaveScreenshot(dir / "plain-file" / "shot.png"));
    Log::SetStderrEnabled(echo);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "plain-file"));
}

TEST(RendererTest, TextureMayOutliveItsRenderer) {
    auto renderer = Renderer::CreateOffscreen(4, 4);
    auto texture = TextureOf(*renderer, 1, 1, Solid(WHITE));
    ASSERT_NE(texture, nullptr);
    // SDL destroys a renderer's textures along with it, so from here on the Texture object holds
    // nothing of its own to free.
    renderer.reset();
    texture.reset();  // must not free the texture a second time (the sanitizer build catches that)
}

}  // namespace
}  // namespace engine
