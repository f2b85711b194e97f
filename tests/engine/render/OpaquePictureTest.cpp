// Pictures without an alpha channel (the content's location and map PNGs) are copied rather than
// blended when drawn at full alpha, and every draw of them gives the pixels SDL's blended texture of
// the same file gives.
#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using rendertest::Rgba;
using rendertest::TempDir;

// The output is larger than the picture, so a picture drawn at (10, 8) ends at (74, 56) and leaves
// background visible around it.
constexpr int OUT_WIDTH = 120, OUT_HEIGHT = 90;
constexpr int PICTURE_WIDTH = 64, PICTURE_HEIGHT = 48;

// Writes an RGB PNG (colour type 2, no alpha), as the content's full-screen pictures are.
std::unique_ptr<Sprite> RgbPng(const std::filesystem::path& file) {
    // 24 bits in RGB24 leave no room for alpha, which is what makes the saved PNG a picture
    // without an alpha channel.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, PICTURE_WIDTH, PICTURE_HEIGHT, 24, SDL_PIXELFORMAT_RGB24);
    for (int y = 0; y < PICTURE_HEIGHT; ++y) {
        // Rows are stepped by pitch, which SDL may pad beyond the 64 * 3 = 192 bytes of pixel
        // data.
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        for (int x = 0; x < PICTURE_WIDTH; ++x) {
            // The factors keep red and blue inside a byte: red ends at 63 * 4 = 252 and blue at
            // 255 - 47 * 5 = 20. Green wraps instead, so neighbouring pixels differ and a shifted
            // or mirrored draw can't match by chance.
            row[x * 3 + 0] = static_cast<std::uint8_t>(x * 4);
            row[x * 3 + 1] = static_cast<std::uint8_t>((x * 7 + y * 3) % 256);
            row[x * 3 + 2] = static_cast<std::uint8_t>(255 - y * 5);
        }
    }
    const int saved = IMG_SavePNG(surface, file.string().c_str());
    SDL_FreeSurface(surface);
    // Checked only after the surface is freed, so a failed save does not leak it.
    if (saved != 0) throw std::runtime_error(std::string("IMG_SavePNG: ") + IMG_GetError());
    auto sprite = std::make_unique<Sprite>();
    sprite->SetIdentity("opaque", "Sprite");
    // Only the path is stored here; the pixels are read from the file later, so the TempDir
    // holding it must outlive the first use of the sprite.
    sprite->SetFullPath(file);
    return sprite;
}

// A see-through, uneven background, so that any difference in blending shows.
void DrawBackground(Renderer& renderer) {
    // Red stays between 17 and 255 and green between 0 and 178 across the 120 by 90 output, while
    // blue and alpha wrap. Alpha thus takes many values, which exposes a draw that treats the
    // destination's alpha differently.
    SDL_Surface* surface = rendertest::MakeSurface(OUT_WIDTH, OUT_HEIGHT, [](int x, int y) {
        return Rgba{255 - x * 2, y * 2, (x + y) % 256, (x * 5 + y) % 256};
    });
    auto background = renderer.CreateTexture(surface);
    SDL_FreeSurface(surface);
    // The background texture is itself partly transparent, so the clear colour shows through and
    // both renderers need the same one.
    renderer.Clear(Color(0.1f, 0.2f, 0.3f, 0.5f));
    renderer.DrawQuad(background.get(),
                      {Vector2{0, 0}, Vector2{OUT_WIDTH, 0}, Vector2{OUT_WIDTH, OUT_HEIGHT}, Vector2{0, OUT_HEIGHT}},
                      {0, 0, 1, 1}, Color::white);
}

std::vector<std::uint8_t> AllPixels(const Renderer& renderer) {
    // Four bytes a pixel, 120 * 90 * 4 = 43200 in all, with rows of 480 bytes and no padding, so
    // two results can be compared directly as vectors.
    std::vector<std::uint8_t> pixels(static_cast<size_t>(OUT_WIDTH) * OUT_HEIGHT * 4);
    SDL_Rect all{0, 0, OUT_WIDTH, OUT_HEIGHT};
    // A failed read has to throw: two buffers left at zero would otherwise compare as equal.
    if (SDL_RenderReadPixels(renderer.Handle(), &all, SDL_PIXELFORMAT_RGBA32, pixels.data(), OUT_WIDTH * 4) != 0) {
        throw std::runtime_error(std::string("SDL_RenderReadPixels: ") + SDL_GetError());
    }
    return pixels;
}

SDL_BlendMode BlendModeOf(const Texture& texture) {
    // Starts as a mode that neither expectation uses, so a failed query can't pass for a match.
    SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
    SDL_GetTextureBlendMode(texture.Handle(), &mode);
    return mode;
}

TEST(OpaquePictureTest, RgbPictureIsCopiedAtRestAndAPictureWithAlphaBlends) {
    TempDir dir;
    auto opaque = RgbPng(dir / "opaque.png");
    SDL_Surface* loaded = IMG_Load(opaque->FullPath().string().c_str());
    ASSERT_NE(loaded, nullptr);
    // Guards the fixture: if the PNG came back with an alpha mask, the later checks would not be
    // testing a picture without alpha.
    EXPECT_EQ(loaded->format->Amask, 0u) << "the fixture must load as SDL_image loads an RGB PNG";
    SDL_FreeSurface(loaded);
    auto seeThrough = rendertest::PngSprite(dir / "alpha.png", 4, 4, rendertest::Solid(Rgba{10, 20, 30, 128}));

    auto renderer = Renderer::CreateOffscreen(OUT_WIDTH, OUT_HEIGHT);
    const Texture* picture = renderer->TextureFor(*opaque);
    const Texture* withAlpha = renderer->TextureFor(*seeThrough);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(withAlpha, nullptr);
    // Without alpha, a copy at full opacity gives the same pixels as a blend, so blending can stay
    // off at rest. The picture with alpha needs it on.
    EXPECT_EQ(BlendModeOf(*picture), SDL_BLENDMODE_NONE);
    EXPECT_EQ(BlendModeOf(*withAlpha), SDL_BLENDMODE_BLEND);

    // A faded draw blends for that draw only.
    renderer->DrawQuad(picture, {Vector2{0, 0}, Vector2{10, 0}, Vector2{10, 10}, Vector2{0, 10}}, {0, 0, 1, 1},
                       Color(1, 1, 1, 0.5f));
    // Only the first vertex is faded and the other two are opaque, so the renderer has to look at
    // every vertex colour, not just the last, to see that this draw needs blending.
    renderer->DrawTriangles(picture,
                            {{{0, 0}, Color(1, 1, 1, 0.5f), {0, 0}}, {{10, 0}, Color::white, {1, 0}},
                             {{0, 10}, Color::white, {0, 1}}},
                            {0, 1, 2});
    EXPECT_EQ(BlendModeOf(*picture), SDL_BLENDMODE_NONE);
}

// Selects which drawing call of the renderer a case goes through, and with it the SDL call that
// makes the reference.
enum class Path { Copy, Triangles };

struct DrawCase {
    const char* name;
    Path path;
    SDL_FRect target;  // output pixels; a negative width or height mirrors
    Color tint;
};
// Lets GoogleTest print the case's name when a test fails, in place of the raw bytes of the
// struct.
void PrintTo(const DrawCase& c, std::ostream* out) { *out << c.name; }

class OpaquePictureDrawTest : public ::testing::TestWithParam<DrawCase> {};

// The reference is the texture SDL makes of the surface as SDL_image loads it, blended as every
// texture used to be.
TEST_P(OpaquePictureDrawTest, GivesThePixelsOfSdlsBlendedTexture) {
    const DrawCase& c = GetParam();
    TempDir dir;
    auto sprite = RgbPng(dir / "opaque.png");
    // Turns a target with negative sizes into ordered edges. For the mirrored case, x = 100 with w
    // = -96 gives left 4 and right 100, and y = 80 with h = -72 gives top 8 and bottom 80.
    const float left = std::min(c.target.x, c.target.x + c.target.w);
    const float right = std::max(c.target.x, c.target.x + c.target.w);
    const float top = std::min(c.target.y, c.target.y + c.target.h);
    const float bottom = std::max(c.target.y, c.target.y + c.target.h);
    // The order follows the picture's own corners: top left, top right, bottom right, bottom left.
    // Mirroring moves the positions and not the order, so in the mirrored case the picture's top
    // left lands at (100, 80).
    const std::array<Vector2, 4> corners{Vector2{c.target.w < 0 ? right : left, c.target.h < 0 ? bottom : top},
                                         Vector2{c.target.w < 0 ? left : right, c.target.h < 0 ? bottom : top},
                                         Vector2{c.target.w < 0 ? left : right, c.target.h < 0 ? top : bottom},
                                         Vector2{c.target.w < 0 ? right : left, c.target.h < 0 ? top : bottom}};

    auto engineDrawn = Renderer::CreateOffscreen(OUT_WIDTH, OUT_HEIGHT);
    DrawBackground(*engineDrawn);
    const Texture* picture = engineDrawn->TextureFor(*sprite);
    ASSERT_NE(picture, nullptr);
    if (c.path == Path::Copy) {
        engineDrawn->DrawQuad(picture, corners, {0, 0, 1, 1}, c.tint);
    } else {
        // The quad is split along the diagonal from corner 0 to corner 2, and the texture
        // coordinates follow the same corner order. The reference below must use the same split to
        // fill the same pixels.
        engineDrawn->DrawTriangles(picture,
                                   {{corners[0], c.tint, {0, 0}},
                                    {corners[1], c.tint, {1, 0}},
                                    {corners[2], c.tint, {1, 1}},
                                    {corners[3], c.tint, {0, 1}}},
                                   {0, 1, 2, 0, 2, 3});
    }
    engineDrawn->Present();

    // A second renderer with the same size and background, so that only the way the picture is
    // drawn can differ.
    auto sdlDrawn = Renderer::CreateOffscreen(OUT_WIDTH, OUT_HEIGHT);
    DrawBackground(*sdlDrawn);
    SDL_Surface* surface = IMG_Load(sprite->FullPath().string().c_str());
    ASSERT_NE(surface, nullptr);
    SDL_Texture* reference = SDL_CreateTextureFromSurface(sdlDrawn->Handle(), surface);
    SDL_FreeSurface(surface);
    ASSERT_NE(reference, nullptr);
    SDL_SetTextureBlendMode(reference, SDL_BLENDMODE_BLEND);
    // Set explicitly because some cases stretch the picture, where another filter would mix
    // neighbouring pixels and change the result.
    SDL_SetTextureScaleMode(reference, SDL_ScaleModeNearest);
    // SDL takes tints as bytes. Rounding matters at the half: 0.5 * 255 = 127.5 becomes 128, where
    // a plain cast would give 127.
    const auto byte = [](float channel) { return static_cast<std::uint8_t>(std::lround(channel * 255)); };
    if (c.path == Path::Copy) {
        // SDL_RenderCopyExF has no colour argument, so the tint and fade are set on the texture.
        // The geometry branch puts them in the vertices instead.
        SDL_SetTextureColorMod(reference, byte(c.tint.r), byte(c.tint.g), byte(c.tint.b));
        SDL_SetTextureAlphaMod(reference, byte(c.tint.a));
        const SDL_FRect placed{left, top, right - left, bottom - top};
        // SDL gets an upright rectangle plus flip flags, whereas the engine's quad expresses the
        // same mirroring through its corner order.
        const int flip = (c.target.w < 0 ? SDL_FLIP_HORIZONTAL : 0) | (c.target.h < 0 ? SDL_FLIP_VERTICAL : 0);
        ASSERT_EQ(SDL_RenderCopyExF(sdlDrawn->Handle(), reference, nullptr, &placed, 0, nullptr,
                                    static_cast<SDL_RendererFlip>(flip)),
                  0);
    } else {
        const SDL_Color colour{byte(c.tint.r), byte(c.tint.g), byte(c.tint.b), byte(c.tint.a)};
        const SDL_Vertex vertices[4] = {{{corners[0].x, corners[0].y}, colour, {0, 0}},
                                        {{corners[1].x, corners[1].y}, colour, {1, 0}},
                                        {{corners[2].x, corners[2].y}, colour, {1, 1}},
                                        {{corners[3].x, corners[3].y}, colour, {0, 1}}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        ASSERT_EQ(SDL_RenderGeometry(sdlDrawn->Handle(), reference, vertices, 4, indices, 6), 0);
    }
    sdlDrawn->Present();

    // Every byte has to agree, alpha included, with no tolerance for rounding.
    EXPECT_EQ(AllPixels(*engineDrawn), AllPixels(*sdlDrawn));
    // Destroyed while sdlDrawn still exists, since SDL frees a renderer's textures together with
    // the renderer.
    SDL_DestroyTexture(reference);
}

// The copy cases cover full alpha, tint, fade and both together. The stretched one runs from (-20,
// -10) to (140, 110), past all four edges, at 2.5 times the picture's size, and the mirrored one
// scales by 1.5. Names may hold only letters, digits and underscores and must be unique, because
// the lambda turns them into test names.
INSTANTIATE_TEST_SUITE_P(
    Draws, OpaquePictureDrawTest,
    ::testing::Values(DrawCase{"as_it_is", Path::Copy, {10, 8, PICTURE_WIDTH, PICTURE_HEIGHT}, Color::white},
                      DrawCase{"tinted", Path::Copy, {10, 8, PICTURE_WIDTH, PICTURE_HEIGHT}, Color(0.8f, 0.4f, 0.2f, 1)},
                      DrawCase{"half_transparent", Path::Copy, {10, 8, PICTURE_WIDTH, PICTURE_HEIGHT}, Color(1, 1, 1, 0.5f)},
                      DrawCase{"tinted_and_faded", Path::Copy, {10, 8, PICTURE_WIDTH, PICTURE_HEIGHT},
                               Color(0.8f, 0.4f, 0.2f, 0.3f)},
                      DrawCase{"stretched_past_the_edges", Path::Copy, {-20, -10, 160, 120}, Color::white},
                      DrawCase{"mirrored_and_faded", Path::Copy, {100, 80, -96, -72}, Color(1, 1, 1, 0.7f)},
                      DrawCase{"triangles", Path::Triangles, {5, 5, 100, 75}, Color::white},
                      DrawCase{"triangles_faded", Path::Triangles, {5, 5, 100, 75}, Color(1, 1, 1, 0.4f)}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
