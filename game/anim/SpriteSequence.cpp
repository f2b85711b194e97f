/*
 * Hands the picture list to the field visitor under the name _sprites.
 */
#include "game/anim/SpriteSequence.h"

#include "engine/data/FieldVisitor.h"

void SpriteSequence::Fields(engine::FieldVisitor& visitor) { visitor.Field("_sprites", _sprites); }
