/*
 * Names a marking's two authored fields for the visitor; the object to draw is marked Required,
 * the area is not.
 */
#include "game/minigames/touching/Marking.h"

#include "engine/data/FieldVisitor.h"

namespace Crossway::GoodTouchBadTouch {

void Marking::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("bodyArea", bodyArea);
    visitor.Field("gameObject", gameObject, engine::Required);
}

}  // namespace Crossway::GoodTouchBadTouch
