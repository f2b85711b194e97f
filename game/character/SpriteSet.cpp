/*
 * Presents an outfit part to a field visitor, base asset fields first, then its pictures.
 */
#include "game/character/SpriteSet.h"

void BodyLocationSprite::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("Location", Location);
    visitor.Field("Sprite", Sprite);
}

void SpriteSet::Fields(engine::FieldVisitor& visitor) {
    Asset::Fields(visitor);
    visitor.Field("Sprites", Sprites);
}
