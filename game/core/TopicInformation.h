#pragma once
// An information text about a dilemma's topic (a content asset).
#include <string>

#include "engine/data/Asset.h"

class TextWithSpeech;

class TopicInformation : public engine::Asset {
public:
    std::string headline;
    std::string InformationText = "Here you can write the information about the topic";

    // The stored text; without one a warning naming the topic, and nullptr.
    TextWithSpeech* InformationTextWithSpeech() const;
    void SetInformationTextWithSpeech(TextWithSpeech* text) { informationTextWithSpeech = text; }
    std::string ToString() const;

    void Fields(engine::FieldVisitor& visitor) override;

private:
    TextWithSpeech* informationTextWithSpeech = nullptr;
};
