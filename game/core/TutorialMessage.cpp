/*
 * Picks the picture for a tutorial line each time it is asked, and names the fields of messages
 * and lines for the visitor.
 */
#include "game/core/TutorialMessage.h"

#include "game/core/GameManager.h"
#include "game/speech/TextWithSpeech.h"

namespace Crossway {

engine::Sprite* TutorialMessage::TutorialLine::image() const {
    switch (dynamicImage) {
        case DynamicImage::GuidingCharacter:
            // Read from GameManager at each call, so a line shows the guide chosen by then; before
            // a choice there is no picture.
            return GameManager::GuidingCharacterChosen.Sprite;
        case DynamicImage::None:
            return _image;
        case DynamicImage::PlayerCharacter:
            // Leaves the switch for the nullptr below.
            break;
    }
    return nullptr;
}

void TutorialMessage::TutorialLine::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("Line", Line);
    visitor.Field("_image", _image);
    visitor.Field("dynamicImage", dynamicImage);
}

void TutorialMessage::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("EventTrigger", EventTrigger);
    visitor.Field("headline", headline);
    visitor.Field("Lines", Lines);
    visitor.Field("SelectOneAtRandom", SelectOneAtRandom);
    visitor.Field("Recurring", Recurring);
    visitor.Field("HasBeenShown", HasBeenShown);
    visitor.Field("LockOtherInteraction", LockOtherInteraction);
    visitor.Field("AnchorPositions", AnchorPositions);
}

}  // namespace Crossway
