#pragma once
// Draws a sprite in the world at its transform's position, rotation and lossy scale. The sprite is
// (texture pixels / pixelsPerUnit) world units in size, placed so that its pivot (a fraction of the
// picture, (0, 0) bottom-left, (1, 1) top-right) sits on the position; the colour tints it and its
// alpha fades it. Higher sorting orders draw later (on top). The render system draws every active
// and enabled one each frame; no sprite, or a sprite whose file cannot be read, draws nothing.
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Camera;
class Renderer;
class Sprite;

class SpriteRenderer : public Behaviour {
public:
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 100.0f;

    Sprite* GetSprite() const { return _sprite; }
    void SetSprite(Sprite* sprite) { _sprite = sprite; }
    const engine::Color& Color() const { return _color; }
    void SetColor(const engine::Color& color) { _color = color; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    void SetPixelsPerUnit(float pixels) { _pixelsPerUnit = pixels; }
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(const Vector2& pivot) { _pivot = pivot; }

    // The picture's corners in world units for a texture of the given pixel size, in the order
    // top-left, top-right, bottom-right, bottom-left of the unflipped picture.
    std::array<Vector2, 4> WorldCorners(int textureWidth, int textureHeight) const;
    // Draws through the camera; the render system calls it.
    void Draw(Renderer& renderer, const Camera& camera) const;

    void Fields(FieldVisitor& visitor) override;

private:
    Sprite* _sprite = nullptr;
    engine::Color _color = engine::Color::white;
    int _sortingOrder = 0;
    bool _flipX = false;
    bool _flipY = false;
    float _pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;
    Vector2 _pivot{0.5f, 0.5f};
};

}  // namespace engine
