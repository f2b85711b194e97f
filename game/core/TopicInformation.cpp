/*
 * Hands out a topic's stored speech text, or logs a warning with the topic's name and plain text
 * and gives nullptr, which callers have to expect.
 */
#include "game/core/TopicInformation.h"

#include "engine/base/Log.h"
#include "engine/data/FieldVisitor.h"
#include "game/speech/TextWithSpeech.h"

TextWithSpeech* TopicInformation::InformationTextWithSpeech() const {
    if (informationTextWithSpeech) return informationTextWithSpeech;
    // The plain string only selects the wording of the warning; both cases end in nullptr.
    if (InformationText.empty()) {
        engine::Log::Warning(" Information Text is empty for " + ToString());
    } else {
        engine::Log::Warning("No Information Text set for " + ToString());
    }
    return nullptr;
}

std::string TopicInformation::ToString() const { return Name() + ", \"" + InformationText + "\""; }

void TopicInformation::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("headline", headline);
    visitor.Field("InformationText", InformationText);
    visitor.Field("informationTextWithSpeech", informationTextWithSpeech);
}
