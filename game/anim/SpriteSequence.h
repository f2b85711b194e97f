#pragma once
// Content asset: the pictures a SpriteSequencePlayer flips through, in authored order.
#include <vector>

#include "engine/data/Asset.h"
#include "engine/data/MediaAsset.h"

class SpriteSequence : public engine::Asset {
public:
    const std::vector<engine::Sprite*>& sprites() const { return _sprites; }
    void SetSprites(std::vector<engine::Sprite*> pictures) { _sprites = std::move(pictures); }

    void Fields(engine::FieldVisitor& visitor) override;

private:
    std::vector<engine::Sprite*> _sprites;
};
