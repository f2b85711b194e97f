#pragma once
// One marking of the touching quiz's pictures (a record authored on the quiz screen): the object
// drawn on a body area, hidden until a question about that area has been answered.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/minigames/touching/BodyArea.h"

namespace engine {
class FieldVisitor;
}

namespace Crossway::GoodTouchBadTouch {

struct Marking {
    BodyArea bodyArea = BodyArea::Head;
    engine::Ref<engine::SceneObject> gameObject;

    void Fields(engine::FieldVisitor& visitor);
};

}  // namespace Crossway::GoodTouchBadTouch
