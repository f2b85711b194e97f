#include "game/minigames/running/WorldFollower.h"

#include "engine/core/SceneObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace Crossway::Minigame {

void WorldFollower::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("_target", _target);
    visitor.Field("_offset", _offset);
}

void WorldFollower::LateUpdate() {
    engine::SceneObject* target = _target.Get();
    engine::Camera* camera = engine::Camera::Main();
    auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform());
    engine::SceneObject* parentObject = Owner().Parent();
    auto* parent = parentObject ? dynamic_cast<engine::RectTransform*>(&parentObject->GetTransform()) : nullptr;
    if (!target || !camera || !rect || !parent) return;

    const engine::Vector3 at = target->GetTransform().Position();
    const engine::Vector2 wanted = camera->WorldToScreen({at.x + _offset.x, at.y + _offset.y, at.z});
    const engine::Vector2 now = rect->LocalToScreen({0, 0});
    engine::Vector2 wantedLocal, nowLocal;
    if (!parent->ScreenPointToLocal(wanted, wantedLocal) || !parent->ScreenPointToLocal(now, nowLocal)) return;
    rect->SetAnchoredPosition(rect->AnchoredPosition() + (wantedLocal - nowLocal));
}

}  // namespace Crossway::Minigame
