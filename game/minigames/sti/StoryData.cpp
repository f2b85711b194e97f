/*
 * Hands a story's fields to the visitor, with the button and the recording marked as required.
 */
#include "game/minigames/sti/StoryData.h"

#include "engine/data/FieldVisitor.h"

namespace Crossway::Minigame::STI {

void StoryData::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("button", button, engine::Required);
    visitor.Field("audioClip", audioClip, engine::Required);
    visitor.Field("sex", sex);
}

}  // namespace Crossway::Minigame::STI
