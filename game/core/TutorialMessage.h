#pragma once
// What the guiding character and the info window show on a game event (a content asset).
#include <string>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/data/EnumInfo.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/MediaAsset.h"
#include "game/core/GameEvent.h"
#include "game/core/GuideAnchorPos.h"

class TextWithSpeech;

namespace Crossway {

ENGINE_ENUM(DynamicImage, None = 0, GuidingCharacter = 1, PlayerCharacter = 2)

class TutorialMessage : public engine::Asset {
public:
    struct TutorialLine {
        TextWithSpeech* Line = nullptr;
        engine::Sprite* _image = nullptr;
        DynamicImage dynamicImage = DynamicImage::None;
        // The chosen guide's picture, the line's own, or none for the player character.
        engine::Sprite* image() const;
        void Fields(engine::FieldVisitor& visitor);
    };

    GameEvent EventTrigger = GameEvent::SelectGuardian;
    std::string headline;
    std::vector<TutorialLine> Lines;
    bool SelectOneAtRandom = false;
    bool Recurring = false;
    bool HasBeenShown = false;
    bool LockOtherInteraction = true;
    std::vector<GuideAnchorPos> AnchorPositions;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Crossway
