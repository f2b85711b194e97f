/*
 * Turns a texture's size and the transform into four world corners, maps them through the camera
 * to pixels and hands them to the renderer as one tinted quad. Draw's flips and DrawQuad both rely
 * on the corner order WorldCorners returns.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>
#include <utility>

#include "engine/data/FieldVisitor.h"
#include "engine/data/MediaAsset.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

std::array<Vector2, 4> SpriteRenderer::WorldCorners(int textureWidth, int textureHeight) const {
    const Transform& transform = GetTransform();
    const Vector3 position = transform.Position();
    const Vector3 scale = transform.LossyScale();
    const float radians = transform.Rotation() * Mathf::Deg2Rad;
    const float cs = std::cos(radians), sn = std::sin(radians);
    // Zero or less falls back to the default, which also keeps the divisions below from dividing
    // by zero.
    const float ppu = _pixelsPerUnit > 0 ? _pixelsPerUnit : DEFAULT_PIXELS_PER_UNIT;
    const float width = textureWidth / ppu, height = textureHeight / ppu;
    // A 200 x 100 texture at 100 pixels per unit with pivot (0.5, 0) spans x -1 to 1 and y 0 to 1.
    const float left = -_pivot.x * width, right = (1 - _pivot.x) * width;
    const float bottom = -_pivot.y * height, top = (1 - _pivot.y) * height;
    auto place = [&](float x, float y) {
        // Scaling before rotating stretches along the picture's own axes.
        x *= scale.x;
        y *= scale.y;
        return Vector2{position.x + x * cs - y * sn, position.y + x * sn + y * cs};
    };
    return {place(left, top), place(right, top), place(right, bottom), place(left, bottom)};
}

void SpriteRenderer::Draw(Renderer& renderer, const Camera& camera) const {
    // Tested before TextureFor, so a fully transparent sprite does not load its file.
    if (!_sprite || _color.a <= 0) return;
    const Texture* texture = renderer.TextureFor(*_sprite);
    if (!texture) return;
    const std::array<Vector2, 4> world = WorldCorners(texture->Width(), texture->Height());
    std::array<Vector2, 4> pixels;
    for (size_t i = 0; i < 4; ++i) pixels[i] = camera.WorldToPixel(world[i]);
    // A flip shows the picture mirrored in place: the texture's corners trade places.
    if (_flipX) {
        std::swap(pixels[0], pixels[1]);
        std::swap(pixels[2], pixels[3]);
    }
    // With both flips set, each corner ends up swapped with its diagonal opposite.
    if (_flipY) {
        std::swap(pixels[0], pixels[3]);
        std::swap(pixels[1], pixels[2]);
    }
    renderer.DrawQuad(texture, pixels, {0, 0, 1, 1}, _color);
}

void SpriteRenderer::Fields(FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    visitor.Field("_sprite", _sprite);
    visitor.Field("_color", _color);
    visitor.Field("_sortingOrder", _sortingOrder);
    visitor.Field("_flipX", _flipX);
    visitor.Field("_flipY", _flipY);
    visitor.Field("_pixelsPerUnit", _pixelsPerUnit);
    visitor.Field("_pivot", _pivot);
}

}  // namespace engine
