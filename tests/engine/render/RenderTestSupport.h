/*
 * Carries colours from a test into the engine and back out as plain byte values. On the way in, a
 * pixel function such as the one from Solid fills a surface in MakeSurface, WritePng saves it and
 * PngSprite points a Sprite at the file. On the way out, PixelAt turns what the renderer holds
 * into Rgba for NearRgba to compare. WorldView ties runner, renderer, render system and camera
 * together, so its Step must come before its pixels are read. Setup that fails throws, which ends
 * the test there and not later at a puzzling pixel.
 */
#pragma once
// Helpers for the drawing tests: pixels as bytes with a tolerant matcher, pictures written as real
// PNG files in a per-test temporary folder, and a headless world drawing offscreen.
#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/data/MediaAsset.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/testing/HeadlessRunner.h"

namespace engine::rendertest {

// Channels are meant to be 0 to 255 but aren't checked. They are int because std::uint8_t would
// print as a character in a failure message. Alpha defaults to opaque, so three values are enough
// for a solid colour.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Rgba& c) {
        return out << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    }
};

inline constexpr Rgba RED{255, 0, 0};
inline constexpr Rgba GREEN{0, 255, 0};
inline constexpr Rgba BLUE{0, 0, 255};
inline constexpr Rgba WHITE{255, 255, 255};
inline constexpr Rgba BLACK{0, 0, 0};

inline Color ToColor(const Rgba& c) { return Color::FromBytes(c.r, c.g, c.b, c.a); }

inline Rgba PixelAt(const Renderer& renderer, int x, int y) {
    // Rounded, not cut off: a channel that comes back as 126.9999 becomes 127, where a plain cast
    // would give 126 and break the exact comparisons.
    const Color c = renderer.ReadPixel(x, y);
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255)), static_cast<int>(std::lround(c.a * 255))};
}

// Every channel within tolerance of the expected byte.
MATCHER_P2(NearRgba, expected, tolerance, "is within " + std::to_string(tolerance) + " of " + ::testing::PrintToString(expected)) {
    const Rgba& c = arg;
    // The bound is inclusive: a tolerance of 2 around 127 takes 125 to 129, and 0 asks for an
    // exact match. Alpha has to match as well.
    return std::abs(c.r - expected.r) <= tolerance && std::abs(c.g - expected.g) <= tolerance &&
           std::abs(c.b - expected.b) <= tolerance && std::abs(c.a - expected.a) <= tolerance;
}

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "crossway-render-XXXXXX").string();
        // mkdtemp replaces the six X's in place with a unique ending, so it needs a writable
        // buffer, and path_ can be taken from it afterwards but not before.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed in " + pattern);
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the whole test program.
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the other object was still using it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // Joins the path and creates nothing on disk.
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// An RGBA surface filled pixel by pixel; the caller frees it.
inline SDL_Surface* MakeSurface(int width, int height, const std::function<Rgba(int x, int y)>& pixel) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) throw std::runtime_error(std::string("SDL_CreateRGBSurfaceWithFormat: ") + SDL_GetError());
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by pitch, since SDL may pad them beyond width times 4.
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        for (int x = 0; x < width; ++x) {
            const Rgba c = pixel(x, y);
            // RGBA32 names the order of the bytes in memory, so red comes first on little and big
            // endian machines alike.
            row[x * 4 + 0] = static_cast<std::uint8_t>(c.r);
            row[x * 4 + 1] = static_cast<std::uint8_t>(c.g);
            row[x * 4 + 2] = static_cast<std::uint8_t>(c.b);
            row[x * 4 + 3] = static_cast<std::uint8_t>(c.a);
        }
    }
    return surface;
}

inline void WritePng(const std::filesystem::path& file, int width, int height,
                     const std::function<Rgba(int x, int y)>& pixel) {
    SDL_Surface* surface = MakeSurface(width, height, pixel);
    const int result = IMG_SavePNG(surface, file.string().c_str());
    SDL_FreeSurface(surface);
    if (result != 0) throw std::runtime_error("IMG_SavePNG " + file.string() + ": " + IMG_GetError());
}

// A sprite asset whose file is a PNG written for the test.
inline std::unique_ptr<Sprite> PngSprite(const std::filesystem::path& file, int width, int height,
                                         const std::function<Rgba(int x, int y)>& pixel) {
    // The sprite gets just the path, so the folder holding the file must last until a renderer has
    // loaded it.
    WritePng(file, width, height, pixel);
    auto sprite = std::make_unique<Sprite>();
    sprite->SetIdentity(file.stem().string(), "Sprite");
    sprite->SetFullPath(file);
    return sprite;
}

inline std::function<Rgba(int, int)> Solid(Rgba colour) {
    // Captures the colour by value, so the function may outlive the argument.
    return [colour](int, int) { return colour; };
}

// A headless world drawn into a 200 x 200 offscreen renderer through a camera at the origin with
// the default orthographic size 5: 20 pixels per world unit, world (0, 0) at pixel (100, 100).
class WorldView {
public:
    // Size 5 is half the visible height: 10 units over 200 rows give 20 pixels a unit. Tests name
    // pixels on this scale, so another SIZE would move what they look at.
    static constexpr int SIZE = 200;

    WorldView()
        : renderer_(Renderer::CreateOffscreen(SIZE, SIZE)),
          system_(std::make_unique<RenderSystem>(runner_.GetWorld(), *renderer_)),
          camera_(runner_.CreateWith<Camera>("Main Camera")) {}

    HeadlessRunner& Runner() { return runner_; }
    Renderer& GetRenderer() { return *renderer_; }
    RenderSystem& System() { return *system_; }
    Camera& MainCamera() { return camera_; }
    Rgba Pixel(int x, int y) const { return PixelAt(*renderer_, x, y); }
    void Step(int frames = 1) { runner_.Step(frames); }

private:
    // The order of these members matters. The system is built from the runner's world and the
    // renderer, so both must be declared before it; destruction then runs backwards and takes the
    // system down first.
    HeadlessRunner runner_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<RenderSystem> system_;
    Camera& camera_;
};

}  // namespace engine::rendertest
