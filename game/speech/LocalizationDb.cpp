/*
 * Searches the catalogue in list order and skips null entries: one search fetches an entry for the
 * current text language, the other checks that a text resolves in all languages.
 */
#include "game/speech/LocalizationDb.h"

#include "engine/data/FieldVisitor.h"

TextWithSpeech* LocalizationDb::GetObject(const std::string& text) const {
    for (TextWithSpeech* entry : TextsWithSpeech) {
        if (entry && entry->GetText() == text) return entry;
    }
    return nullptr;
}

bool LocalizationDb::FindsInEveryLanguage(const std::string& text, bool isAnswer) const {
    for (::Language language : engine::EnumValues<::Language>()) {
        bool found = false;
        for (const TextWithSpeech* entry : TextsWithSpeech) {
            // A match on Text holds for all languages at once, whatever the variants say.
            if (entry && entry->IsAnswer == isAnswer && (entry->GetText(language) == text || entry->Text == text)) {
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

void LocalizationDb::Fields(engine::FieldVisitor& visitor) { visitor.Field("TextsWithSpeech", TextsWithSpeech); }
