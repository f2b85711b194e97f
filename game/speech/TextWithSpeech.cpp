#include "game/speech/TextWithSpeech.h"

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
        if (variant.Language == language) return variant.Text;
    }
    if (!Localizations.empty()) return Localizations.front().Text;
    return "";
}

void TextWithSpeech::SetText(const std::string& txt, ::Language language) {
    Text = txt;
    for (const TextAudioLocalization& variant : Localizations) {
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
// language, with or without a clip.
engine::AudioClip* TextWithSpeech::GetAudioClip(::Language language, Sex sex) const {
    (void)language;
    for (const TextAudioLocalization& variant : Localizations) {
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
