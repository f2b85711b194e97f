// Drawing a frame offscreen with SDL's software renderer at 1280 x 720: the clear, N sprites of a
// 64 x 64 PNG spread over the view (each found, sorted and drawn) and Present. Upright sprites take
// the texture-copy path, rotated ones the triangle path. The headless runs and pixel tests draw
// this way; a window's accelerated renderer is faster.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/data/MediaAsset.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/HeadlessRunner.h"

namespace {

std::filesystem::path WriteTile() {
    const auto file = std::filesystem::temp_directory_path() / ("crossway-render-bench-" + std::to_string(::getpid()) + ".png");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 64; ++y) {
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        for (int x = 0; x < 64; ++x) {
            row[x * 4 + 0] = static_cast<std::uint8_t>(x * 4);
            row[x * 4 + 1] = static_cast<std::uint8_t>(y * 4);
            row[x * 4 + 2] = 128;
            row[x * 4 + 3] = (x + y) % 16 == 0 ? 128 : 255;
        }
    }
    const int result = IMG_SavePNG(surface, file.string().c_str());
    SDL_FreeSurface(surface);
    if (result != 0) throw std::runtime_error(std::string("cannot write the bench picture: ") + IMG_GetError());
    return file;
}

void BM_DrawSpritesFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool rotated = state.range(1) != 0;
    engine::HeadlessRunner runner;
    auto renderer = engine::Renderer::CreateOffscreen(1280, 720);
    engine::RenderSystem system(runner.GetWorld(), *renderer);
    runner.CreateWith<engine::Camera>("Camera");
    const auto file = WriteTile();
    engine::Sprite tile;
    tile.SetIdentity("bench/tile", "Sprite");
    tile.SetFullPath(file);
    for (int i = 0; i < count; ++i) {
        auto& sprite = runner.CreateWith<engine::SpriteRenderer>("Sprite " + std::to_string(i));
        sprite.SetSprite(&tile);
        sprite.SetSortingOrder(i % 7);
        sprite.GetTransform().SetPosition({static_cast<float>(i % 17) - 8.0f, static_cast<float>(i % 9) - 4.0f});
        if (rotated) sprite.GetTransform().SetRotation(static_cast<float>(i * 13 % 360 + 1));
    }
    for (auto _ : state) system.DrawFrame();
    state.SetItemsProcessed(state.iterations() * count);
    std::filesystem::remove(file);
}
BENCHMARK(BM_DrawSpritesFrame)
    ->ArgNames({"sprites", "rotated"})
    ->ArgsProduct({{0, 100, 500}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Opaque full-screen pictures (the location and map PNGs have no alpha channel): one 1280 x 720 copy
// of an RGB PNG per iteration, then Present. The bare-SDL baselines make SDL's texture of the
// surface as SDL_image loads it (RGB, blended: SDL's slow cross-format blend) and of the same
// surface converted to RGBA32; the engine's draw goes through Renderer::TextureFor and DrawQuad.
constexpr int SCREEN_WIDTH = 1280, SCREEN_HEIGHT = 720;

std::filesystem::path WriteOpaquePicture() {
    const auto file =
        std::filesystem::temp_directory_path() / ("crossway-render-bench-opaque-" + std::to_string(::getpid()) + ".png");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, SCREEN_WIDTH, SCREEN_HEIGHT, 24, SDL_PIXELFORMAT_RGB24);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            row[x * 3 + 0] = static_cast<std::uint8_t>(x / 5);
            row[x * 3 + 1] = static_cast<std::uint8_t>(y / 3);
            row[x * 3 + 2] = static_cast<std::uint8_t>((x + y) % 256);
        }
    }
    const int result = IMG_SavePNG(surface, file.string().c_str());
    SDL_FreeSurface(surface);
    if (result != 0) throw std::runtime_error(std::string("cannot write the bench picture: ") + IMG_GetError());
    return file;
}

// range(0): 0 the texture of the surface as loaded, 1 of the surface converted to RGBA32.
void BM_OpaquePictureBareSdl(benchmark::State& state) {
    const bool converted = state.range(0) != 0;
    const auto file = WriteOpaquePicture();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, SCREEN_WIDTH, SCREEN_HEIGHT, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!target || !renderer || !loaded) throw std::runtime_error(std::string("bench set-up failed: ") + SDL_GetError());
    if (converted) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        loaded = rgba;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, loaded);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    for (auto _ : state) {
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderFlush(renderer);
    }
    Uint32 format = 0;
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    state.SetLabel(std::string(SDL_GetPixelFormatName(format)) + " texture, blended");
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(loaded);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    std::filesystem::remove(file);
}
BENCHMARK(BM_OpaquePictureBareSdl)->ArgName("rgba32")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// range(0): the tint's alpha in percent (100 as the screens draw them, 50 mid-fade).
void BM_OpaquePictureEngine(benchmark::State& state) {
    const float alpha = static_cast<float>(state.range(0)) / 100.0f;
    const auto file = WriteOpaquePicture();
    auto renderer = engine::Renderer::CreateOffscreen(SCREEN_WIDTH, SCREEN_HEIGHT);
    engine::Sprite picture;
    picture.SetIdentity("bench/location", "Sprite");
    picture.SetFullPath(file);
    const engine::Texture* texture = renderer->TextureFor(picture);
    if (!texture) throw std::runtime_error("the engine cannot load the bench picture");
    const std::array<engine::Vector2, 4> screen{engine::Vector2{0, 0}, engine::Vector2{SCREEN_WIDTH, 0},
                                                engine::Vector2{SCREEN_WIDTH, SCREEN_HEIGHT},
                                                engine::Vector2{0, SCREEN_HEIGHT}};
    for (auto _ : state) {
        renderer->DrawQuad(texture, screen, {0, 0, 1, 1}, engine::Color(1, 1, 1, alpha));
        renderer->Present();
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_OpaquePictureEngine)->ArgName("alpha%")->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
