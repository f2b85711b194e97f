#include "game/speech/LocalizationDb.h"

#include "engine/data/FieldVisitor.h"

TextWithSpeech* LocalizationDb::GetObject(const std::string& text) const {
    for (TextWithSpeech* entry : TextsWithSpeech) {
        if (entry && entry->GetText() == text) return entry;
    }
    return nullptr;
}

void LocalizationDb::Fields(engine::FieldVisitor& visitor) { visitor.Field("TextsWithSpeech", TextsWithSpeech); }
