/*
 * Converts between world positions and output positions through one scale and the camera's
 * position, and finds the camera to use. Pixel y grows downwards and screen y upwards, so the
 * screen methods flip y around the pixel ones.
 */
#include "engine/render/Camera.h"

#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"

namespace engine {

float Camera::PixelsPerUnit() const {
    // Written as a negation so that NaN also gives 0, the sign that no conversion is possible.
    if (!(_orthographicSize > 0) || outputSize_.y <= 0) return 0;
    // The size is half the visible height: 5 units at 1080 pixels give 108 pixels per unit.
    return outputSize_.y / (2 * _orthographicSize);
}

Vector2 Camera::WorldToPixel(const Vector3& world) const {
    const Vector3 centre = GetTransform().Position();
    const float scale = PixelsPerUnit();
    return {outputSize_.x / 2 + (world.x - centre.x) * scale, outputSize_.y / 2 - (world.y - centre.y) * scale};
}

Vector3 Camera::PixelToWorld(const Vector2& pixel) const {
    const Vector3 centre = GetTransform().Position();
    const float scale = PixelsPerUnit();
    // Avoids dividing by 0.
    if (scale <= 0) return centre;
    return {centre.x + (pixel.x - outputSize_.x / 2) / scale, centre.y - (pixel.y - outputSize_.y / 2) / scale,
            centre.z};
}

Vector2 Camera::WorldToScreen(const Vector3& world) const {
    const Vector2 pixel = WorldToPixel(world);
    return {pixel.x, outputSize_.y - pixel.y};
}

Vector3 Camera::ScreenToWorld(const Vector2& screen) const { return PixelToWorld({screen.x, outputSize_.y - screen.y}); }

Camera* Camera::Main(const World& world) {
    for (Scene* scene : world.Scenes()) {
        for (SceneObject* root : scene->Roots()) {
            for (Camera* camera : root->GetComponentsInChildren<Camera>()) {
                // The first match in scene, root and child order wins.
                if (camera->Enabled() && !camera->IsDestroyPending()) return camera;
            }
        }
    }
    return nullptr;
}

Camera* Camera::Main() {
    World* world = World::CurrentOrNull();
    return world ? Main(*world) : nullptr;
}

void Camera::Fields(FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    visitor.Field("_orthographicSize", _orthographicSize);
    visitor.Field("_backgroundColor", _backgroundColor);
}

}  // namespace engine
