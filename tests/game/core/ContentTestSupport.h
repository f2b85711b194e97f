/*
 * Builds a text asset with its localized variants in memory, so a test can state content inline.
 * MakeText copies the variants in the order given, without checking for duplicate languages, and
 * the caller owns the result.
 */
#pragma once
// Content assets built in code for the content and localization tests.
#include <initializer_list>
#include <memory>
#include <string>

#include "game/speech/TextWithSpeech.h"

namespace contenttest {

struct Variant {
    Language language;
    std::string text;
    Sex gender = Sex::Male;
    // Handed on as a bare pointer, so the clip stays the caller's; null stands for a variant
    // without audio.
    engine::AudioClip* audio = nullptr;
};

inline std::unique_ptr<TextWithSpeech> MakeText(std::string name, std::string text, std::initializer_list<Variant> variants,
                                                bool isAnswer = false) {
    auto made = std::make_unique<TextWithSpeech>();
    made->SetIdentity(std::move(name), "TextWithSpeech");
    made->Text = std::move(text);
    made->IsAnswer = isAnswer;
    for (const Variant& variant : variants) {
        TextWithSpeech::TextAudioLocalization localization;
        localization.Language = variant.language;
        localization.Text = variant.text;
        localization.Gender = variant.gender;
        localization.Audio = variant.audio;
        made->Localizations.push_back(localization);
    }
    return made;
}

}  // namespace contenttest
