#pragma once
// An orthographic view of the world: it looks at its transform's position (its rotation and scale
// are not used), shows orthographicSize world units above and below the centre, and as much width
// as the output's aspect ratio gives. World y is up; the output's pixels are y down.
//
// Two pixel spaces, both of the renderer's viewport (see Viewport): "pixel" is the renderer's
// (top-left origin, y down) and "screen" is the input and UI layers' (bottom-left origin, y up).
// Both use the viewport size the render system last drew at (1280 x 720 until it has drawn).
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class World;

class Camera : public Behaviour {
public:
    static constexpr float DEFAULT_ORTHOGRAPHIC_SIZE = 5.0f;

    // Half the view's height in world units; a size that is not positive shows nothing.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float worldUnits) { _orthographicSize = worldUnits; }
    const Color& BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& color) { _backgroundColor = color; }

    Vector2 OutputSize() const { return outputSize_; }
    void SetOutputSize(const Vector2& pixels) { outputSize_ = pixels; }
    // Output pixels per world unit (0 when the view shows nothing).
    float PixelsPerUnit() const;

    Vector2 WorldToPixel(const Vector3& world) const;
    // The world point under the pixel, at the camera's depth.
    Vector3 PixelToWorld(const Vector2& pixel) const;
    Vector2 WorldToScreen(const Vector3& world) const;
    Vector3 ScreenToWorld(const Vector2& screen) const;

    // The first active and enabled camera in the world's scenes (scene order, then hierarchy
    // order), or nullptr.
    static Camera* Main(const World& world);
    // Main of the current world; nullptr when there is no world or no camera.
    static Camera* Main();

    void Fields(FieldVisitor& visitor) override;

private:
    float _orthographicSize = DEFAULT_ORTHOGRAPHIC_SIZE;
    Color _backgroundColor = Color::black;
    Vector2 outputSize_{1280, 720};
};

}  // namespace engine
