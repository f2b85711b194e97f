#pragma once
// The catalogue of every text with speech the game can look up by its string (a content asset);
// order matters, the first match wins.
#include <string>
#include <vector>

#include "engine/data/Asset.h"
#include "game/speech/TextWithSpeech.h"

class LocalizationDb : public engine::Asset {
public:
    std::vector<TextWithSpeech*> TextsWithSpeech;

    // The first entry whose shown text (GetText()) equals text, or nullptr.
    TextWithSpeech* GetObject(const std::string& text) const;
    // Whether Localization::FindTextObject(text, isAnswer, ...) finds an entry here in every text
    // language: one with that IsAnswer whose text in the language, or its Text, is text.
    bool FindsInEveryLanguage(const std::string& text, bool isAnswer) const;

    void Fields(engine::FieldVisitor& visitor) override;
};
