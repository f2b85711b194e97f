/*
 * Applies a scene's view size and background colour to the main camera in Start and undoes it in
 * OnDestroy, with the earlier values held in between.
 */
#include "game/minigames/running/CameraView.h"

#include "engine/data/FieldVisitor.h"
#include "engine/render/Camera.h"

namespace Crossway::Minigame {

void CameraView::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("_orthographicSize", _orthographicSize);
    visitor.Field("_backgroundColor", _backgroundColor);
}

void CameraView::Start() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    camera_ = camera;
    // The camera's values must be read before they are overwritten, or there would be nothing to
    // restore.
    savedSize_ = camera->OrthographicSize();
    savedColor_ = camera->BackgroundColor();
    camera->SetOrthographicSize(_orthographicSize);
    camera->SetBackgroundColor(_backgroundColor);
}

void CameraView::OnDestroy() {
    // Empty when Start found no main camera, so the default saved values are not applied to one.
    if (engine::Camera* camera = camera_.Get()) {
        camera->SetOrthographicSize(savedSize_);
        camera->SetBackgroundColor(savedColor_);
    }
}

}  // namespace Crossway::Minigame
