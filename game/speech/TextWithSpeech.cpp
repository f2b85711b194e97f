/*
 * Resolves a text's wording and its voice clip from one list of variants, each with a language, a
 * sex, a wording and a clip. Wording is looked up by language and clips mainly by sex, so the two
 * can come from different variants. The current language, player sex and guide are statics of
 * other classes, read anew at each call. The pack check walks the same list to report missing
 * recordings.
 */
#include "game/speech/TextWithSpeech.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "game/character/MainCharacterController.h"
#include "game/core/GameManager.h"
#include "game/speech/Localization.h"

void TextWithSpeech::TextAudioLocalization::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("Language", Language);
    visitor.Field("Audio", Audio);
    visitor.Field("Text", Text);
    visitor.Field("Gender", Gender);
}

std::string TextWithSpeech::GetText() const { return GetText(Localization::TextLanguage); }

std::string TextWithSpeech::GetText(::Language language) const {
    for (const TextAudioLocalization& variant : Localizations) {
        // A variant of the language wins even when its Text is empty; the fallback below is for a
        // language without a variant.
        if (variant.Language == language) return variant.Text;
    }
    if (!Localizations.empty()) return Localizations.front().Text;
    return "";
}

void TextWithSpeech::SetText(const std::string& txt, ::Language language) {
    Text = txt;
    for (const TextAudioLocalization& variant : Localizations) {
        // An existing variant keeps its own wording, so Text can hold txt while GetText(language)
        // still returns the variant's text.
        if (variant.Language == language) return;
    }
    TextAudioLocalization added;
    added.Language = language;
    added.Text = txt;
    added.Gender = Sex::Male;
    Localizations.push_back(std::move(added));
}

engine::AudioClip* TextWithSpeech::GetAudioClip() const {
    const Sex sex = IsAnswer ? MainCharacterController::Gender : Crossway::GameManager::GuidingCharacterChosen.Gender;
    return GetAudioClip(Localization::VoiceOverLanguage, sex);
}

// Recorded voices are matched by sex alone: the first variant of that sex answers for every
// language, with or without a clip. A voice language the player chose comes first.
engine::AudioClip* TextWithSpeech::GetAudioClip(::Language language, Sex sex) const {
    if (Localization::VoiceOverLanguageChosen) {
        for (const TextAudioLocalization& variant : Localizations) {
            // A variant without a clip is passed over, so a recording missing in the chosen
            // language falls through to the match by sex.
            if (variant.Language == language && variant.Gender == sex && variant.Audio) return variant.Audio;
        }
    }
    for (const TextAudioLocalization& variant : Localizations) {
        // The search stops at the first variant of the sex: if that one has no clip, the result is
        // nullptr even when a later variant of the same sex has one.
        if (variant.Gender == sex) return variant.Audio;
    }
    return nullptr;
}

float TextWithSpeech::GetAudioLength() const {
    engine::AudioClip* clip = GetAudioClip();
    if (!clip) return 0;
    engine::AudioSystem* audio = engine::AudioSystem::CurrentOrNull();
    return audio ? static_cast<float>(audio->LengthOf(*clip)) : 0.0f;
}

std::string TextWithSpeech::GenderDescription() const {
    if (MaleOnly) return "MALE ONLY!";
    if (FemaleOnly) return "FEMALE ONLY!!";
    return "both male and female";
}

std::vector<Sex> TextWithSpeech::VoicesNeeded() const {
    // MaleOnly is tested first, as in GenderDescription, so both agree on a text with both flags
    // set.
    if (MaleOnly) return {Sex::Male};
    if (FemaleOnly) return {Sex::Female};
    return {Sex::Male, Sex::Female};
}

void TextWithSpeech::CheckPack(const engine::PackCheckContext& context) {
    for (const TextWithSpeech* text : context.AssetsOf<TextWithSpeech>()) {
        std::vector<std::string> missing;
        for (const ::Language language : engine::EnumValues<::Language>()) {
            for (const Sex voice : text->VoicesNeeded()) {
                auto spoken = [&](const TextAudioLocalization& variant) {
                    // This asks for more than GetAudioClip does, where a clip in another language
                    // can stand in.
                    return variant.Language == language && variant.Gender == voice && variant.Audio;
                };
                if (std::none_of(text->Localizations.begin(), text->Localizations.end(), spoken)) {
                    missing.push_back(engine::EnumName(language) + (voice == Sex::Male ? " male" : " female"));
                }
            }
        }
        if (missing.empty()) continue;
        std::string list;
        for (size_t i = 0; i < missing.size(); ++i) {
            // Joins the gaps as a phrase: one gives "A", two give "A and B", three give "A, B and
            // C".
            list += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
        }
        context.Warn(*text, "/Localizations",
                     "the text \"" + text->Name() + "\" has no speech for " + list +
                         " (a variant of that Language and Gender with an Audio clip); run tools/make_speech.py "
                         "to make it");
    }
}

std::string TextWithSpeech::ToString() const {
    return "'" + Name() + "', \"" + Text + "\", \"" + (IsAnswer ? "True" : "False") + "\", \"" + GenderDescription() +
           "\" ";
}

void TextWithSpeech::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("Localizations", Localizations);
    visitor.Field("IsAnswer", IsAnswer);
    visitor.Field("Text", Text);
    visitor.Field("MaleOnly", MaleOnly);
    visitor.Field("FemaleOnly", FemaleOnly);
}
