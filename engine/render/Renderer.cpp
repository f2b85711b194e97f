/*
 * Draws colours, triangles and textures through an SDL renderer, onto a window or into a memory
 * surface. Clear fits the viewport to the present output, and the draws after it use that viewport
 * and the clip last set. A draw takes the quickest route that gives the right pixels: upright
 * quads become texture copies, other quads triangles, and fills on a memory surface are written
 * straight into its rows. Textures go back to a resting state after a draw. Sprite textures are
 * made on first use and kept, failures included.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/data/MediaAsset.h"
#include "engine/render/PictureFile.h"
#include "engine/render/SdlContext.h"

namespace engine {
namespace {

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(const Color& color) { return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)}; }

// A texture without an alpha channel (an opaque picture: SDL gives a surface with a colour key an
// alpha channel) drawn at full alpha covers what is under it, so it is copied without blending:
// the same pixels, but SDL's software blend of such a texture is over ten times slower than its
// copy. See-through draws blend.
SDL_BlendMode BlendFor(SDL_Texture* texture, Uint8 alpha) {
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    return alpha == 255 && !SDL_ISPIXELFORMAT_ALPHA(format) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

std::string Describe(const Sprite& sprite) {
    const std::string file = sprite.FullPath().string();
    if (sprite.Name().empty()) return "'" + file + "'";
    return "'" + sprite.Name() + "' (" + file + ")";
}

}  // namespace

// The renderer's lifetime token tells whether the SDL renderer still exists. Once it has gone, SDL
// has freed its textures with it, and destroying the handle again would be a double free.
Texture::~Texture() {
    if (texture_ && !renderer_.expired()) SDL_DestroyTexture(texture_);
}

// Both factories start here, so the SDL context is in place before they make a surface or a
// renderer.
Renderer::Renderer() : sdl_(std::make_unique<SdlContext>(false)) {}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw ArgumentError("an offscreen renderer needs a positive size, not " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels");
    }
    // Held by a unique_ptr from the start: a throw below runs the destructor, which tests each
    // handle and frees just what was made so far.
    std::unique_ptr<Renderer> renderer(new Renderer());
    // RGBA32 means the bytes r, g, b, a in memory order on any machine. FillOnSurface writes
    // four-byte pixels and relies on it.
    renderer->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!renderer->surface_) {
        throw InvalidOperationError(std::string("cannot make a ") + std::to_string(width) + " x " +
                                    std::to_string(height) + " offscreen surface (SDL: " + SDL_GetError() + ")");
    }
    renderer->renderer_ = SDL_CreateSoftwareRenderer(renderer->surface_);
    if (!renderer->renderer_) {
        throw InvalidOperationError(std::string("cannot make the offscreen software renderer (SDL: ") + SDL_GetError() +
                                    ")");
    }
    renderer->software_ = true;
    SDL_SetRenderDrawBlendMode(renderer->renderer_, SDL_BLENDMODE_BLEND);
    // Fills viewport_ before the first draw or read-back, both of which use it.
    renderer->ApplyViewport();
    return renderer;
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(SDL_Window* window) {
    if (!window) throw ArgumentError("CreateForWindow needs a window; make one with engine::Window");
    std::unique_ptr<Renderer> renderer(new Renderer());
    renderer->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer->renderer_) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer->renderer_, &info);
        // Taken from the renderer SDL really gave, because the drawing code picks its workarounds
        // by this flag.
        renderer->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        Log::Info(std::string("drawing with the accelerated renderer '") + (info.name ? info.name : "?") + "'" +
                  ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vsync" : " without vsync"));
    } else {
        // Copied now, since the second attempt may overwrite SDL's error text.
        const std::string why = SDL_GetError();
        renderer->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer->renderer_) {
            throw InvalidOperationError(std::string("the window has no renderer, not even a software one (SDL: ") +
                                        SDL_GetError() + ")");
        }
        renderer->software_ = true;
        Log::Info("drawing with the software renderer (no accelerated one: " + why + ")");
    }
    SDL_SetRenderDrawBlendMode(renderer->renderer_, SDL_BLENDMODE_BLEND);
    renderer->ApplyViewport();
    return renderer;
}

Renderer::~Renderer() {
    // Textures first: SDL frees a renderer's textures with it.
    spriteTextures_.clear();
    scratch_.reset();
    // Order matters here. The textures owned above are destroyed while the token is alive, so they
    // free their handles; dropping the token then tells textures still held by callers to leave
    // theirs to SDL_DestroyRenderer. The surface goes last because the software renderer draws
    // into it.
    lifetime_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

// Asks SDL afresh on each call, so a resized window shows at once; viewport_ follows only when
// ApplyViewport runs. If SDL fails, the result stays 0.
int Renderer::OutputWidth() const {
    int width = 0;
    SDL_GetRendererOutputSize(renderer_, &width, nullptr);
    return width;
}

int Renderer::OutputHeight() const {
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, nullptr, &height);
    return height;
}

Viewport Renderer::ViewportFor(int outputWidth, int outputHeight) const {
    return letterboxed_ ? Viewport::ForOutput(outputWidth, outputHeight) : Viewport::Whole(outputWidth, outputHeight);
}

// A minimised window may report no pixels at all.
Viewport Renderer::GetViewport() const { return ViewportFor(std::max(OutputWidth(), 1), std::max(OutputHeight(), 1)); }

// viewport_ keeps a copy of what SDL was given: WithWholeOutput restores from it, and DrawArea and
// FillOnSurface calculate with it.
void Renderer::ApplyViewport() {
    viewport_ = GetViewport();
    const SDL_Rect rect{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    SDL_RenderSetViewport(renderer_, &rect);
}

// Lifts the viewport while the callable runs, keeps its result, then puts the stored viewport
// back. The callable must return a value and must not throw, or the restoring lines would be
// skipped.
template <class F>
auto Renderer::WithWholeOutput(F read) const {
    // SDL reads only inside its viewport.
    SDL_RenderSetViewport(renderer_, nullptr);
    auto result = read();
    const SDL_Rect rect{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    SDL_RenderSetViewport(renderer_, &rect);
    return result;
}

// The part of the viewport that draws may touch, as x, y, width, height from the viewport's
// corner, not the output's. In a 1280 x 720 viewport a clip of 200 x 50 at (1200, 700) leaves 80 x
// 20 at that point.
std::array<int, 4> Renderer::DrawArea() const {
    const SDL_Rect whole{0, 0, viewport_.width, viewport_.height};
    if (!clipped_) return {whole.x, whole.y, whole.w, whole.h};
    const SDL_Rect clip{clip_[0], clip_[1], clip_[2], clip_[3]};
    SDL_Rect area{0, 0, 0, 0};
    SDL_IntersectRect(&clip, &whole, &area);
    return {area.x, area.y, area.w, area.h};
}

void Renderer::Clear(const Color& color) {
    // SDL clears the whole output, whatever the viewport and clip.
    ApplyViewport();
    // With bars the frame is painted twice: the clear gives the whole output the bar colour, then
    // a fill of the viewport lays the wanted colour inside. Without bars the clear alone is
    // enough.
    const bool bars = !viewport_.IsWholeOutput();
    const SDL_Color c = ToSdl(bars ? barColor_ : color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
    if (!bars) return;
    const SDL_Color inside = ToSdl(color);
    // Unlike the clear, the fill obeys the clip, so the clip is lifted for it and put back
    // afterwards.
    if (clipped_) SDL_RenderSetClipRect(renderer_, nullptr);
    // Blending is off so that a see-through background replaces the bar colour under it instead of
    // mixing with it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, inside.r, inside.g, inside.b, inside.a);
    // A null rectangle fills the current viewport, which leaves the bars alone.
    SDL_RenderFillRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (clipped_) {
        const SDL_Rect clip{clip_[0], clip_[1], clip_[2], clip_[3]};
        SDL_RenderSetClipRect(renderer_, &clip);
    }
}

void Renderer::DrawTriangles(const Texture* texture, const std::vector<Vertex>& vertices,
                             const std::vector<int>& indices) {
    if (indices.size() % 3 != 0) {
        throw ArgumentError("DrawTriangles takes index triples; " + std::to_string(indices.size()) +
                            " indices is not a whole number of triangles");
    }
    const int count = static_cast<int>(vertices.size());
    // Checked before anything is drawn, so a bad index leaves the picture untouched. The expansion
    // further down looks vertices up without a check of its own and depends on this loop.
    for (int index : indices) {
        if (index < 0 || index >= count) {
            throw ArgumentError("DrawTriangles index " + std::to_string(index) + " is outside the " +
                                std::to_string(count) + " vertices given");
        }
    }
    if (indices.empty()) return;
    std::vector<SDL_Vertex> sdlVertices;
    sdlVertices.reserve(vertices.size());
    for (const Vertex& vertex : vertices) {
        sdlVertices.push_back(
            {{vertex.position.x, vertex.position.y}, ToSdl(vertex.color), {vertex.uv.x, vertex.uv.y}});
    }
    SDL_Texture* handle = texture ? texture->Handle() : nullptr;
    const int* drawIndices = indices.data();
    int drawCount = static_cast<int>(indices.size());
    if (handle && software_ && CutsDraws()) {
        // The software renderer turns two indexed triangles that form an upright rectangle into a
        // texture copy, even when they share no index, and its clipping of that copy gets it wrong
        // (see DrawUprightQuad); triangles given as a plain vertex list are drawn as triangles.
        std::vector<SDL_Vertex> listed;
        listed.reserve(indices.size());
        // Each index becomes a vertex of its own: a quad's 4 vertices and 6 indices turn into 6
        // vertices. With no index list SDL then takes them three at a time in order.
        for (int index : indices) listed.push_back(sdlVertices[static_cast<size_t>(index)]);
        sdlVertices = std::move(listed);
        drawIndices = nullptr;
        drawCount = 0;
    }
    // Triangles always blend: their vertex colours may make any texture see-through.
    if (handle) SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    if (SDL_RenderGeometry(renderer_, handle, sdlVertices.data(), static_cast<int>(sdlVertices.size()), drawIndices,
                           drawCount) != 0) {
        Log::Error(std::string("drawing triangles failed (SDL: ") + SDL_GetError() + ")");
    }
    // Back to the resting blend mode, which for a texture without alpha is a plain copy.
    if (handle) SDL_SetTextureBlendMode(handle, BlendFor(handle, 255));
}

void Renderer::DrawQuad(const Texture* texture, const std::array<Vector2, 4>& corners, const PixelRect& uv,
                        const Color& tint) {
    // A quad without a texture, or one the upright route turns down, goes on as two triangles.
    if (texture && DrawUprightQuad(*texture, corners, uv, tint)) return;
    const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    // The corners run from the uv's top left to top right, bottom right and bottom left. The uv is
    // in fractions of the texture, and the two triangles share the diagonal from corner 0 to
    // corner 2.
    const std::vector<Vertex> vertices{{corners[0], tint, {u0, v0}},
                                       {corners[1], tint, {u1, v0}},
                                       {corners[2], tint, {u1, v1}},
                                       {corners[3], tint, {u0, v1}}};
    static const std::vector<int> INDICES{0, 1, 2, 0, 2, 3};
    DrawTriangles(texture, vertices, INDICES);
}

// Most quads (UI pictures, unrotated sprites) are upright rectangles showing whole texels; SDL's
// texture copy draws those several times faster than triangles on the software renderer.
bool Renderer::DrawUprightQuad(const Texture& texture, const std::array<Vector2, 4>& corners, const PixelRect& uv,
                               const Color& tint) {
    // The comparisons are exact on purpose: a quad turned by even a tiny angle fails them and is
    // drawn as triangles.
    const bool upright = corners[0].y == corners[1].y && corners[3].y == corners[2].y &&
                         corners[0].x == corners[3].x && corners[1].x == corners[2].x;
    // A negative uv extent would mirror the picture and zero would show no texels; neither makes a
    // source rectangle, so the triangles take them.
    if (!upright || uv.width <= 0 || uv.height <= 0) return false;
    const float texels[4] = {uv.x * texture.Width(), uv.y * texture.Height(), uv.width * texture.Width(),
                             uv.height * texture.Height()};
    int whole[4];
    for (int i = 0; i < 4; ++i) {
        whole[i] = static_cast<int>(std::lround(texels[i]));
        // The copy takes whole texels only. On a 64-texel side a uv start of 0.25 and extent of
        // 0.5 give 16 and 32 and pass; a start at texel 10.5 rounds to 11, is off by 0.5 and is
        // refused. The tolerance absorbs float error from the division that made the uv.
        if (std::abs(texels[i] - static_cast<float>(whole[i])) > 1e-3f) return false;
    }
    const SDL_Rect source{whole[0], whole[1], whole[2], whole[3]};
    // SDL wants a positive size, so a mirrored quad is given as its plain rectangle plus a flip:
    // with corner 0 at x 100 and corner 1 at x 60, the target starts at 60, is 40 wide and is
    // flipped horizontally.
    const SDL_FRect target{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[3].y),
                           std::abs(corners[1].x - corners[0].x), std::abs(corners[3].y - corners[0].y)};
    int flip = SDL_FLIP_NONE;
    if (corners[1].x < corners[0].x) flip |= SDL_FLIP_HORIZONTAL;
    if (corners[3].y < corners[0].y) flip |= SDL_FLIP_VERTICAL;
    const SDL_Color c = ToSdl(tint);
    if (software_ && CutsDraws()) {
        CopyUnderSoftwareClip(texture.Handle(), source, target, flip, c);
    } else {
        CopyTinted(texture.Handle(), &source, target, flip, c);
    }
    return true;
}

void Renderer::CopyTinted(SDL_Texture* handle, const SDL_Rect* source, const SDL_FRect& target, int flip,
                          const SDL_Color& tint, bool replace) {
    // SDL takes the colour and blend mode into the queued copy, so the texture can go back to its
    // resting state at once.
    const SDL_BlendMode resting = BlendFor(handle, 255);
    SDL_SetTextureColorMod(handle, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(handle, tint.a);
    // With replace the texels, alpha included, overwrite the target. Otherwise the tint's alpha
    // decides: at 128 even an opaque picture has to blend.
    SDL_SetTextureBlendMode(handle, replace ? SDL_BLENDMODE_NONE : BlendFor(handle, tint.a));
    // The angle is 0; this call is used because it is the one that takes a flip.
    if (SDL_RenderCopyExF(renderer_, handle, source, &target, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip)) != 0) {
        Log::Error(std::string("drawing a texture failed (SDL: ") + SDL_GetError() + ")");
    }
    SDL_SetTextureColorMod(handle, 255, 255, 255);
    SDL_SetTextureAlphaMod(handle, 255);
    SDL_SetTextureBlendMode(handle, resting);
}

// SDL's software copy clips a stretched texture by rounding the source rectangle to whole texels,
// which shifts the picture (a stretched 1 x 1 texture vanishes). It stretches exactly where the
// target runs off the surface, so the visible part is stretched into a scratch texture of its
// size and then blended 1:1 into place.
void Renderer::CopyUnderSoftwareClip(SDL_Texture* handle, const SDL_Rect& source, const SDL_FRect& target, int flip,
                                     const SDL_Color& tint) {
    // The visibility tests work in whole pixels, so the fractions are cut off: a target at 10.7
    // with a width of 5.9 counts as 10 and 5.
    const SDL_Rect placed{static_cast<int>(target.x), static_cast<int>(target.y), static_cast<int>(target.w),
                          static_cast<int>(target.h)};
    const std::array<int, 4> area = DrawArea();
    const SDL_Rect clip{area[0], area[1], area[2], area[3]};
    SDL_Rect visible;
    if (!SDL_IntersectRect(&placed, &clip, &visible)) return;
    // A target that lies wholly inside the area is not cut, so it can be copied directly without
    // the scratch texture.
    if (SDL_RectEquals(&visible, &placed)) {
        CopyTinted(handle, &source, target, flip, tint);
        return;
    }
    if (!scratch_ || scratch_->Width() != visible.w || scratch_->Height() != visible.h) {
        // Dropped before the new one is made, so a failure leaves no scratch texture rather than
        // one of the wrong size. One of the right size is used again by the next clipped draw.
        scratch_.reset();
        SDL_Texture* made =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, visible.w, visible.h);
        if (!made) {
            Log::Error(std::string("cannot make a scratch texture for a clipped draw (SDL: ") + SDL_GetError() + ")");
            return;
        }
        scratch_ = Wrap(made);
    }
    SDL_Texture* scratch = scratch_->Handle();
    SDL_SetRenderTarget(renderer_, scratch);  // SDL keeps the main target's clip for the way back
    // The scratch texture may hold an earlier draw. Clearing it to transparent keeps those texels,
    // and places the new picture does not cover, from showing up later.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Moves the target so that its visible corner falls on the scratch texture's corner. A target
    // at x 20, 100 wide, in an area starting at x 50 shows 70 pixels; it is drawn at x -30, and
    // its first 30 pixels fall off the edge.
    const SDL_FRect shifted{target.x - static_cast<float>(visible.x), target.y - static_cast<float>(visible.y),
                            target.w, target.h};
    // White and replacing, so the texels arrive unchanged with their own alpha. The tint is
    // applied once, by the second copy; giving it here too would darken and fade the picture
    // twice.
    CopyTinted(handle, &source, shifted, flip, {255, 255, 255, 255}, true);
    SDL_SetRenderTarget(renderer_, nullptr);
    CopyTinted(scratch, nullptr,
               {static_cast<float>(visible.x), static_cast<float>(visible.y), static_cast<float>(visible.w),
                static_cast<float>(visible.h)},
               SDL_FLIP_NONE, tint);
}

void Renderer::FillRect(const PixelRect& rect, const Color& color) {
    const SDL_Color c = ToSdl(color);
    // Writing rows directly works for the memory surface alone; a window, or a failed flush, takes
    // SDL's fill instead.
    if (surface_ && FillOnSurface(rect, c)) return;
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_FRect area{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderFillRectF(renderer_, &area);
}

bool Renderer::FillOnSurface(const PixelRect& rect, const SDL_Color& c) {
    // SDL's own surface fills stream past the cache and are tens of times slower for the many
    // small rectangles of a screen, so rows are written directly: opaque colours as they are,
    // others blended over what is there as the renderer's blend mode does (src-over). The covered
    // pixels are those whose centres lie inside.
    int left = static_cast<int>(std::lround(rect.x));
    // Rounding the edges picks the pixels by their centres: a span from 10.4 to 12.6 becomes 10 up
    // to but not including 13, and the centres 10.5, 11.5 and 12.5 do lie in it. Rectangles that
    // share an edge round it alike, so they neither overlap nor leave a gap.
    int top = static_cast<int>(std::lround(rect.y));
    int right = static_cast<int>(std::lround(rect.x + rect.width));
    int bottom = static_cast<int>(std::lround(rect.y + rect.height));
    const std::array<int, 4> area = DrawArea();
    // The limits are applied in viewport coordinates and the viewport's offset is added after
    // that, because the surface's rows know nothing of a viewport. With the viewport at x 160, a
    // left edge of -10 is held at 0 and ends up at 160.
    left = std::max(left, area[0]) + viewport_.x;
    top = std::max(top, area[1]) + viewport_.y;
    right = std::min(right, area[0] + area[2]) + viewport_.x;
    bottom = std::min(bottom, area[1] + area[3]) + viewport_.y;
    if (SDL_RenderFlush(renderer_) != 0) return false;  // earlier draws land first
    if (left >= right || top >= bottom) return true;
    auto* rows = static_cast<Uint8*>(surface_->pixels);
    if (c.a == 255) {
        const Uint32 pixel = SDL_MapRGBA(surface_->format, c.r, c.g, c.b, c.a);
        for (int y = top; y < bottom; ++y) {
            // The pitch is in bytes and may be larger than four times the width, so the row is
            // found in bytes before the pointer is taken as whole pixels.
            std::fill_n(reinterpret_cast<Uint32*>(rows + static_cast<ptrdiff_t>(y) * surface_->pitch) + left, right - left,
                        pixel);
        }
        return true;
    }
    if (c.a == 0) return true;
    // The surface is RGBA32: bytes r, g, b, a in memory order.
    const unsigned alpha = c.a, keep = 255 - c.a;
    // The colour's share is the same for the whole rectangle, so it is multiplied once, outside
    // the loops.
    const unsigned source[3] = {c.r * alpha, c.g * alpha, c.b * alpha};
    for (int y = top; y < bottom; ++y) {
        Uint8* pixel = rows + static_cast<ptrdiff_t>(y) * surface_->pitch + static_cast<ptrdiff_t>(left) * 4;
        for (int x = left; x < right; ++x, pixel += 4) {
            for (int channel = 0; channel < 3; ++channel) {
                // Adding 127 before dividing by 255 rounds to the nearest value. Red 255 at alpha
                // 128 over 0 gives (32640 + 127) / 255 = 128; over 255 it gives 65152 / 255 = 255,
                // so the sum still fits a byte.
                pixel[channel] = static_cast<Uint8>((source[channel] + pixel[channel] * keep + 127) / 255);
            }
            // Alpha adds up instead of mixing: 128 over an opaque 255 gives 128 + 127 = 255, so an
            // opaque surface stays opaque.
            pixel[3] = static_cast<Uint8>(alpha + (pixel[3] * keep + 127) / 255);
        }
    }
    return true;
}

void Renderer::SetClip(const std::optional<PixelRect>& clip) {
    // The flag alone says whether a clip is on; clip_ keeps its old numbers after the clip is
    // removed, so they count only while the flag is set.
    clipped_ = clip.has_value();
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Edges go outwards to whole pixels so that nothing partly inside is cut: x 10.2 with a width
    // of 5.5 ends at 15.7 and becomes 10 to 16, 6 pixels wide. A negative size ends as 0.
    const int left = static_cast<int>(std::floor(clip->x));
    const int top = static_cast<int>(std::floor(clip->y));
    const int right = static_cast<int>(std::ceil(clip->x + clip->width));
    const int bottom = static_cast<int>(std::ceil(clip->y + clip->height));
    const SDL_Rect rect{left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
    clip_ = {rect.x, rect.y, rect.w, rect.h};
    SDL_RenderSetClipRect(renderer_, &rect);
}

void Renderer::Present() {
    if (surface_) {
        // SDL queues draws; flushing puts them into the surface, where the finished frame stays
        // for reading. There is no window to show it in.
        SDL_RenderFlush(renderer_);
    } else {
        SDL_RenderPresent(renderer_);
    }
}

// The returned texture owns the handle from here on. It also gets the lifetime token, by which its
// destructor and UpdateTexture tell whether this renderer is still there and is the right one.
std::unique_ptr<Texture> Renderer::Wrap(SDL_Texture* handle) const {
    int width = 0, height = 0;
    SDL_QueryTexture(handle, nullptr, nullptr, &width, &height);
    SDL_SetTextureBlendMode(handle, BlendFor(handle, 255));
    // Smooth scaling on the screen; the software renderer keeps nearest texels, which is faster and
    // gives exact colours to pixel tests.
    SDL_SetTextureScaleMode(handle, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    auto texture = std::make_unique<Texture>(handle, width, height);
    texture->renderer_ = lifetime_;
    return texture;
}

const Texture* Renderer::TextureFor(const Sprite& sprite) {
    // The key is the sprite's address, so a sprite found here is answered without looking at its
    // file again.
    auto found = spriteTextures_.find(&sprite);
    if (found != spriteTextures_.end()) return found->second.get();
    // Makes the entry, still empty, before loading. Each failure below leaves it empty, so the
    // next call finds it and returns null without another load or warning.
    std::unique_ptr<Texture>& slot = spriteTextures_[&sprite];
    if (sprite.FullPath().empty()) {
        Log::Warning("sprite '" + sprite.Name() + "' has no file; it draws as nothing");
        return nullptr;
    }
    PictureFile::Surface surface;
    try {
        surface = PictureFile::Load(sprite.FullPath());
    } catch (const Error& error) {
        Log::Warning("cannot load sprite " + Describe(sprite) + ": " + error.what() + "; it draws as nothing");
        return nullptr;
    }
    SDL_Texture* handle = SDL_CreateTextureFromSurface(renderer_, surface.get());
    // The texture has its own copy of the pixels, so the decoded ones, possibly hundreds of
    // megabytes, are freed at once.
    surface.reset();
    if (!handle) {
        Log::Warning("cannot make a texture of sprite " + Describe(sprite) + " (SDL: " + SDL_GetError() +
                     "); it draws as nothing");
        return nullptr;
    }
    slot = Wrap(handle);
    return slot.get();
}

// The surface remains the caller's to free. A null surface is a caller's mistake and throws, while
// a failure in SDL is logged and gives null, which callers must expect.
std::unique_ptr<Texture> Renderer::CreateTexture(SDL_Surface* surface) {
    if (!surface) throw ArgumentError("CreateTexture needs a surface, not null");
    SDL_Texture* handle = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!handle) {
        Log::Error(std::string("cannot make a texture of a ") + std::to_string(surface->w) + " x " +
                   std::to_string(surface->h) + " surface (SDL: " + SDL_GetError() + ")");
        return nullptr;
    }
    return Wrap(handle);
}

std::unique_ptr<Texture> Renderer::CreateStreamingTexture(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw ArgumentError("a streaming texture needs a positive size, not " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels");
    }
    // RGBA32 matches the byte order of the pixels UpdateTexture takes, so no conversion is needed
    // on the way.
    SDL_Texture* handle =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!handle) {
        Log::Error("cannot make a " + std::to_string(width) + " x " + std::to_string(height) +
                   " streaming texture (SDL: " + SDL_GetError() + ")");
        return nullptr;
    }
    return Wrap(handle);
}

bool Renderer::UpdateTexture(Texture& texture, const std::uint8_t* rgba, int pitch) {
    int access = 0;
    // The order of the tests matters: SDL is asked about the handle only after the token has shown
    // that the texture belongs to this renderer. The same query fills in access for the last test.
    if (!rgba || texture.renderer_.lock() != lifetime_ ||
        SDL_QueryTexture(texture.Handle(), nullptr, &access, nullptr, nullptr) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING) {
        Log::Error("UpdateTexture takes pixels for a streaming texture of this renderer (CreateStreamingTexture)");
        return false;
    }
    // The null rectangle replaces the whole texture, so rgba must hold as many rows as the texture
    // is high, each starting pitch bytes after the one before.
    if (SDL_UpdateTexture(texture.Handle(), nullptr, rgba, pitch) != 0) {
        Log::Error(std::string("cannot update a streaming texture (SDL: ") + SDL_GetError() + ")");
        return false;
    }
    return true;
}

// The coordinates are those of the whole output, bars included, not of the viewport: with a
// viewport at x 160, its left column is read at x 160.
Color Renderer::ReadPixel(int x, int y) const {
    const int width = OutputWidth(), height = OutputHeight();
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw IndexOutOfRangeError("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
                                   std::to_string(width) + " x " + std::to_string(height) + " output");
    }
    std::uint8_t rgba[4] = {0, 0, 0, 0};
    const SDL_Rect rect{x, y, 1, 1};
    if (WithWholeOutput([&] { return SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGBA32, rgba, 4); }) != 0) {
        throw InvalidOperationError(std::string("cannot read pixels back (SDL: ") + SDL_GetError() + ")");
    }
    return Color::FromBytes(rgba[0], rgba[1], rgba[2], rgba[3]);
}

// Reports failure through the log and the result, and images are read from the whole output, bars
// included.
bool Renderer::SaveScreenshot(const std::filesystem::path& file) const {
    const int width = OutputWidth(), height = OutputHeight();
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!image) {
        Log::Error("screenshot " + file.string() + " failed: no memory for the image (SDL: " + SDL_GetError() + ")");
        return false;
    }
    bool saved = false;
    if (WithWholeOutput([&] {
            return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image->pixels, image->pitch);
        }) != 0) {
        Log::Error("screenshot " + file.string() + " failed: cannot read the pixels (SDL: " + SDL_GetError() + ")");
    } else {
        for (int y = 0; y < height; ++y) {
            auto* row = static_cast<std::uint8_t*>(image->pixels) + static_cast<size_t>(y) * image->pitch;
            // The output's alpha is a by-product of blending; set to 255, the PNG shows the
            // colours as drawn instead of being see-through in places.
            for (int x = 0; x < width; ++x) row[x * 4 + 3] = 255;
        }
        std::error_code error;
        // A folder that exists already is no error, and for a bare file name the error stays
        // clear, so both go on to saving.
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
        if (error) {
            Log::Error("screenshot " + file.string() + " failed: cannot make its folder (" + error.message() + ")");
        } else if (IMG_SavePNG(image, file.string().c_str()) != 0) {
            Log::Error("screenshot " + file.string() + " failed: " + IMG_GetError());
        } else {
            saved = true;
        }
    }
    // The failure branches above fall through to here rather than returning, so the image is freed
    // on each of them.
    SDL_FreeSurface(image);
    return saved;
}

}  // namespace engine
