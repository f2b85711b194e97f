// Drawing a frame offscreen with SDL's software renderer at 1280 x 720: the clear, N sprites of a
// 64 x 64 PNG spread over the view (each found, sorted and drawn) and Present. Upright sprites take
// the texture-copy path, rotated ones the triangle path. The headless runs and pixel tests draw
// this way; a window's accelerated renderer is faster.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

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

}  // namespace
