/*
 * Places a UI element over a world object by going from world to screen to the parent's local
 * space. LateUpdate does all the work and remembers the target position, camera position and
 * screen size it last placed for. While those three stay equal it returns early.
 */
#include "game/minigames/running/WorldFollower.h"

#include "engine/core/SceneObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Crossway::Minigame {

void WorldFollower::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("_target", _target);
    visitor.Field("_offset", _offset);
}

void WorldFollower::LateUpdate() {
    engine::SceneObject* target = _target.Get();
    if (!camera_) camera_ = engine::Camera::Main();
    engine::Camera* camera = camera_.Get();
    if (!target || !camera) return;
    const engine::Vector3 at = target->GetTransform().Position();
    const engine::Vector3 cameraAt = camera->GetTransform().Position();
    const engine::Vector2 screen = engine::Canvas::ScreenSize();
    if (placed_ && at == placedTarget_ && cameraAt == placedCamera_ && screen == placedScreen_) return;

    auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform());
    engine::SceneObject* parentObject = Owner().Parent();
    auto* parent = parentObject ? dynamic_cast<engine::RectTransform*>(&parentObject->GetTransform()) : nullptr;
    // Both the element and its parent need a RectTransform, since the move is worked out in the
    // parent's space.
    if (!rect || !parent) return;
    const engine::Vector2 wanted = camera->WorldToScreen({at.x + _offset.x, at.y + _offset.y, at.z});
    const engine::Vector2 now = rect->LocalToScreen({0, 0});
    engine::Vector2 wantedLocal, nowLocal;
    // A failed conversion leaves placed_ and the remembered values alone, so the next frame tries
    // again.
    if (!parent->ScreenPointToLocal(wanted, wantedLocal) || !parent->ScreenPointToLocal(now, nowLocal)) return;
    // Only the difference is added, which leaves the anchors out of the sum: a pivot at local (10,
    // 0) wanted at (25, 5) shifts the anchored position by (15, 5).
    rect->SetAnchoredPosition(rect->AnchoredPosition() + (wantedLocal - nowLocal));
    placedTarget_ = at;
    placedCamera_ = cameraAt;
    placedScreen_ = screen;
    placed_ = true;
}

}  // namespace Crossway::Minigame
