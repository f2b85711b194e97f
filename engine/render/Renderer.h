#pragma once
// Draws one frame into a window or into an offscreen surface (headless runs, pixel tests), and
// saves any frame as a PNG. Drawing goes into the output's Viewport (the whole output, or once
// letterboxed, the 16:9 rectangle of a narrow one): drawing coordinates are pixels of that viewport,
// origin at its top-left, y down, and draws are cut off at its edges. ReadPixel and screenshots
// see the whole output, bars included, in output pixels. Textures for sprites are loaded on first
// use and kept for the renderer's life.
//
// Call order per frame: Clear, any draws, then (optionally) ReadPixel / SaveScreenshot, then Present.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Viewport.h"

struct SDL_Color;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class SdlContext;
class Sprite;

struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// A texture owned by the renderer that made it. One that outlives its renderer is a dead handle:
// destroying it then does nothing (the renderer took the SDL texture with it). One without an alpha
// channel rests unblended (SDL_BLENDMODE_NONE): drawn at full alpha it is copied, which gives the
// blend's pixels far faster; see-through draws of it blend.
class Texture {
public:
    Texture(SDL_Texture* texture, int width, int height) : texture_(texture), width_(width), height_(height) {}
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    SDL_Texture* Handle() const { return texture_; }
    // False once the renderer that made it is gone.
    bool IsLive() const { return texture_ && !renderer_.expired(); }

private:
    friend class Renderer;
    SDL_Texture* texture_;
    int width_;
    int height_;
    std::weak_ptr<void> renderer_;  // expired once the renderer that made it is gone
};

struct Vertex {
    Vector2 position;  // output pixels
    Color color;       // multiplies the texture (tint and alpha)
    Vector2 uv;        // 0..1 across the texture
};

class Renderer {
public:
    // An offscreen surface of the given size in pixels, drawn by SDL's software renderer.
    static std::unique_ptr<Renderer> CreateOffscreen(int width, int height);
    // The window's renderer: hardware accelerated with vsync where there is one, else software.
    static std::unique_ptr<Renderer> CreateForWindow(SDL_Window* window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The viewport's size: the drawing area.
    int Width() const { return GetViewport().width; }
    int Height() const { return GetViewport().height; }
    // The whole output (the window's pixels or the offscreen surface), bars included.
    int OutputWidth() const;
    int OutputHeight() const;
    // Whether narrow outputs are letterboxed (Viewport::ForOutput) rather than used whole (the
    // default). The program sets it before the systems that read the viewport are made.
    void SetLetterboxed(bool letterboxed) { letterboxed_ = letterboxed; }
    bool Letterboxed() const { return letterboxed_; }
    // The viewport for an output of that size, by this renderer's rule.
    Viewport ViewportFor(int outputWidth, int outputHeight) const;
    // The viewport for the output's current size.
    Viewport GetViewport() const;
    bool IsSoftware() const { return software_; }

    // The colour of the bars around a letterboxed viewport (black until set).
    void SetBarColor(const Color& color) { barColor_ = color; }
    const Color& BarColor() const { return barColor_; }

    // Starts a frame: takes the viewport for the output's current size, fills it with the colour
    // and the bars with the bar colour. The clip is ignored.
    void Clear(const Color& color);
    // Triangles given by index triples into vertices; texture null draws the vertex colours.
    // On the software renderer, textured triangles that do not make upright rectangles sample up
    // to one texel off (SDL's rasteriser): invisible for real pictures, visible on a stretched 2 x 2.
    void DrawTriangles(const Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices);
    // A textured quad; corners in order top-left, top-right, bottom-right, bottom-left; uv is the
    // part of the texture to show, in 0..1 with v down. Upright quads showing whole texels (swapped
    // corners mirror) are drawn as exact texture copies, clipped or not.
    void DrawQuad(const Texture* texture, const std::array<Vector2, 4>& corners, const PixelRect& uv, const Color& tint);
    void FillRect(const PixelRect& rect, const Color& color);
    // Limits drawing to the rectangle (widened to whole pixels) until cleared with nullopt; Clear
    // ignores it.
    void SetClip(const std::optional<PixelRect>& clip);
    void Present();

    // The sprite's texture, loaded on first use through PictureFile (so a file of another format
    // than its ending, or larger than PictureFile::MAX_SIDE, is refused before it is decoded);
    // nullptr with one warning naming the file and why when it cannot be read.
    const Texture* TextureFor(const Sprite& sprite);
    // A texture of an SDL surface (e.g. rendered text); the surface stays the caller's.
    std::unique_ptr<Texture> CreateTexture(SDL_Surface* surface);
    // A texture whose pixels are rewritten often (video frames) through UpdateTexture, drawn like any
    // other; update it before its first draw. Null with an error in the log when SDL refuses.
    std::unique_ptr<Texture> CreateStreamingTexture(int width, int height);
    // Replaces every pixel of a streaming texture this renderer made: Height() rows of Width()
    // pixels as bytes r, g, b, a, each row pitch bytes after the last. False (and an error in the
    // log) when the texture is not this renderer's streaming texture or SDL refuses.
    bool UpdateTexture(Texture& texture, const std::uint8_t* rgba, int pitch);

    // The colour of one output pixel drawn since Clear (offscreen and window alike; offscreen
    // pixels also stay readable after Present). IndexOutOfRangeError outside the output.
    Color ReadPixel(int x, int y) const;
    // Writes the whole output drawn since Clear as an opaque PNG (as the screen shows it, bars
    // included), creating the parent folder; false with an error in the log on failure.
    bool SaveScreenshot(const std::filesystem::path& file) const;

    SDL_Renderer* Handle() const { return renderer_; }

private:
    Renderer();
    std::unique_ptr<Texture> Wrap(SDL_Texture* texture) const;
    // An axis-aligned fill written straight into the offscreen surface; false to fall back.
    bool FillOnSurface(const PixelRect& rect, const SDL_Color& color);
    // False (nothing drawn) when the quad is not an upright rectangle showing whole texels.
    bool DrawUprightQuad(const Texture& texture, const std::array<Vector2, 4>& corners, const PixelRect& uv,
                         const Color& tint);
    // Blends, except that an opaque texture at full alpha, or any texture when replace is set,
    // overwrites what is under it.
    void CopyTinted(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target, int flip,
                    const SDL_Color& tint, bool replace = false);
    void CopyUnderSoftwareClip(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target, int flip,
                               const SDL_Color& tint);
    // Whether SDL cuts draws off short of the target's edges (a clip, or a viewport smaller than
    // the output): the software renderer then needs the workarounds above.
    bool CutsDraws() const { return clipped_ || !viewport_.IsWholeOutput(); }
    // Where draws are cut off, in viewport pixels: x, y, width, height.
    std::array<int, 4> DrawArea() const;
    // Takes the viewport for the output's current size and gives it to SDL.
    void ApplyViewport();
    // Runs read with SDL's viewport set to the whole output, then puts the viewport back.
    template <class F>
    auto WithWholeOutput(F read) const;

    std::unique_ptr<SdlContext> sdl_;
    SDL_Surface* surface_ = nullptr;  // the offscreen target; null for a window
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    bool clipped_ = false;
    std::array<int, 4> clip_{};          // x, y, width, height in viewport pixels while clipped_
    Viewport viewport_;                  // as last given to SDL (by Clear)
    Color barColor_ = Color::black;
    bool letterboxed_ = false;
    std::unique_ptr<Texture> scratch_;  // for clipped copies on the software renderer
    // Keyed by the sprite object (one per file for the process); a null entry is a file that failed.
    std::unordered_map<const Sprite*, std::unique_ptr<Texture>> spriteTextures_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace engine
