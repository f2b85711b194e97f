#pragma once
// One outfit part of a puppet (a content asset, compared by identity): a picture per body location
// it covers, e.g. torso and arms for an upper body.
#include <vector>

#include "engine/data/Asset.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/MediaAsset.h"
#include "game/character/BodyLocation.h"

struct BodyLocationSprite {
    BodyLocation Location = BodyLocation::Head;
    engine::Sprite* Sprite = nullptr;
    void Fields(engine::FieldVisitor& visitor);
};

class SpriteSet : public engine::Asset {
public:
    std::vector<BodyLocationSprite> Sprites;
    void Fields(engine::FieldVisitor& visitor) override;
};
